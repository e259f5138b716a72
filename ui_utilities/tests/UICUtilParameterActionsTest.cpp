// The parameter-changing buttons against a parameter owner that records the change requests it
// receives: values in the key's type, steps held to the published limits, two ids at once, and
// the phases in which the thing-actions work.
#include "UICIParamTestSupport.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICUtil/CUIActionAlterParameterFactory.h"
#include "ui_utilities/UICUtil/CUIActionChangeParameter.h"
#include "ui_utilities/UICUtil/CUIActionIncrementParameter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace paramactionstest
{

using UICIParamTest::makeParameter;
using Requests = std::vector<std::string>;

class UICUtilParameterActionsTest : public UICIParamTest::CParamFixture
{
protected:
    // Runs the action once on the window thread; the requests that reached the owner.
    Requests press(UICI::IUIAction* action)
    {
        onWin([&] {
            UIF::TUIFRef<UICI::IUIAction> held(action);
            held->execute();
        });
        return requests();
    }
};

// SEW_OFFSET_X steps +0.2 from 1.9 with maximum 2.0: 2.0, and from 2.0 again 2.0.
TEST_F(UICUtilParameterActionsTest, AnIncrementStepsFromThePublishedValueAndStopsAtTheLimit)
{
    UICUtil::CUIActionIncrementParameter* plus = nullptr;
    onWin([&] {
        plus = new UICUtil::CUIActionIncrementParameter(PARI::SEW_OFFSET_X, 0.2f);
        plus->addRef();
    });
    EXPECT_EQ(press(plus), Requests{}) << "never published";
    publish(makeParameter<float>(PARI::SEW_OFFSET_X, 0.0f, 1.9f, -2.0f, 2.0f));
    EXPECT_EQ(press(plus), Requests{"change 214 float 2.000000"});
    publish(makeParameter<float>(PARI::SEW_OFFSET_X, 0.0f, 2.0f, -2.0f, 2.0f));
    EXPECT_EQ(press(plus), Requests{"change 214 float 2.000000"});
    onWin([&] { plus->release(); });
}

// Inactive from createThings to initialise and again after deinitialise.
TEST_F(UICUtilParameterActionsTest, AChangeActionAsksForItsValueOnlyWhileInitialised)
{
    const struct
    {
        float value;
        const char* request;
    } cases[] = {{0.5f, "change 84 bool true"},
                 {0.0f, "change 84 bool false"},
                 {-1.0f, "change 84 bool false"}};
    for (const auto& c : cases)
    {
        UICUtil::CUIActionChangeParameter* change = nullptr;
        onWin([&] {
            change = new UICUtil::CUIActionChangeParameter(PARI::TAV_AUDIO_OUTPUT_IS_ON, c.value);
            EXPECT_TRUE(change->createThings());
            change->addRef();
        });
        EXPECT_EQ(press(change), Requests{}) << "before initialise";
        onWin([&] { change->initialize(UICI::CUIConfirmation::create(nullptr)); });
        EXPECT_EQ(press(change), Requests{c.request});
        onWin([&] { change->deInitialize(UICI::CUIConfirmation::create(nullptr)); });
        EXPECT_EQ(press(change), Requests{}) << "after deinitialise";
        onWin([&] {
            change->terminate();
            change->release();
        });
    }
}

TEST_F(UICUtilParameterActionsTest, TheFactoryActionsFollowTheKeysType)
{
    auto* factory = new UICUtil::CUIActionAlterParameterFactory();
    const struct
    {
        int id;
        float value;
        const char* request;
    } changes[] = {{PARI::SEW_MAX_SPEED, 2.7f, "change 1 long 2"},
                   {PARI::SEW_MAX_SPEED, -2.7f, "change 1 long -2"},
                   {PARI::TAV_AUDIO_OUTPUT_IS_ON, 0.5f, "change 84 bool true"},
                   {PARI::SEW_OFFSET_X, 1.25f, "change 214 float 1.250000"}};
    for (const auto& c : changes)
        EXPECT_EQ(press(factory->createChangeAction(c.id, c.value)), Requests{c.request});

    // A long key steps by the truncated step; a second id of -1 sends nothing more.
    publish(makeParameter<int32_t>(PARI::SEW_MAX_SPEED, 0, 700, 100, 1000));
    publish(makeParameter<float>(PARI::SEW_OFFSET_X, 0.0f, 1.0f, -2.0f, 2.0f));
    EXPECT_EQ(press(factory->createIncrementAction(PARI::SEW_MAX_SPEED, 50.9f, -1, 0.0f)),
              Requests{"change 1 long 750"});
    EXPECT_EQ(press(factory->createIncrementAction(PARI::SEW_OFFSET_X, -0.5f, PARI::SEW_MAX_SPEED,
                                                   -1000.0f)),
              (Requests{"change 214 float 0.500000", "change 1 long 100"}));
    onWin([&] { factory->terminate(); });
}

} // namespace paramactionstest
