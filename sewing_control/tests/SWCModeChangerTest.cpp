// The sewing controller's manager and mode changer on a real sewing controller thread in virtual
// time, with the real controller facade, the facade fixture's recording stitch production and a
// recording stitch manager: the manager is driven through the phases as the system manager
// drives it (doEnterRunMode, doStart, doPrepareModeChange, doPrepareTerminate, doTerminate), with
// step tokens that count their completion. The tests read the mode changer's state by name, the
// manager's flags and the call log of the parts ("Worker.<call>", "StitchManager.<call>",
// "BusClient.<call>", "MainDrive.<call>").
#include "sewing_control/SWC/CSewingControllerMGR.h"
#include "sewing_control/tests/SWCFacadeFixture.h"

#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "sewing_control/SWC/CSwcModeChanger.h"
#include "sewing_control/SWC/CSwcModeRegularSewing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace
{

using SWC::CSwcCallLog;
using SWCTest::Lines;

struct CStepCounter : SYMI::IManagerCB
{
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
};

// The recording stitch manager with a start, an export and its deletion in the log.
class CChangerStitchManager : public SWCTest::CTestStitchManager
{
public:
    ~CChangerStitchManager() override { CSwcCallLog::add("StitchManager.deleted"); }
    bool startBehavior() override
    {
        CSwcCallLog::add("StitchManager.startBehavior");
        return true;
    }
    void exportSewingPattern() override { CSwcCallLog::add("StitchManager.exportSewingPattern"); }
};

// The recording sewing worker with its deletion (and so the facade's) in the log.
class CChangerWorker : public SWCTest::CRecordingSewingWorker
{
public:
    using CRecordingSewingWorker::CRecordingSewingWorker;
    ~CChangerWorker() override { CSwcCallLog::add("Worker.deleted"); }
};

// Whether want appears in lines in its order (other lines may come between).
bool inOrder(const Lines& lines, const Lines& want)
{
    auto at = lines.begin();
    for (const std::string& line : want)
    {
        at = std::find(at, lines.end(), line);
        if (at == lines.end())
            return false;
        ++at;
    }
    return true;
}

bool has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string joined(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class SWCModeChanger : public VFMTest::CHandlerFixture
{
protected:
    void SetUp() override
    {
        CHandlerFixture::SetUp();
        SWCTest::prepareSewingController(m_persistence);
        ASSERT_FALSE(HasFatalFailure());
        VFM::CKeyCodeMap::installInstance(VFMTest::mapOf({{42, {11}}}));
        m_swc = std::make_unique<MSGITest::CTestThread>("SWC", 13);
        m_manager = std::make_unique<SWC::CSewingControllerMGR>(
            [](OMThread*) -> SWC::CStitchManager* { return new CChangerStitchManager(); },
            [](SWC::CSwcConfiguration* configuration, SWC::CSewingController* controller) {
                return new CChangerWorker(configuration, controller);
            });
        m_manager->setThread(m_swc->get());
        SWCI::ISewingControllerMGR::setInstance(m_manager.get());
        m_panel->run([this] { m_publisher = std::make_unique<Publisher>(); });
        CSwcCallLog::setRecording(true);
        onSwc([this] {
            m_manager->doCreateSubSystem();
            static_cast<void>(m_manager->doReadConfiguration());
            m_manager->doInitialize(token());
        });
        ASSERT_EQ(m_steps.failed, 0);
        m_steps.done = 0;
        CSwcCallLog::take();
    }

    void TearDown() override
    {
        if (m_manager->getModeChanger() != nullptr)
        {
            onSwc([this] { m_manager->doPrepareTerminate(token()); });
            onSwc([this] { m_manager->doTerminate(); });
        }
        onSwc([] {
            if (USCI::IUpperShaftControlMGR::getInstance() != nullptr)
                USCI::IUpperShaftControlMGR::deleteInstance();
        });
        CSwcCallLog::setRecording(false);
        m_panel->run([this] { m_publisher.reset(); });
        OXF::waitAllIdle();
        m_manager->setThread(nullptr);
        m_manager.reset();
        m_swc.reset();
        USP::CUspManager::destroy();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CHandlerFixture::TearDown();
    }

    SYMI::CStepTokenPtr token() { return SYMI::CStepTokenPtr(new SYMI::CStepToken(&m_steps)); }

    void onSwc(const std::function<void()>& fn)
    {
        m_swc->run(fn);
        OXF::waitAllIdle();
    }

    // The phase calls as the system manager makes them; each answers the lines it logged.
    Lines enter(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
    {
        return logOf([&] { m_manager->doEnterRunMode(runMode, subMode, token()); });
    }
    Lines prepare(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
    {
        return logOf([&] { m_manager->doPrepareModeChange(runMode, subMode, token()); });
    }
    Lines start()
    {
        return logOf([&] { m_manager->doStart(); });
    }
    Lines logOf(const std::function<void()>& fn)
    {
        CSwcCallLog::take();
        onSwc(fn);
        return CSwcCallLog::take();
    }

    // A boot into Sewing/Default: the entry, then doStart.
    void bootIntoSewing()
    {
        enter(SYMI::Sewing, SYMI::Default);
        start();
        ASSERT_EQ(state(), "sewingWorking");
    }

    SWC::CSwcModeChanger* changer() const { return m_manager->getModeChanger(); }
    SWC::CSewingController* facade() const { return changer()->getSewingController(); }
    SWCTest::CRecordingSewingWorker* worker() const
    {
        return static_cast<SWCTest::CRecordingSewingWorker*>(facade()->getSewingWorker());
    }
    std::string state() const
    {
        OXF::waitAllIdle();
        return changer()->getCurrentStateName();
    }

    void publish(int id, PARI::CVariant* value)
    {
        m_panel->run(
            [&] { m_publisher->send(PARI::CParameterPtr(new PARI::CParameter(id, value))); });
        OXF::waitAllIdle();
    }

    using Publisher = PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender;

    CStepCounter m_steps;
    pubset::CMemoryPersistence m_persistence;
    std::unique_ptr<MSGITest::CTestThread> m_swc;
    std::unique_ptr<SWC::CSewingControllerMGR> m_manager;
    std::unique_ptr<Publisher> m_publisher;
};

// After the start the mode changer stands by; a start there changes nothing. The first entry
// into Sewing selects the regular mode, starts it and completes its step once the event was
// taken; doStart then lets it sew: main drive, conditions, the bus allowed.
TEST_F(SWCModeChanger, BootIntoSewingSelectsAndStartsTheModeAndSewsOnDoStart)
{
    EXPECT_EQ(state(), "standby");
    EXPECT_FALSE(m_manager->isInSewingMode());
    EXPECT_TRUE(start().empty());
    EXPECT_EQ(state(), "standby");

    Lines lines = enter(SYMI::Sewing, SYMI::Default);
    EXPECT_EQ(state(), "sewingModeInitialized");
    EXPECT_EQ(m_steps.done, 1);
    EXPECT_TRUE(m_manager->isInSewingMode());
    EXPECT_EQ(changer()->getCurrentMode(), changer()->getRegularSewingMode());
    EXPECT_TRUE(inOrder(
        lines, {"Worker.selectSewingMode", "Worker.doRegisterCB", "Worker.doPrepareSewingMode"}))
        << joined(lines);

    lines = start();
    EXPECT_EQ(state(), "sewingWorking");
    EXPECT_TRUE(inOrder(lines, {"MainDrive.doRegisterMainDriveForRegularSewing",
                                "MainDrive.doSetConditionsForSewingMode",
                                "BusClient.allowMessages 333 100"}))
        << joined(lines);

    // A second start is ignored.
    EXPECT_TRUE(start().empty());
    EXPECT_EQ(state(), "sewingWorking");
}

// Sewing again after Setup re-applies the published tie-up stitches when there are some, and
// always updates the process trigger, between leaving silence and sewing; Setup's sub-modes
// between keep it silent.
TEST_F(SWCModeChanger, SetupSilencesAndASewingSubModeSewsAgainWithPositiveTieUpStitchesOnly)
{
    struct SCase
    {
        const char* name;
        bool published;
        int32_t value;
        bool applied;
    };
    const SCase cases[] = {{"3", true, 3, true}, {"0", true, 0, false}, {"none", false, 0, false}};
    bootIntoSewing();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Lines lines = prepare(SYMI::Setup, SYMI::Default);
        EXPECT_EQ(state(), "SewingSilent");
        EXPECT_TRUE(m_manager->isSilent());
        EXPECT_TRUE(m_manager->isInSewingMode());
        EXPECT_TRUE(has(lines, "Worker.doEnterSilentMode")) << joined(lines);
        EXPECT_TRUE(enter(SYMI::Setup, SYMI::Default).empty());
        EXPECT_EQ(state(), "SewingSilent");
        // Setup's pages change its sub-mode: the controller stays silent, in its sewing mode.
        lines = prepare(SYMI::Setup, SYMI::Idle);
        EXPECT_EQ(state(), "SewingSilent");
        EXPECT_TRUE(m_manager->isInSewingMode());
        EXPECT_FALSE(has(lines, "Worker.doExitSilentMode")) << joined(lines);
        EXPECT_FALSE(has(lines, "Worker.leaveSewingMode")) << joined(lines);
        EXPECT_TRUE(enter(SYMI::Setup, SYMI::Idle).empty());
        EXPECT_EQ(state(), "SewingSilent");

        PARI::CMsgPARParameterChanged::forgetLastParameters();
        if (c.published)
            publish(PARI::TAV_TIE_UP_STITCHES, new PARI::CVariant(c.value));
        lines = prepare(SYMI::Sewing, SYMI::UserSewing);
        EXPECT_EQ(state(), "sewingWorking");
        EXPECT_FALSE(m_manager->isSilent());
        Lines want{"Worker.doExitSilentMode"};
        if (c.applied)
            want.push_back("Worker.insertTieUpStitches 3");
        want.push_back("Worker.setProcessTrigger false");
        want.push_back("BusClient.allowMessages 333 100");
        EXPECT_TRUE(inOrder(lines, want)) << joined(lines);
        EXPECT_EQ(has(lines, "Worker.insertTieUpStitches 0"), false);
        EXPECT_EQ(has(lines, "Worker.insertTieUpStitches 3"), c.applied);
        // The entry that follows is ignored in the sewing mode; its step completes.
        const int done = m_steps.done;
        EXPECT_TRUE(enter(SYMI::Sewing, SYMI::UserSewing).empty());
        EXPECT_EQ(m_steps.done, done + 1);
        EXPECT_EQ(state(), "sewingWorking");
    }
}

// Changes from sewingWorking in the regular mode: the prepare step, the entry step and doStart.
// Leaving for Embroidery exports the pattern; leaving for any other run mode does not.
TEST_F(SWCModeChanger, RunModeChangesFromSewingTakeTheModeChangerWhereTheModeCallsFor)
{
    struct SCase
    {
        SYMI::ERunModes runMode;
        SYMI::ESYMISubModes subMode;
        const char* afterPrepare;
        const char* afterStart;
        bool exported;
    };
    const SCase cases[] = {
        {SYMI::Embroidery, SYMI::Default, "readyForModeChange", "readyForModeChange", true},
        {SYMI::Service, SYMI::AdjustmentBalance, "readyForModeChange", "sewingWorking", false},
        {SYMI::Service, SYMI::InfoVersions, "SewingSilent", "SewingSilent", false},
        {SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing, "readyForModeChange",
         "sewingWorking", false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.runMode) + "/" + std::to_string(c.subMode));
        // Back to regular sewing first (from readyForModeChange or silence).
        prepare(SYMI::Sewing, SYMI::Default);
        enter(SYMI::Sewing, SYMI::Default);
        start();
        ASSERT_EQ(state(), "sewingWorking");
        ASSERT_EQ(changer()->getCurrentMode(), changer()->getRegularSewingMode());

        Lines lines = prepare(c.runMode, c.subMode);
        EXPECT_EQ(state(), c.afterPrepare);
        const bool left = std::string(c.afterPrepare) == "readyForModeChange";
        EXPECT_EQ(m_manager->isInSewingMode(), !left);
        if (left)
        {
            EXPECT_TRUE(inOrder(lines, {"Worker.leaveSewingMode", "Worker.doUnregisterCB",
                                        "StitchManager.quitEditing", "BusClient.disallowMessages"}))
                << joined(lines);
        }
        EXPECT_EQ(has(lines, "StitchManager.exportSewingPattern"), c.exported) << joined(lines);

        lines = enter(c.runMode, c.subMode);
        if (c.runMode == SYMI::Embroidery)
        {
            EXPECT_TRUE(has(lines, "FunctionChain.evSwcCancelFunctionChainSecuring"))
                << joined(lines);
        }
        start();
        EXPECT_EQ(state(), c.afterStart);
    }
}

// The entry events by run mode and sub-mode, from standby: each selects its mode or nothing,
// and each step completes once the mode changer has taken its event (or at once).
TEST_F(SWCModeChanger, EntriesSelectTheModeTheirSubModeCallsFor)
{
    enum EMode
    {
        None,
        Regular,
        Balance,
        Zlt,
        FreeHand
    };
    struct SCase
    {
        SYMI::ERunModes runMode;
        SYMI::ESYMISubModes subMode;
        EMode mode;
    };
    const SCase cases[] = {
        {SYMI::Service, SYMI::Default, None},
        {SYMI::Setup, SYMI::Default, None},
        {SYMI::StitchRegulator, SYMI::Idle, None},
        {SYMI::Embroidery, SYMI::Default, None},
        {SYMI::Service, SYMI::UserSewing, Regular},
        {SYMI::ProductionTest, SYMI::ResetTension, Regular},
        {SYMI::Service, SYMI::TestStitchoutButtonhole, Regular},
        {SYMI::Service, SYMI::AdjustmentBalance, Balance},
        {SYMI::ProductionTest, SYMI::StitchRegulatorZLTSewing, Zlt},
        {SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing, Zlt},
        {SYMI::StitchRegulator, SYMI::StitchRegulatorFreeHand, FreeHand},
        {SYMI::Sewing, SYMI::Idle, Regular},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.runMode) + "/" + std::to_string(c.subMode));
        ASSERT_EQ(state(), "standby");
        const int done = m_steps.done;
        enter(c.runMode, c.subMode);
        EXPECT_EQ(m_steps.done, done + 1);
        if (c.mode == None)
        {
            EXPECT_EQ(state(), "standby");
            continue;
        }
        EXPECT_EQ(state(), "sewingModeInitialized");
        const SWC::CSwcMode* want[] = {nullptr, changer()->getRegularSewingMode(),
                                       changer()->getServiceBalanceAdjustmentSewingMode(),
                                       changer()->getZltSewingMode(),
                                       changer()->getZltFreeHandSewingMode()};
        EXPECT_EQ(changer()->getCurrentMode(), want[c.mode]);
        // Back to standby: a new manager and mode changer.
        TearDown();
        SetUp();
    }
}

// A mode whose preparation fails is reported with its text, and the mode changer still enters
// its sewing mode.
TEST_F(SWCModeChanger, AFailingPreparationIsReportedAndTheSewingModeStillEntered)
{
    struct SCase
    {
        SYMI::ERunModes runMode;
        SYMI::ESYMISubModes subMode;
        const char* text;
    };
    const SCase cases[] = {
        {SYMI::Sewing, SYMI::Default, "CSwcMode::doStartMode() failed "},
        {SYMI::Service, SYMI::AdjustmentBalance, "CSwcMode::doStartMode() failed "},
        {SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing,
         "CSwcModeZltSewing::doStartMode() failed "},
        {SYMI::StitchRegulator, SYMI::StitchRegulatorFreeHand,
         "CSwcModeZltFreeHandSewing::doStartMode() failed "},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXMTest::CRecordingExm exceptions;
        onSwc([this] { worker()->setPrepareAnswer(false); });
        enter(c.runMode, c.subMode);
        EXPECT_EQ(state(), "sewingModeInitialized");
        EXPECT_TRUE(m_manager->isInSewingMode());
        EXPECT_EQ(exceptions.thrownWithIds(),
                  (Lines{std::to_string(EXMI::SWC_UnsuportedFunction) + "/1 " + c.text}));
        // Back to standby.
        TearDown();
        SetUp();
    }
}

// Termination from sewingWorking: the prepare step completes only once the mode is stopped (no
// export), then the termination deletes the facade and then the stitch manager.
TEST_F(SWCModeChanger, TerminationFromSewingStopsTheModeBeforeItsStepCompletes)
{
    bootIntoSewing();
    const int done = m_steps.done;
    int doneAtReturn = -1;
    Lines lines = logOf([&] {
        m_manager->doPrepareTerminate(token());
        doneAtReturn = m_steps.done;
    });
    EXPECT_EQ(doneAtReturn, done) << "the step waits for the mode changer";
    EXPECT_EQ(m_steps.done, done + 1);
    EXPECT_EQ(state(), "readyToTerminate");
    EXPECT_FALSE(m_manager->isInSewingMode());
    EXPECT_TRUE(inOrder(lines, {"Worker.doUnregisterCB", "StitchManager.quitEditing",
                                "BusClient.disallowMessages"}))
        << joined(lines);
    EXPECT_FALSE(has(lines, "StitchManager.exportSewingPattern"));
    EXPECT_FALSE(has(lines, "Worker.leaveSewingMode"));

    lines = logOf([&] { m_manager->doTerminate(); });
    EXPECT_EQ(m_manager->getModeChanger(), nullptr);
    EXPECT_TRUE(inOrder(lines, {"Worker.deleted", "StitchManager.deleted"})) << joined(lines);
}

// Termination straight from standby stops no mode.
TEST_F(SWCModeChanger, TerminationFromStandbyStopsNoMode)
{
    Lines lines = logOf([&] { m_manager->doPrepareTerminate(token()); });
    EXPECT_EQ(state(), "readyToTerminate");
    EXPECT_EQ(m_steps.done, 1);
    EXPECT_FALSE(has(lines, "StitchManager.quitEditing")) << joined(lines);
    lines = logOf([&] { m_manager->doTerminate(); });
    EXPECT_TRUE(inOrder(lines, {"Worker.deleted", "StitchManager.deleted"})) << joined(lines);
}

// Leaving sewingWorking takes the immediately-before-start registration away; the next entry of
// sewingWorking makes it again, here in the ZLT mode.
TEST_F(SWCModeChanger, TheStartRegistrationComesBackInTheNextSewingMode)
{
    bootIntoSewing();
    EXPECT_TRUE(facade()->isImmediatelyBeforeStartRegistered());
    prepare(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing);
    EXPECT_FALSE(facade()->isImmediatelyBeforeStartRegistered());
    enter(SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing);
    EXPECT_FALSE(facade()->isImmediatelyBeforeStartRegistered());
    const Lines lines = start();
    EXPECT_EQ(state(), "sewingWorking");
    EXPECT_EQ(changer()->getCurrentMode(), changer()->getZltSewingMode());
    EXPECT_TRUE(facade()->isImmediatelyBeforeStartRegistered());
    EXPECT_TRUE(inOrder(lines, {"MainDrive.doRegisterMainDriveForZLT",
                                "MainDrive.doSetConditionsForZLTMode",
                                "MainDrive.doRegisterImmediatelyBeforeStart"}))
        << joined(lines);
}

// The manager's two questions about a coming mode, for every run mode and the sub-modes that
// the tables name, with one beyond them.
TEST(SWCManagerQueries, SilentAndSewingSubModesByRunMode)
{
    struct SCase
    {
        SYMI::ERunModes runMode;
        SYMI::ESYMISubModes subMode;
        bool silent;
        bool sewing;
    };
    const auto sub = [](int value) { return static_cast<SYMI::ESYMISubModes>(value); };
    const SCase cases[] = {
        {SYMI::Setup, SYMI::Default, true, false},
        {SYMI::Setup, SYMI::UserSewing, true, false},
        {SYMI::Embroidery, SYMI::Default, false, false},
        {SYMI::Embroidery, SYMI::InfoVersions, false, false},
        {SYMI::UICalibration, SYMI::InfoVersions, false, false},
        {SYMI::Sewing, SYMI::Default, false, true},
        {SYMI::Sewing, SYMI::Idle, false, true},
        {SYMI::StitchRegulator, SYMI::Idle, false, true},
        {SYMI::Service, SYMI::Idle, false, false},
        {SYMI::ProductionTest, SYMI::Default, false, false},
        {SYMI::Service, SYMI::AdjustmentBalance, false, true},
        {SYMI::ProductionTest, SYMI::TestStitchoutButtonhole, false, true},
        {SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing, false, true},
        {SYMI::Sewing, SYMI::StitchRegulatorFreeHand, false, true},
        {SYMI::Service, SYMI::ResetToFactoryTAV, false, true},
        {SYMI::Service, SYMI::InfoVersions, true, false},
        {SYMI::Sewing, SYMI::IdlePAM, true, false},
        {SYMI::StitchRegulator, sub(131), true, false},
        {SYMI::Service, sub(98), true, false},
    };
    SWC::CSewingControllerMGR manager;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.runMode) + "/" + std::to_string(c.subMode));
        EXPECT_EQ(manager.isSilentSubMode(c.runMode, c.subMode), c.silent);
        EXPECT_EQ(manager.isSewingSubMode(c.runMode, c.subMode), c.sewing);
    }
    EXPECT_FALSE(manager.isInSewingMode());
    EXPECT_FALSE(manager.isSilent());
}

} // namespace
