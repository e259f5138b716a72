// The service subsystem's manager interface: none before registration, one registration only,
// and a destroyed manager is forgotten.
#include "service_mode/SRCI/IPTCModeChecker.h"
#include "service_mode/SRCI/ISRCMGR.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A manager whose phases do nothing lets the registration be tested alone. The test follows the
// registered instance from null, through one successful setInstance, back to null once the manager
// is destroyed. A second manager or a null pointer ends the process, so those calls run as death
// tests.
class CServiceManager : public SRCI::ISRCMGR
{
public:
    unsigned getPriority() const override { return 20; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    SRCI::IPTCModeChecker* getServiceModeMaster() override { return nullptr; }
};

TEST(SRCIManager, OneManagerIsRegisteredOnceAndForgottenWhenDestroyed)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The style is a global flag of the test program, so the old value is kept and put back at the
    // end.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(nullptr, SRCI::ISRCMGR::getInstance());
    {
        CServiceManager manager;
        EXPECT_STREQ("SRC", manager.getName());
        SRCI::ISRCMGR::setInstance(&manager);
        EXPECT_EQ(&manager, SRCI::ISRCMGR::getInstance());
        CServiceManager second;
        EXPECT_DEATH(SRCI::ISRCMGR::setInstance(&second), "second manager of one interface");
    }
    // Nothing unregisters the manager explicitly; leaving the block destroyed it, and that alone
    // cleared the instance.
    EXPECT_EQ(nullptr, SRCI::ISRCMGR::getInstance());
    EXPECT_DEATH(SRCI::ISRCMGR::setInstance(nullptr), "manager != nullptr");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
