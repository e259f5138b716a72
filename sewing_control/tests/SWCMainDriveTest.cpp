// The main drive composition and its fade-and-break controller inside the real facade, on the
// sewing controller thread in virtual time, against an upper shaft control manager that makes
// controls logging every order ("Control.<order>"). Stitch commands reach the controller the way
// the coordinate distributor hands them over (the facade's onStitchCommand, taken or finished),
// and the machine stop through doReleaseStopPositionReached.
#include "pattern_processor/USP/CCommand.h"
#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWC/SWCEvents.h"
#include "sewing_control/tests/SWCFacadeFixture.h"
#include "sewing_production/SWC/CSwcFadeAndBreakController.h"
#include "sewing_production/SWC/CSwcMainDriveComposition.h"
#include "upper_shaft/USCI/IUpperShaftControl.h"
#include "upper_shaft/USCI/IUpperShaftControlMGR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace swcmaindrive
{

using SWC::CSwcCallLog;
using SWC::CSwcMainDriveComposition;
using SWCTest::Lines;

// Logs every order and every condition set it is handed.
class COrderLoggingControl : public USCI::IUpperShaftControl
{
public:
    void cancelFading() override { add("cancelFading"); }
    void disableStart() override { add("disableStart"); }
    void enableStart() override { add("enableStart"); }
    void setStartedCallback(USCI::IUpperShaftControlCB* callback) override { started = callback; }
    void setStoppedCallback(USCI::IUpperShaftControlCB* callback) override { stopped = callback; }
    void removeStartedCallback(USCI::IUpperShaftControlCB*) override { started = nullptr; }
    void removeStoppedCallback(USCI::IUpperShaftControlCB*) override { stopped = nullptr; }
    void resumeSoftStop() override { add("resumeSoftStop"); }
    void setMaxSpeed(uint32_t speed) override { add("setMaxSpeed " + std::to_string(speed)); }
    void setRunningConditionSet(const std::string& name) override { add("run " + name); }
    void setStartConditionSet(const std::string& name) override { add("start " + name); }
    void startFading() override { add("startFading"); }
    void stopAtNeedleBottom(bool soft) override { add(std::string("stopAtBottom ") + flag(soft)); }
    void stopAtNeedleStopPosition(bool soft) override
    {
        add(std::string("stopAtPreselected ") + flag(soft));
    }
    void stopAtNeedleTop(bool soft) override { add(std::string("stopAtTop ") + flag(soft)); }

    USCI::IUpperShaftControlCB* started = nullptr;
    USCI::IUpperShaftControlCB* stopped = nullptr;

private:
    static const char* flag(bool value) { return value ? "true" : "false"; }
    static void add(const std::string& line) { CSwcCallLog::add("Control." + line); }
};

using COrderLoggingManager = SWCTest::CLoggingUpperShaftMGR<COrderLoggingControl>;

class SWCMainDrive : public SWCTest::CFacadeFixture
{
protected:
    void SetUp() override
    {
        CFacadeFixture::SetUp();
        m_upperShaft = new COrderLoggingManager();
        USCI::IUpperShaftControlMGR::setInstance(m_upperShaft);
    }

    CSwcMainDriveComposition& drive() { return *m_facade->getMainDriveComposition(); }

    // Runs fn on the sewing controller thread; the lines the control and its manager logged.
    Lines ordersOf(const std::function<void(CSwcMainDriveComposition&)>& fn)
    {
        Lines lines = logOf([&] { fn(drive()); });
        std::erase_if(lines, [](const std::string& line) {
            return line.rfind("Control.", 0) != 0 && line.rfind("Manager.", 0) != 0;
        });
        return lines;
    }

    // The fade-and-break controller's leaf state, without its class's prefix.
    std::string fadeAndBreakState()
    {
        const std::string name = drive().getFadeAndBreakController()->getStateTypeName();
        const std::string prefix = "class SWC::CSwcFadeAndBreakController_";
        return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
    }

    void publishThreadless(bool on)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender* sender = nullptr;
        m_panel->run([&] {
            sender = new PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender();
            sender->send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::TAV_THREADLESS_STITCHING, new PARI::CVariant(on))));
        });
        OXF::waitAllIdle();
        m_panel->run([&] { delete sender; });
    }

    COrderLoggingManager* m_upperShaft = nullptr;
};

TEST_F(SWCMainDrive, EachRegistrationCreatesItsVariantAndTheReleaseGivesItBack)
{
    struct SCase
    {
        const char* name;
        void (CSwcMainDriveComposition::*registration)();
        const char* create;
    };
    const std::vector<SCase> cases = {
        {"ZLT", &CSwcMainDriveComposition::doRegisterMainDriveForZLT, "Manager.create 2"},
        {"ZLT free-hand", &CSwcMainDriveComposition::doRegisterMainDriveForZLTFreeHandSewing,
         "Manager.create 0"},
        {"regular", &CSwcMainDriveComposition::doRegisterMainDriveForRegularSewing,
         "Manager.create 0"},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ordersOf([&](auto& d) { (d.*row.registration)(); }), Lines{row.create});
        EXPECT_EQ(drive().getFadeAndBreakController()->getItsIUpperShaftControl(),
                  drive().getUpperShaftControl());
        EXPECT_EQ(
            ordersOf([](auto& d) { d.doUnregisterMainDrive(); }),
            (Lines{"Control.enableStart", "Control.setMaxSpeed 2147483647", "Manager.release"}));
        EXPECT_EQ(drive().getFadeAndBreakController()->getItsIUpperShaftControl(), nullptr);
        // Without a control the release does nothing more.
        EXPECT_TRUE(ordersOf([](auto& d) { d.doUnregisterMainDrive(); }).empty());
    }
}

TEST_F(SWCMainDrive, ThreadlessStitchingHandsThePunchingSetAndRevokingHandsTheModesSetAgain)
{
    onSwc([this] {
        drive().doRegisterMainDriveForRegularSewing();
        drive().doSetConditionsForSewingMode();
    });
    publishThreadless(true);
    struct SCase
    {
        const char* name;
        void (CSwcMainDriveComposition::*conditions)();
    };
    const std::vector<SCase> cases = {
        {"ZLT", &CSwcMainDriveComposition::doSetConditionsForZLTMode},
        {"free-hand", &CSwcMainDriveComposition::doSetConditionsForFreeHandSewingMode},
        {"balance", &CSwcMainDriveComposition::doSetConditionsForServiceBalanceAdjustmentMode},
        {"sewing", &CSwcMainDriveComposition::doSetConditionsForSewingMode},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ordersOf([&](auto& d) { (d.*row.conditions)(); }),
                  (Lines{"Control.start SWC_PunchingMode", "Control.run SWC_PunchingMode"}));
        EXPECT_EQ(drive().getStartConditionSetName(), "SWC_SewingMode");
        EXPECT_EQ(drive().getRunConditionSetName(), "SWC_SewingMode");
    }
    EXPECT_EQ(ordersOf([](auto& d) { d.doRevokeConditionsForThreadlessSitchingMode(); }),
              (Lines{"Control.start SWC_SewingMode", "Control.run SWC_SewingMode"}));

    // Off again: the mode's own set, and both ZLT modes share one.
    publishThreadless(false);
    EXPECT_EQ(ordersOf([](auto& d) { d.doSetConditionsForFreeHandSewingMode(); }),
              (Lines{"Control.start SWC_ZLTMode", "Control.run SWC_ZLTMode"}));
    EXPECT_EQ(drive().getStartConditionSetName(), "SWC_ZLTMode");
}

TEST_F(SWCMainDrive, LeavingTheModeReportsAStopEvenWhenTheMachineStood)
{
    onSwc([this] { drive().doRegisterMainDriveForRegularSewing(); });
    ASSERT_FALSE(m_facade->isMachineRunning());
    const Lines lines = logOf([this] { drive().doUnregisterMainDrive(); });
    // The facade's stop handling: the stop position released, the snapshot enabled again.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "MainDrive.doReleaseStopPositionReached"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "BusClient.enableSnapshot"), lines.end());
    EXPECT_FALSE(m_facade->isMachineRunning());
}

TEST_F(SWCMainDrive, TheReleasesAnswerTrueAndPostOneEventPerKindAtATime)
{
    bool initialized = false;
    onSwc([&] { initialized = drive().doInitialize(); });
    EXPECT_TRUE(initialized);
    EXPECT_EQ(fadeAndBreakState(), "regularRunning");
    int pending = -1;
    bool answers = true;
    onSwc([&] {
        for (int i = 0; i < 3; ++i)
            answers = drive().doReleaseStartFading() && answers;
        pending = SWC::evSWCStartFading::getNrOfInstances();
    });
    EXPECT_TRUE(answers);
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(SWC::evSWCStartFading::getNrOfInstances(), 0);
    EXPECT_EQ(fadeAndBreakState(), "fading");
}

// One release: a stitch command the distributor took (taken) or finished, or the stop position
// reached on the machine's stop.
struct SRelease
{
    int32_t breakKind;
    bool fade;
    bool taken;
    bool stopReached = false;
};
const SRelease kReached{0, false, false, true};

// Expected orders follow the controller's transitions: a finished command releases its break
// kind first (0 stop position reached, 1 preselected, 2 top, 3 bottom, others cancel fading),
// then start fading when its flag is set, else cancel fading; a taken one only its start fading.
// regularRunning takes only start fading, fading only cancel fading and the stops, and
// waitingForStopped only the stop position, which orders cancelFading and again on the default
// entry of running.
struct SReleaseCase
{
    const char* name;
    std::vector<SRelease> releases;
    Lines orders;
    const char* state;
};

TEST_F(SWCMainDrive, ReleasedStopsAndFadingBecomeOrdersAndWithoutAControlOnlyStates)
{
    const std::vector<SReleaseCase> cases = {
        {"a fading stretch orders startFading once and its end cancelFading once",
         {{0, true, true},
          {0, true, false},
          {0, true, true},
          {0, true, false},
          {0, false, true},
          {0, false, false}},
         {"Control.startFading", "Control.cancelFading"},
         "regularRunning"},
        {"a stop while fading, then the stop position: cancelFading twice",
         {{0, true, true}, {3, true, false}, {0, true, true}, kReached},
         {"Control.startFading", "Control.stopAtBottom false", "Control.cancelFading",
          "Control.cancelFading"},
         "regularRunning"},
        {"a lone stop position and a second stop change nothing",
         {kReached, {2, false, false}, {1, false, false}, {3, true, true}},
         {"Control.stopAtTop false"},
         "waitingForStopped"},
        {"after the stop position the next stop is taken",
         {{2, false, false}, kReached, {1, false, false}},
         {"Control.stopAtTop false", "Control.cancelFading", "Control.cancelFading",
          "Control.stopAtPreselected false"},
         "waitingForStopped"},
        {"break 2 with fade stops at the top and drops the fading",
         {{2, true, false}},
         {"Control.stopAtTop false"},
         "waitingForStopped"},
        {"other break kinds cancel the fading",
         {{7, true, false}, {-1, false, false}},
         {"Control.startFading", "Control.cancelFading"},
         "regularRunning"},
    };
    for (bool withControl : {true, false})
    {
        for (const SReleaseCase& row : cases)
        {
            SCOPED_TRACE(std::string(row.name) + (withControl ? "" : ", no control"));
            // A fresh facade per case: its controller starts in regularRunning, as at boot
            // before a mode registers the control.
            onSwc([this, withControl] {
                m_facade.reset();
                m_facade = makeFacade();
                ASSERT_TRUE(drive().doInitialize());
                if (withControl)
                    drive().doRegisterMainDriveForRegularSewing();
            });
            Lines orders;
            for (const SRelease& release : row.releases)
            {
                const Lines step = ordersOf([&](auto& d) {
                    if (release.stopReached)
                    {
                        static_cast<void>(d.doReleaseStopPositionReached());
                        return;
                    }
                    USP::CCommandPtr command =
                        USP::CCommand::create(1, 0.0, 0.0, 0.0, -4.5, 4.5, 0.0);
                    command->setMyBreakAtEnd(release.breakKind);
                    command->setMyFadeAndBreak(release.fade);
                    m_facade->onStitchCommand(command, release.taken);
                });
                orders.insert(orders.end(), step.begin(), step.end());
            }
            EXPECT_EQ(orders, withControl ? row.orders : Lines{});
            EXPECT_EQ(fadeAndBreakState(), row.state);
        }
    }
}

} // namespace swcmaindrive
