// The main shaft's manager as the start-up routine registers it: one instance only.
#include "main_shaft/UMS/CUpperMainShaftMGR.h"

#include <gtest/gtest.h>

TEST(UMSManagerDeathTest, ANullOrASecondRegistrationIsABrokenInvariant)
{
    EXPECT_DEATH(UMS::CUpperMainShaftMGR::setInstance(nullptr), "manager != nullptr");
    EXPECT_DEATH(
        {
            UMS::CUpperMainShaftMGR first;
            UMS::CUpperMainShaftMGR second;
            UMS::CUpperMainShaftMGR::setInstance(&first);
            UMS::CUpperMainShaftMGR::setInstance(&second);
        },
        "compare_exchange_strong");
}

TEST(UMSManager, AnswersItsNameAndPriorityAndForgetsItselfWhenDeleted)
{
    {
        UMS::CUpperMainShaftMGR manager;
        EXPECT_STREQ(manager.getName(), "UMS");
        EXPECT_EQ(manager.getPriority(), 13u);
        UMS::CUpperMainShaftMGR::setInstance(&manager);
        EXPECT_EQ(UMS::CUpperMainShaftMGR::getInstance(), &manager);
        // Before the create phase there is nothing to stop.
        manager.onFatalError();
    }
    EXPECT_EQ(UMS::CUpperMainShaftMGR::getInstance(), nullptr);
}
