// The subsystem manager's default routing of run-mode entries, and run-mode names.
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/OSSWin32/COSServiceMGR.h"
#include "runtime/SYMI/ISubSystemMGR.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A plain int is enough here, because the steps of these tests run on the test's own thread.
struct NullCB : SYMI::IManagerCB
{
    int done = 0;
    void onDone() override { ++done; }
    void onFatalError() override {}
};

// Records which entry a run-mode change lands in, with the mode it was given.
class RoutingMGR : public SYMI::ISubSystemMGR
{
public:
    const char* getName() const override { return "RT"; }
    unsigned getPriority() const override { return 20; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CStepTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

    // The token parameter is unnamed and not copied, so returning from the call is what completes
    // the step.
    void onEnterRunMode(SYMI::ERunModes mode, SYMI::ESYMISubModes sub, SYMI::CStepTokenPtr) override
    {
        calls.push_back("onEnterRunMode " + SYMI::getRunModeName(mode, sub));
    }

    std::vector<std::string> calls;
};

// Overrides only the joint Service/Setup/ProductionTest entry.
class ServiceOrSetupMGR : public RoutingMGR
{
public:
    // Does not pass the call on to the base class, so onEnterRunMode() is not reached for the
    // modes routed here.
    void doEnterServiceOrSetupMode(SYMI::ERunModes mode, SYMI::ESYMISubModes sub,
                                   SYMI::CStepTokenPtr) override
    {
        calls.push_back("doEnterServiceOrSetupMode " + SYMI::getRunModeName(mode, sub));
    }
};

class SYMISubSystemMGR : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::setInstance(new OSSWin32::COSServiceMGR());
    }
};

TEST_F(SYMISubSystemMGR, EveryModeReachesOnEnterRunModeAndCompletesTheStep)
{
    struct Case
    {
        SYMI::ERunModes mode;
        SYMI::ESYMISubModes sub;
        const char* expected;
    };
    // Each row takes another run mode through the default routing. The sub mode must arrive
    // unchanged, and Default adds no "::" part to the name, as the Embroidery row shows.
    const Case cases[] = {
        {SYMI::Sewing, SYMI::UserSewing, "onEnterRunMode Sewing::UserSewing"},
        {SYMI::Embroidery, SYMI::Default, "onEnterRunMode Embroidery"},
        {SYMI::Service, SYMI::TestMainMotor, "onEnterRunMode Service::TestMainMotor"},
        {SYMI::Setup, SYMI::SettingsSewing, "onEnterRunMode Setup::SettingsSewing"},
        {SYMI::ProductionTest, SYMI::Idle, "onEnterRunMode ProductionTest::Idle"},
        {SYMI::UICalibration, SYMI::AVAdjustTouchScreen,
         "onEnterRunMode UICalibration::AVAdjustTouchScreen"},
        {SYMI::StitchRegulator, SYMI::StitchRegulatorFreeHand,
         "onEnterRunMode StitchRegulator::StitchRegulatorFreeHand"},
    };
    for (const Case& c : cases)
    {
        // A new manager and callback for each row, so that exactly one call and one completed step
        // can be expected.
        RoutingMGR mgr;
        NullCB cb;
        // The temporary pointer lives until the end of this statement. After it no holder is left
        // unless the manager kept a copy, which is why done can be checked right away.
        mgr.doEnterRunMode(c.mode, c.sub, SYMI::CStepTokenPtr(new SYMI::CStepToken(&cb)));
        ASSERT_EQ(mgr.calls.size(), 1u) << c.expected;
        EXPECT_EQ(mgr.calls[0], c.expected);
        // The manager also has to remember the mode it was sent to, not just forward it.
        EXPECT_EQ(mgr.getRunMode(), c.mode);
        EXPECT_EQ(mgr.getSubMode(), c.sub);
        EXPECT_EQ(cb.done, 1) << c.expected;
    }
}

TEST_F(SYMISubSystemMGR, ServiceAndProductionTestKeepTheirModeInTheJointEntry)
{
    ServiceOrSetupMGR mgr;
    NullCB cb;
    mgr.doEnterRunMode(SYMI::Service, SYMI::Default,
                       SYMI::CStepTokenPtr(new SYMI::CStepToken(&cb)));
    mgr.doEnterRunMode(SYMI::ProductionTest, SYMI::Default,
                       SYMI::CStepTokenPtr(new SYMI::CStepToken(&cb)));
    mgr.doEnterRunMode(SYMI::Setup, SYMI::Default, SYMI::CStepTokenPtr(new SYMI::CStepToken(&cb)));
    // Three modes share one entry, and the mode argument is what still tells them apart. An entry
    // that always received Setup would show up here.
    EXPECT_EQ(mgr.calls, (std::vector<std::string>{"doEnterServiceOrSetupMode Service",
                                                   "doEnterServiceOrSetupMode ProductionTest",
                                                   "doEnterServiceOrSetupMode Setup"}));
    // All three tokens report to the same callback, one completion for each change.
    EXPECT_EQ(cb.done, 3);
}

TEST_F(SYMISubSystemMGR, RunModeNames)
{
    EXPECT_EQ(SYMI::getRunModeName(SYMI::Sewing, SYMI::Default), "Sewing");
    // Ties the number to the name: the value 88 must give UserSewing, so an inserted or removed
    // sub mode ahead of it is noticed.
    EXPECT_EQ(SYMI::getRunModeName(SYMI::Sewing, static_cast<SYMI::ESYMISubModes>(88)),
              "Sewing::UserSewing");
    // The two LAST_ values have names of their own and lie inside the range check, although
    // LAST_RUNMODE is not a mode that can be entered.
    EXPECT_EQ(SYMI::getRunModeName(SYMI::LAST_RUNMODE, SYMI::LAST_SUBMODE),
              "LAST_RUNMODE::LAST_SUBMODE");
    // The two parts are looked up separately and joined.
    EXPECT_EQ(SYMI::getRunModeName(SYMI::Embroidery, SYMI::PairingWirelessFootControl),
              "Embroidery::PairingWirelessFootControl");
}

TEST_F(SYMISubSystemMGR, OutOfRangeModesAreBrokenInvariants)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Here the run mode is out of range and the sub mode is valid; the next check turns this
    // round. Both trip the same condition, which covers the two ranges together.
    EXPECT_DEATH(SYMI::getRunModeName(static_cast<SYMI::ERunModes>(8), SYMI::Default),
                 "ERunModes\\.cpp:[0-9]+\\) runMode >= 0 && runMode < RUN_MODE_NAME_COUNT && "
                 "subMode >= 0 && subMode < SUB_MODE_NAME_COUNT");
    EXPECT_DEATH(SYMI::getRunModeName(SYMI::Sewing, static_cast<SYMI::ESYMISubModes>(153)),
                 "ERunModes\\.cpp:[0-9]+\\) runMode >= 0 && runMode < RUN_MODE_NAME_COUNT && "
                 "subMode >= 0 && subMode < SUB_MODE_NAME_COUNT");
    // LAST_RUNMODE passes the range check of the names, so this one has to be stopped by the
    // routing itself, as the other source file in the message shows.
    EXPECT_DEATH(
        {
            RoutingMGR mgr;
            NullCB cb;
            mgr.doEnterRunMode(SYMI::LAST_RUNMODE, SYMI::Default,
                               SYMI::CStepTokenPtr(new SYMI::CStepToken(&cb)));
        },
        "ISubSystemMGR\\.cpp:[0-9]+\\) unknown run mode");
}

} // namespace
