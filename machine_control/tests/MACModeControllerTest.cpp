// The mode controller against a system manager and a main drive played by the test: the order
// of changes and the history, locks, the start lock and its answers, the stitch-regulator foot,
// and termination from every state. Peers run on threads of their own; time is virtual.
#include "machine_control/MAC/CModeController.h"
#include "machine_control/MAC/MACTraceZone.h"
#include "machine_control/MACI/CMsgMACLockSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/TModeMessage.h"
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using CMDITest::CLog;
using MAC::CModeController;

// Gives a mode in the words the fake peers log, so an expected mode reads the same in the history,
// in the current mode and in the log.
std::string modeOf(const CModeController::SMode& mode)
{
    return MACI::modeText(mode.runMode, mode.subMode);
}

// Plays the system manager: logs each request and, unless held, reports it done at once.
class CSystemManager : public CModeController::ISystemManagerPort
{
public:
    void registerModeMaster(SYMI::IChangeRunModeCB*) override {}
    // The request is logged before it is answered, so "sys X" stands ahead of the "changed X" that
    // follows from it. The answer comes from inside the controller's own call, which means the
    // controller must cope with onSystemManagerDone() before changeRunMode() has returned.
    void changeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                       SYMI::IChangeRunModeCB*) override
    {
        CLog::add("sys " + MACI::modeText(runMode, subMode));
        if (!hold)
            controller->onSystemManagerDone();
    }
    void terminate() override { CLog::add("sys terminate"); }

    // SetUp fills this before the controller is initialized; changeRunMode() uses it without a
    // check.
    CModeController* controller = nullptr;
    // While true, a requested mode stays unreported and the controller stays in ChangingMode. The
    // object is a fixture member, so the value survives a TearDown() and SetUp() made inside one
    // test.
    bool hold = false;
};

// Hears what the controller announces.
class CListener
    : public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
      public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver
{
public:
    using MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver::receive;
    using MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver::receive;
    void receive(const MACI::CMsgMACSystemModeChanged& m) override
    {
        CLog::add("changed " + MACI::modeText(m.getRunMode(), m.getSubMode()));
    }
    void receive(const MACI::CMsgMACRequestedSystemModeNotSet& m) override
    {
        CLog::add("notset " + MACI::modeText(m.getRunMode(), m.getSubMode()));
    }
};

// Plays the main drive: answers every start lock with `state` (and the request's Id, unless
// `foreignId`); "none" answers nothing.
class CDrive : public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver
{
public:
    using UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver::receive;
    // The message also announces the release of the lock (getSet() false), which needs no answer.
    // lastId is noted only for requests that are answered.
    void receive(const UMSI::CMsgUMSDisableStart& m) override
    {
        if (!m.getSet() || !answer)
            return;
        lastId = static_cast<int32_t>(m.getSerialNumber());
        // lastId keeps the true Id even when a foreign one is sent: for request 7 the answer
        // carries 1007 and lastId stays 7, so a test can still send the right answer later.
        m_result.send(state, foreignId ? lastId + 1000 : lastId);
    }

    // 0 lets the controller go on with the change, 1 makes it refuse.
    int32_t state = 0;
    bool answer = true;
    bool foreignId = false;
    int32_t lastId = 0;

private:
    UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender m_result;
};

// Builds the controller on the MAC thread and its peers on the Peer thread. Tests talk to the
// controller through the helpers below, which run on the proper thread and mostly wait for idle,
// so that the log is complete when it is read. Some tests call TearDown() and SetUp() themselves
// to get a fresh controller for each table row.
class MACModeControllerTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // The last announced mode is held by the message class and not by the fixture, so it would
        // otherwise carry over from the test before.
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        m_mac = std::make_unique<MSGITest::CTestThread>("MAC", 25);
        m_peer = std::make_unique<MSGITest::CTestThread>("Peer", 20);
        // The receivers exist before the controller does, so nothing it sends from initialize()
        // onwards is missed. They are made, and later destroyed, on the thread that handles their
        // messages.
        m_peer->run([this] {
            listener = std::make_unique<CListener>();
            drive = std::make_unique<CDrive>();
        });
        m_mac->run([this] {
            controller = new CModeController(m_mac->get(), &system);
            // The link back has to stand before the controller can ask for a mode.
            system.controller = controller;
            controller->initialize(SYMI::CStepTokenPtr());
        });
        // Starts each test from a foot that is not installed; the wait inside also lets the work
        // begun by initialize() finish before the log is emptied.
        publishFoot(false);
        CLog::take();
    }

    // The controller is terminated, left to become idle and only then deleted, on its own thread.
    // The receivers follow on theirs, and the threads go last because the steps before still need
    // them. After the termination test this is a second prepareTerminate(), which the controller
    // has to bear.
    void TearDown() override
    {
        m_mac->run([this] { controller->prepareTerminate(SYMI::CStepTokenPtr()); });
        OXF::waitAllIdle();
        m_mac->run([this] { delete controller; });
        m_peer->run([this] {
            listener.reset();
            drive.reset();
        });
        m_peer.reset();
        m_mac.reset();
        CMessagingFixture::TearDown();
    }

    // Runs fn on the controller's thread and waits until everything is idle.
    void onMac(const std::function<void()>& fn)
    {
        // run() covers only fn itself. The wait adds the messages that then pass between the
        // controller and its peers.
        m_mac->run(fn);
        OXF::waitAllIdle();
    }

    // Brings the controller into its first mode and throws the log of that away, so a test sees
    // only what its own requests cause.
    void start(SYMI::ERunModes run = SYMI::Sewing, SYMI::ESYMISubModes sub = SYMI::Default)
    {
        onMac([&] { controller->enterInitialRunMode(run, sub); });
        CLog::take();
    }

    // A word of the request language: "prev", "prevrun", "Run" or "Run/sub".
    void request(const std::string& word)
    {
        onMac([&] {
            if (word == "prev")
                controller->changeToPreviousMode();
            else if (word == "prevrun")
                controller->changeToPreviousRunMode();
            else
            {
                const size_t slash = word.find('/');
                int32_t run = 0;
                // The search ends only on a match, so the word must be spelled exactly as in the
                // name table. Without a slash, substr() takes the whole word.
                while (std::string(SYMI::s_runModeNames[run]) != word.substr(0, slash))
                    ++run;
                const int32_t sub =
                    slash == std::string::npos ? 0 : std::stoi(word.substr(slash + 1));
                controller->requestRunMode(run, sub);
            }
        });
    }

    // Each word is worked off until everything is idle before the next is sent, so a change never
    // meets one still under way unless the test holds a peer back.
    void requests(const std::string& words)
    {
        std::istringstream in(words);
        for (std::string word; in >> word;)
            request(word);
    }

    // Lists the earlier modes, oldest first and without the current one. The text is a local
    // filled on the controller's thread, which works because run() returns only after the function
    // has run.
    std::string history()
    {
        std::string text;
        m_mac->run([&] {
            for (const CModeController::SMode& mode : controller->getHistory())
                text += (text.empty() ? "" : " ") + modeOf(mode);
        });
        return text;
    }

    std::string current()
    {
        std::string text;
        m_mac->run([&] { text = modeOf(controller->getCurrentMode()); });
        return text;
    }

    std::string state()
    {
        std::string text;
        m_mac->run([&] { text = controller->getCurrentStateName(); });
        return text;
    }

    // The foot reaches the controller as a change of parameter 248, sent from the Peer thread.
    // After the wait, a mode change it sets off is finished too.
    void publishFoot(bool installed)
    {
        m_peer->run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(
                PARI::CParameterPtr(new PARI::CParameter(248, new PARI::CVariant(installed))));
        });
        OXF::waitAllIdle();
    }

    // Sends one lock or one unlock. The controller counts them, so two calls with true need two
    // with false before a mode change is possible again.
    void lock(bool on)
    {
        m_peer->run([&] {
            MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender sender;
            sender.send(on);
        });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_mac;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    CSystemManager system;
    // A plain pointer because the object must be deleted on the MAC thread, which TearDown() does.
    CModeController* controller = nullptr;
    std::unique_ptr<CListener> listener;
    std::unique_ptr<CDrive> drive;
};

// Before the first mode, requests are refused with "notset" and the system manager is not asked.
// "prev" has no mode to name and reports the LAST values instead.
TEST_F(MACModeControllerTest, TheFirstModeComesOnlyFromTheInvestigator)
{
    request("Embroidery");
    EXPECT_EQ(CLog::take(), "notset Embroidery");
    request("prev");
    EXPECT_EQ(CLog::take(), "notset LAST_RUNMODE::LAST_SUBMODE");
    onMac([&] { controller->enterInitialRunMode(SYMI::Setup, SYMI::Idle); });
    EXPECT_EQ(CLog::take(), "sys Setup::Idle changed Setup::Idle");
    EXPECT_EQ(state(), "InMode");
    // The first mode has no predecessor, so nothing enters the history.
    EXPECT_EQ(history(), "");
}

TEST_F(MACModeControllerTest, ATouchCalibrationAtStartAnnouncesOnlyTheFollowingMode)
{
    onMac([&] { controller->enterInitialRunMode(SYMI::UICalibration, SYMI::Default); });
    // The system manager is asked, but no "changed" follows for the calibration. Ordinary requests
    // stay refused until enterInitialRunMode() is called a second time.
    EXPECT_EQ(CLog::take(), "sys UICalibration");
    EXPECT_EQ(state(), "UICalibrationActive");
    request("Sewing");
    EXPECT_EQ(CLog::take(), "notset Sewing");
    onMac([&] { controller->enterInitialRunMode(SYMI::Sewing, SYMI::Default); });
    EXPECT_EQ(CLog::take(), "sys Sewing changed Sewing");
}

// One row: the words to request after a start in Sewing, then the mode and history expected at the
// end. A null log means that the log is not compared.
struct SSequence
{
    const char* requests;
    const char* mode;
    const char* history;
    const char* log;
};

TEST_F(MACModeControllerTest, ChangesAndThePreviousModesFollowTheHistory)
{
    // Going back takes the target off the history and does not add the mode that is left: after
    // "Embroidery Setup" the history is Sewing, Embroidery; one "prev" leaves Sewing, a second
    // leaves nothing. "prevrun" passes over the entries of the current run mode, so from Service/3
    // it drops Service/2 and Service/1 and lands in Sewing. Asking for the current mode is
    // announced again without the system manager.
    const SSequence table[] = {
        {"Embroidery Setup/3", "Setup::IdleCover", "Sewing Embroidery",
         "sys Embroidery changed Embroidery sys Setup::IdleCover changed Setup::IdleCover"},
        {"Embroidery Setup prev", "Embroidery", "Sewing",
         "sys Embroidery changed Embroidery sys Setup changed Setup sys Embroidery changed "
         "Embroidery"},
        {"Embroidery Setup prev prev", "Sewing", "", nullptr},
        {"Service/1 Service/2 Service/3 prevrun", "Sewing", "", nullptr},
        // The revisited mode moves to the end rather than appearing twice.
        {"Embroidery Setup Embroidery Service", "Service", "Sewing Setup Embroidery", nullptr},
        {"prev", "Sewing", "", "notset LAST_RUNMODE::LAST_SUBMODE"},
        {"prevrun", "Sewing", "", "notset LAST_RUNMODE::LAST_SUBMODE"},
        {"Sewing", "Sewing", "", "changed Sewing"},
        {"Service/1 prevrun", "Sewing", "",
         "sys Service::Idle changed Service::Idle sys Sewing "
         "changed Sewing"},
    };
    for (const SSequence& row : table)
    {
        SCOPED_TRACE(row.requests);
        // Each row needs an empty history, hence a new controller. TearDown() comes first because
        // the framework has already run SetUp() once, and it will also tear down the last row.
        TearDown();
        SetUp();
        start();
        requests(row.requests);
        EXPECT_EQ(current(), row.mode);
        EXPECT_EQ(history(), row.history);
        const std::string log = CLog::take();
        if (row.log != nullptr)
        {
            EXPECT_EQ(log, row.log);
        }
    }
}

TEST_F(MACModeControllerTest, TheHistoryKeepsTwentyNineModes)
{
    start();
    // Thirty changes leave thirty earlier modes, Sewing and Service/1 to Service/29. That is one
    // more than the history holds, so the oldest falls out.
    for (int32_t sub = 1; sub <= 30; ++sub)
        onMac([&] { controller->requestRunMode(SYMI::Service, sub); });
    EXPECT_EQ(current(), modeOf({SYMI::Service, SYMI::ESYMISubModes(30)}));
    std::vector<CModeController::SMode> kept;
    m_mac->run([&] { kept = controller->getHistory(); });
    // Must stop the test on a wrong size, since front() and back() need at least one element.
    ASSERT_EQ(kept.size(), 29u);
    // Sewing went; Service/1 .. Service/29 remain.
    EXPECT_EQ(modeOf(kept.front()), "Service::Idle");
    EXPECT_EQ(modeOf(kept.back()), modeOf({SYMI::Service, SYMI::ESYMISubModes(29)}));
}

TEST_F(MACModeControllerTest, LocksNestAndAnUnlockTooManyIsRefusedWithATrace)
{
    start();
    lock(true);
    lock(true);
    lock(false);
    // Two locks and one unlock leave a count of 1, so both requests are refused; the unlock after
    // them brings it to 0.
    request("Embroidery");
    request("prev");
    EXPECT_EQ(CLog::take(), "notset Embroidery notset LAST_RUNMODE::LAST_SUBMODE");
    lock(false);
    request("Embroidery");
    EXPECT_EQ(CLog::take(), "sys Embroidery changed Embroidery");

    CMDITest::CTraceCapture traces;
    // The level is raised only around the surplus unlock and reset at once, so that it does not
    // stay changed for other tests.
    MAC::traceZone.setLevel(TCSI::eInfo);
    lock(false);
    MAC::traceZone.resetLevel();
    EXPECT_EQ(traces.take("CModeController"),
              "2 CModeController: unlock without a lock; the lock count stays 0");
    // Starts at -1 so that the 0 expected below can only come from the controller.
    int32_t count = -1;
    m_mac->run([&] { count = controller->getLockCount(); });
    EXPECT_EQ(count, 0);
    request("Setup");
    EXPECT_EQ(CLog::take(), "sys Setup changed Setup");
}

TEST_F(MACModeControllerTest, TheStartLockIsAskedForAndARunningDriveRefusesTheChange)
{
    start();
    requests("Embroidery Setup Service/1 Service/2");
    // "prev" would now lead to Service::Idle, while "prevrun" passes over it to Setup.
    EXPECT_EQ(history(), "Sewing Embroidery Setup Service::Idle");
    CLog::take();
    drive->state = 1;
    for (const char* word : {"Sewing", "prev", "prevrun"})
    {
        SCOPED_TRACE(word);
        request(word);
        EXPECT_EQ(current(), "Service::IdlePAM");
        // A refused change must leave the history whole, so "prev" and "prevrun" may take entries
        // off only once the drive has agreed.
        EXPECT_EQ(history(), "Sewing Embroidery Setup Service::Idle");
        EXPECT_EQ(state(), "InMode");
    }
    // The log is not emptied inside the loop, so it holds the three refusals in order, each naming
    // the mode that was aimed at.
    EXPECT_EQ(CLog::take(), "notset Sewing notset Service::Idle notset Setup");
    // The lock is released again once the controller is back in its mode.
    EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
    drive->state = 0;
    request("prevrun");
    EXPECT_EQ(current(), "Setup");
    // Setup became the current mode, and Service::Idle, which lay after it, was dropped as well.
    EXPECT_EQ(history(), "Sewing Embroidery");
}

TEST_F(MACModeControllerTest, AnAnswerToSomebodyElsesLockChangesNothing)
{
    start();
    // State 1 would refuse the change if the answer were taken, and "notset Embroidery" would show
    // in the log. With the foreign Id the controller just goes on waiting.
    drive->state = 1;
    drive->foreignId = true;
    request("Embroidery");
    EXPECT_EQ(state(), "OkForModeChange");
    EXPECT_EQ(CLog::take(), "");
    // The drive's own answer to the controller's request decides.
    m_peer->run([&] {
        UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultSender sender;
        sender.send(0, drive->lastId);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "sys Embroidery changed Embroidery");
}

TEST_F(MACModeControllerTest, WithoutAnyLockReceiverAChangeDoesNotWait)
{
    start();
    // Destroyed on its own thread. With no receiver left no answer can come, so a controller that
    // waited for one would never leave OkForModeChange.
    m_peer->run([&] { drive.reset(); });
    request("Embroidery");
    EXPECT_EQ(CLog::take(), "sys Embroidery changed Embroidery");
}

TEST_F(MACModeControllerTest, TheStitchRegulatorFootSwitchesBetweenSewingAndItsMode)
{
    start();
    publishFoot(true);
    EXPECT_EQ(CLog::take(), "sys StitchRegulator::StitchRegulatorZLTSewing changed "
                            "StitchRegulator::StitchRegulatorZLTSewing");
    publishFoot(false);
    EXPECT_EQ(CLog::take(), "sys Sewing changed Sewing");
    request("Setup");
    CLog::take();
    // The foot matters only between Sewing and its own mode: in Setup its change causes no
    // request.
    publishFoot(true);
    EXPECT_EQ(CLog::take(), "");
    EXPECT_EQ(current(), "Setup");
    // Back in Sewing with the foot still on, the check on entry switches.
    request("Sewing");
    // Sewing is entered and announced in full before the switch, so listeners see two changes for
    // one request.
    EXPECT_EQ(CLog::take(),
              "sys Sewing changed Sewing sys StitchRegulator::StitchRegulatorZLTSewing "
              "changed StitchRegulator::StitchRegulatorZLTSewing");
    // Leaves "not installed" as the last published value for whatever runs next.
    publishFoot(false);
}

TEST_F(MACModeControllerTest, TerminationEndsCleanlyFromEveryState)
{
    // reach brings a fresh controller into the named state, and log is what terminate() alone adds
    // to it.
    struct SCase
    {
        const char* name;
        std::function<void()> reach;
        const char* afterTerminate; // state after terminate()
        const char* log;
    };
    // terminate() takes effect only in a mode with the drive standing: there it asks the system
    // manager and goes to Terminate. Before the first mode, with the drive running, or in the
    // middle of a change, the state stays as it was and nothing is logged, not even a "notset".
    const SCase cases[] = {
        {"wait", [] {}, "wait", ""},
        {"InMode, drive stands", [this] { start(); }, "Terminate", "sys terminate"},
        {"InMode, drive runs",
         [this] {
             start();
             drive->state = 1;
         },
         "InMode", ""},
        {"OkForModeChange",
         [this] {
             start();
             // Without an answer the controller stays where it waits for the drive.
             drive->answer = false;
             request("Setup");
         },
         "OkForModeChange", ""},
        {"ChangingMode",
         [this] {
             start();
             // Set only after start(), whose own mode must still be reported done. Nothing sets it
             // back, so a row placed after this one would begin with its first mode held.
             system.hold = true;
             request("Setup");
         },
         "ChangingMode", ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // SetUp() makes a new drive with its default answers, so state and answer do not pass from
        // row to row.
        TearDown();
        SetUp();
        c.reach();
        CLog::take();
        onMac([&] { controller->terminate(); });
        EXPECT_EQ(state(), c.afterTerminate);
        EXPECT_EQ(CLog::take(), c.log);
        // The system manager's termination reaches every state and does not ask it again.
        onMac([&] { controller->prepareTerminate(SYMI::CStepTokenPtr()); });
        EXPECT_EQ(state(), "Terminate");
        EXPECT_EQ(CLog::take(), "");
        // Holds also for the row that ended while the answer to the lock request was still due:
        // termination takes the request back.
        EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
    }
}

} // namespace
