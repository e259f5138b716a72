// The lower-thread subsystem's manager and observer on the manager's own thread in virtual
// time: booted as the system manager boots them, over fake counter and signal points and a
// persistence that holds the shipped "LTO" set and "LowerThreadObserver" configuration; peers on
// their own thread send drive states, parameters, bobbin recognitions, hook positions and
// condition items, and a log records the condition items, violations, change requests, service
// signal parameters and trigger window announcements that reach it.
#include "actuators/HSCI/CMsgHSCHookPosition.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/CMsgIOPBobbinRecognition.h"
#include "io/tests/IOPIFakePoints.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVConditionItemViolated.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionRegisterWindow.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/tests/PublicSetTestSupport.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/LTOI/ILowerThreadObserverMGR.h"
#include "sensors_inputs/LTOKR7/CAbCounterReader.h"
#include "sensors_inputs/LTOKR7/CLowerThreadObserver.h"
#include "sensors_inputs/LTOKR7/CLowerThreadObserverMGR.h"
#include "sensors_inputs/LTOKR7/CThreadBreakDetection.h"
#include "sensors_inputs/tests/LMSFumTestSupport.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace LTOObserver
{

using LMSFumTest::CStepWatch;
using LTOKR7::CLowerThreadObserver;
using LTOKR7::CLowerThreadObserverMGR;
using SensorsInputsTest::CLines;
using Lines = std::vector<std::string>;

// What reaches the test from the subsystem: "item <name> <0|1>", "violated <name>",
// "change <key>=<value>", "<key>=<value>" for the service signal parameters and
// "window added" / "window removed" for the trigger window.
class CLog
    : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
      public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver,
      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public UMSI::CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver
{
public:
    CLog()
    {
        // Parameter messages are subscribed per id: one id for change requests and three for the
        // signal bits. That is why publishing TAV_LOWER_THREAD_MONITOR_IS_ON leaves the log empty,
        // and why a test that expects another parameter has to add its id here.
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribe(
            PARI::TAV_LOWER_THREAD_BOBBIN_DETECTED, true);
        for (int id : {PARI::SRC_LOWER_THREAD_SIGNAL_A, PARI::SRC_LOWER_THREAD_SIGNAL_B,
                       PARI::SRC_LOWER_THREAD_SIGNAL_C})
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::subscribe(id, true);
    }

    using CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver::receive;
    using CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver::receive;
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using UMSI::CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver::receive;
    // Items sent by the peers themselves arrive here as well as those from the observer. Tests
    // therefore take and drop the log after preparing an item, before they look at what the
    // observer does with it.
    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override
    {
        lines.add("item " + message.getConditionItemName() + " " +
                  (message.getFulFilled() ? "1" : "0"));
    }
    void receive(const CCVI::CMsgCCVConditionItemViolated& message) override
    {
        lines.add("violated " + message.getConditionItemName());
    }
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        lines.add("change " + text(message.getParameter()));
    }
    void receive(const PARI::CMsgPARParameterChanged& message) override
    {
        lines.add(text(message.getParameter()));
    }
    void receive(const UMSI::CMsgUMSPositionRegisterWindow& message) override
    {
        // Windows registered under other names are ignored, so the log speaks of the trigger
        // window alone.
        if (message.getWindowName() == LTOKR7::CThreadBreakDetection::TRIGGER_WINDOW)
            lines.add(std::string("window ") + (message.getAdd() ? "added" : "removed"));
    }

    CLines lines;

private:
    static std::string text(const PARI::CParameterPtr& parameter)
    {
        // The value is read as a bool, which fits the four subscribed ids; a numeric parameter
        // would lose its value here.
        return std::string(parameter->getName()) + "=" +
               (parameter->getValue(PARI::TEMP, true)->getBool() ? "1" : "0");
    }
};

// The subsystem's peers, made and used on their own thread.
struct CPeers
{
    UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender drive;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
    IOPI::CMsgIOPBobbinRecognition::CMsgIOPBobbinRecognisedSender bobbin;
    HSCI::CMsgHSCHookPosition::CMsgHSCHookPositionSender hook;
    CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledSender cancelled;
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender items;
    CLog log;
};

// Boots the subsystem step by step and drives it from two threads besides the test's own:
// functions given to onLto run on the manager's thread, functions given to peers run on the peers'
// thread. SetUp prepares the process-wide services, a test makes the manager itself, directly or
// through boot, and TearDown ends whatever is left in the reverse order.
class LTOObserverTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // The last parameter values are static and outlive a fixture. A bobbin or threadless value
        // left by an earlier test would change how a recognition is answered.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        THM::CThreadMGR::createInstance();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        m_persistence = std::make_unique<pubset::CMemoryPersistence>();
        m_peer = std::make_unique<MSGITest::CTestThread>("Peers", 20);
        // The senders and the log are built on the peer thread, so they belong to it; TearDown
        // destroys them there too, before the thread itself goes.
        m_peer->run([this] { m_peers = std::make_unique<CPeers>(); });
        // The condition registry is the process's: every item starts fulfilled, so that only
        // the changes a test makes are seen.
        peers([](CPeers& p) {
            for (CCVI::ECCVConditionItem item :
                 {CCVI::LowerBobbinRecognized, CCVI::LowerThreadInserted,
                  CCVI::LowerThreadNotInserted, CCVI::LowerBobbinThreadedCorrectly,
                  CCVI::LowerThreadLevelOk})
                p.items.send(item, true, false);
        });
        // Drops the item lines that the sends above may have caused, so a test begins with an
        // empty log.
        log();
    }

    void TearDown() override
    {
        // The manager goes first, while the points, the persistence and the peers it works with
        // still exist. This does nothing when the test has already terminated it.
        terminate();
        m_peer->run([this] { m_peers.reset(); });
        m_peer.reset();
        m_persistence.reset();
        IOPI::IIOPointMGR::deleteInstance();
        THM::CThreadMGR::deleteInstance();
        // The report counts are static as well. Putting -1 back keeps a 0 or 1 set during a test
        // from reaching the next one.
        for (CCVI::ECCVConditionItem item : {CCVI::LowerThreadLevelOk, CCVI::LowerBobbinRecognized,
                                             CCVI::LowerBobbinThreadedCorrectly})
            CCVI::CMsgCCVConditionItemStateChanged::setViolationReportCount(item, -1);
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CMessagingFixture::TearDown();
    }

    void addPoints()
    {
        // The point manager gets the addresses of fixture members, which stay valid because
        // TearDown deletes it before the fixture is destroyed.
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        points->registerIOPoint(LTOKR7::CAbCounterReader::COUNTER_NAME, &m_counter);
        points->registerIOPoint(CLowerThreadObserver::SIGNAL_NAME, &m_signal);
    }

    // The manager as the start-up routine makes it, with its thread.
    void makeManager()
    {
        // The fixture owns this raw pointer until terminate() deletes it. A test that makes a
        // second manager must call terminate() first, or the first one is lost.
        m_manager = new CLowerThreadObserverMGR();
        SYMI::registerThreadOwner(m_manager);
        LTOI::ILowerThreadObserverMGR::setInstance(m_manager);
        m_lto = std::make_unique<MSGITest::CThreadRunner>(m_manager->getThread());
    }

    // The shipped set and configuration as the persistence holds them.
    void storeShippedData(bool withSet = true)
    {
        // Runs on the manager's thread because the temporary observer is built on it. A failed
        // ASSERT leaves only this lambda, not the caller, so later boot steps would still run and
        // may fail in turn.
        onLto([&] {
            CLowerThreadObserver configuration(m_manager->getThread());
            ASSERT_EQ(pubset::readXml(SensorsInputsTest::objectOf(SensorsInputsTest::shippedText(
                                          "data/V/LowerThreadObserver1.xml")),
                                      configuration),
                      SERI::IStreamer::eOk);
            // The shipped XML is read into a real object and written back in binary form under the
            // class name, so the persistence holds the shipped values as a record of its own.
            m_persistence->records[CLowerThreadObserver::className] =
                pubset::writeBinary(configuration);
            // Without the set there is no stored bobbin value, which is the case the second half
            // of the post-calibration test needs.
            if (!withSet)
                return;
            PARI::CParamSetPacker set("LTO");
            ASSERT_EQ(pubset::readXml(SensorsInputsTest::objectOf(
                                          SensorsInputsTest::shippedText("data/V/LTO1.xml")),
                                      set),
                      SERI::IStreamer::eOk);
            m_persistence->records["LTO"] = pubset::writeBinary(set);
        });
        // The reading object's window receiver, going, announces every window without
        // receivers as removed.
        OXF::waitAllIdle();
        // Drops the "window removed" line that the temporary observer's end causes; otherwise it
        // would be taken for something the booted observer did.
        log();
    }

    // Create to post-calibrate as the system manager runs them; the outcome of the
    // post-calibrate step (the earlier steps must succeed).
    std::string bootToPostCalibrate(bool withSet = true)
    {
        // Points and stored data must be in place before the steps below: the resolve step looks
        // for the signal point and the configuration step reads the records.
        addPoints();
        makeManager();
        storeShippedData(withSet);
        CStepWatch init;
        onLto([&] {
            m_manager->doCreateSubSystem();
            EXPECT_TRUE(m_manager->doResolveRelations());
            EXPECT_TRUE(m_manager->doReadConfiguration());
            // Set after the configuration is read, so the shipped counts cannot overwrite them.
            // Three different numbers let a test tell from the count alone which mode was
            // selected.
            m_manager->getObserver()->getThreadBreakDetection().setIgnoreStitches(3, 7, 11);
            m_manager->doInitialize(init.token());
        });
        // The step reports through its token and may finish later than the call, so the outcome is
        // read only once every thread is idle.
        OXF::waitAllIdle();
        EXPECT_EQ(init.get(), "done");
        CStepWatch postCalibrate;
        onLto([&] { m_manager->doPostCalibrate(postCalibrate.token()); });
        OXF::waitAllIdle();
        return postCalibrate.get();
    }

    // The whole boot, started.
    void boot()
    {
        // A failure here leaves boot() only; the calling test goes on with an observer that was
        // not started.
        ASSERT_EQ(bootToPostCalibrate(), "done");
        start();
        log();
    }

    void start()
    {
        onLto([this] { m_manager->doStart(); });
        OXF::waitAllIdle();
    }

    // Enters the run mode as the system manager does; the step must complete.
    void enter(SYMI::ERunModes mode, SYMI::ESYMISubModes subMode = SYMI::Default)
    {
        CStepWatch watch;
        onLto([&] { m_manager->doEnterRunMode(mode, subMode, watch.token()); });
        OXF::waitAllIdle();
        EXPECT_EQ(watch.get(), "done") << "mode " << mode << " sub-mode " << subMode;
    }

    void terminate()
    {
        // Tests may call this themselves and TearDown calls it again; the null pointer set at the
        // end turns the second call into nothing.
        if (m_manager == nullptr)
            return;
        // The prepare step applies only to an observer whose behaviour was started. A manager that
        // got no further than create or resolve goes straight to doTerminate.
        if (m_manager->getObserver() != nullptr && m_manager->getObserver()->isBehaviorStarted())
        {
            CStepWatch watch;
            onLto([&] { m_manager->doPrepareTerminate(watch.token()); });
            OXF::waitAllIdle();
            EXPECT_EQ(watch.get(), "done");
            EXPECT_EQ(state(), "Deinitialized");
            EXPECT_EQ(detectionState(), "Deinitialized");
        }
        onLto([this] { m_manager->doTerminate(); });
        OXF::waitAllIdle();
        EXPECT_EQ(m_manager->getLowerThreadObserver(), nullptr);
        // The runner works on the manager's thread, so it has to go before the manager is deleted.
        m_lto.reset();
        delete m_manager;
        m_manager = nullptr;
    }

    // The call returns only after fn has run. The readers below depend on this: their lambdas
    // write to locals by reference that are returned straight afterwards.
    void onLto(const std::function<void()>& fn) { m_lto->run(fn); }
    void peers(const std::function<void(CPeers&)>& fn)
    {
        // Waiting for idle after the send means the observer has handled the message, and its
        // answers have reached the log, before the test continues.
        m_peer->run([&] { fn(*m_peers); });
        OXF::waitAllIdle();
    }
    void publish(PARI::EParameterId id, bool value)
    {
        peers([&](CPeers& p) {
            p.parameters.send(
                PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        });
    }
    // The tests send 0 for a standing motor and 1 for a turning one. It is the change from 0 to 1
    // that brings an activated observer into MotorRunning.
    void drive(int32_t state)
    {
        peers([&](CPeers& p) { p.drive.send(state); });
    }
    // Taking empties the log, so each call returns only the lines since the previous one, and a
    // call whose result is unused serves to discard them.
    Lines log() { return m_peers->log.lines.take(); }

    // The observer's active leaf state.
    std::string state()
    {
        std::string name;
        onLto([&] { name = m_manager->getObserver()->getCurrentStateName(); });
        return name;
    }
    std::string detectionState()
    {
        std::string name;
        onLto([&] {
            name = m_manager->getObserver()->getThreadBreakDetection().getCurrentStateName();
        });
        return name;
    }
    // Also true for a state that encloses the active one. After entering sewing with the monitor
    // off, isIn("Operational") holds while state() gives "Deactivated".
    bool isIn(const char* name)
    {
        bool in = false;
        onLto([&] { in = m_manager->getObserver()->isIn(name); });
        return in;
    }
    uint32_t ignoreStitches()
    {
        uint32_t count = 0;
        onLto([&] {
            count = m_manager->getObserver()->getThreadBreakDetection().getIgnoreStitches();
        });
        return count;
    }

    std::unique_ptr<pubset::CMemoryPersistence> m_persistence;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CPeers> m_peers;
    // Null before makeManager() and after terminate(), which is how terminate() knows whether
    // there is anything to end.
    CLowerThreadObserverMGR* m_manager = nullptr;
    std::unique_ptr<MSGITest::CThreadRunner> m_lto;
    IOPITest::CFakeDigitalInput m_counter;
    IOPITest::CFakeDigitalInput m_signal;
};

TEST_F(LTOObserverTest, TheObserverExistsFromCreateToTerminate)
{
    addPoints();
    makeManager();
    // Making the manager does not make the observer: that happens in doCreateSubSystem, and
    // terminate() checks that the pointer is null again after doTerminate.
    EXPECT_EQ(m_manager->getLowerThreadObserver(), nullptr);
    EXPECT_EQ(LTOI::ILowerThreadObserverMGR::getInstance(), m_manager);
    EXPECT_STREQ(m_manager->getName(), "LTO");
    EXPECT_EQ(m_manager->getPriority(), 15u);
    EXPECT_TRUE(m_manager->getThreadHint());
    onLto([this] { m_manager->doCreateSubSystem(); });
    EXPECT_NE(m_manager->getLowerThreadObserver(), nullptr);
    terminate();
}

// Each run mode and sub-mode chooses the observer's state and, when it watches, the ignore
// count of its mode (the test sets sewing 3, embroidery 7, stitch-regulator sewing 11). Every
// case starts from Locked.
TEST_F(LTOObserverTest, TheRunModeAndSubModeChooseTheObserverState)
{
    boot();
    struct SCase
    {
        SYMI::ERunModes mode;
        SYMI::ESYMISubModes subMode;
        const char* state;
        uint32_t ignore;
    };
    // Neither mode nor sub-mode decides alone: UserEmbroidery watches in Service as in Setup,
    // while UserSewing watches in Setup but stays Locked in Service. An ignore count of 0 means
    // that the entry selected no count.
    const SCase cases[] = {
        {SYMI::Sewing, SYMI::Default, "Operational", 3},
        {SYMI::Embroidery, SYMI::Default, "Operational", 7},
        {SYMI::StitchRegulator, SYMI::Default, "Operational", 11},
        {SYMI::Setup, SYMI::UserSewing, "Operational", 3},
        {SYMI::Setup, SYMI::UserEmbroidery, "Operational", 7},
        {SYMI::Service, SYMI::UserEmbroidery, "Operational", 7},
        {SYMI::Service, SYMI::UserSewing, "Locked", 0},
        {SYMI::ProductionTest, SYMI::UserSewing, "Locked", 0},
        {SYMI::Service, SYMI::SensorLowerBobbin, "Service", 0},
        {SYMI::ProductionTest, SYMI::SensorLowerBobbin, "Service", 0},
        {SYMI::Setup, SYMI::SensorLowerBobbin, "Service", 0},
        {SYMI::Service, SYMI::Default, "Locked", 0},
        {SYMI::Setup, SYMI::CalibrationButtonhole, "Locked", 0},
        {SYMI::ProductionTest, SYMI::Default, "Locked", 0},
        {SYMI::UICalibration, SYMI::Default, "Locked", 0},
    };
    for (const SCase& c : cases)
    {
        enter(SYMI::UICalibration);
        ASSERT_EQ(state(), "Locked");
        // No mode's count yet.
        onLto([this] {
            // Brings the selected count to 0 by selecting sewing while all three counts are 0,
            // then restores the counts without selecting again. Without this a Locked row would
            // still show the count of the row before, for example 7 after an embroidery row.
            LTOKR7::CThreadBreakDetection& detection =
                m_manager->getObserver()->getThreadBreakDetection();
            detection.setIgnoreStitches(0, 0, 0);
            detection.selectSewingIgnoreStitches();
            detection.setIgnoreStitches(3, 7, 11);
        });
        enter(c.mode, c.subMode);
        // The table names enclosing states, so isIn is used; the leaf below Operational or Service
        // depends on the monitor switch and on whether the start came before the entry.
        EXPECT_TRUE(isIn(c.state)) << c.mode << "/" << c.subMode << " is in " << state();
        EXPECT_EQ(ignoreStitches(), c.ignore) << c.mode << "/" << c.subMode;
    }
}

TEST_F(LTOObserverTest, TheMonitorSwitchedOnOutsideOperationalActivatesOnlyOnEntry)
{
    boot();
    EXPECT_EQ(state(), "Locked");
    publish(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, true);
    EXPECT_EQ(state(), "Locked");
    enter(SYMI::Service, SYMI::SensorLowerBobbin);
    // Entered after the start: it stays idle and reads nothing.
    OXF::stepMs(200);
    // 200 ms would cover four polls at the shipped rate of 50 ms, so the zero reads below show
    // that no polling began.
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(m_signal.reads.load(), 0);
    publish(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, true);
    EXPECT_EQ(state(), "Idle");
    enter(SYMI::Sewing);
    // The switch was published only outside Operational, yet entering sewing goes to MotorStopped
    // and not to Deactivated: the last value is honoured on entry.
    EXPECT_EQ(state(), "MotorStopped");
    EXPECT_EQ(log(), Lines());
}

// The trigger window is subscribed exactly while the observer is in MotorRunning.
TEST_F(LTOObserverTest, TheTriggerWindowIsSubscribedOnlyWhileTheMotorRuns)
{
    boot();
    enter(SYMI::Sewing);
    EXPECT_EQ(state(), "Deactivated");
    drive(1);
    EXPECT_EQ(state(), "Deactivated");
    publish(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, true);
    // Activated while the motor already turns: it waits for the next start.
    EXPECT_EQ(state(), "MotorStopped");
    EXPECT_EQ(log(), Lines());
    // The motor has to be seen standing before a start counts, so 0 is sent first and the
    // following 1 is the start that subscribes the window.
    drive(0);
    drive(1);
    EXPECT_EQ(state(), "MotorRunning");
    EXPECT_EQ(log(), Lines({"window added"}));
    // A repeated running state is no new start and must not subscribe the window a second time.
    drive(1);
    EXPECT_EQ(log(), Lines());
    drive(0);
    EXPECT_EQ(state(), "MotorStopped");
    EXPECT_EQ(log(), Lines({"window removed"}));

    // Leaving Activated while the motor runs: by the switch, and by a mode change.
    drive(1);
    publish(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, false);
    EXPECT_EQ(state(), "Deactivated");
    EXPECT_EQ(log(), Lines({"window added", "window removed"}));
    publish(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, true);
    // The motor was still turning when the monitor came back on, so stop and start are both needed
    // to reach MotorRunning again.
    drive(0);
    drive(1);
    ASSERT_EQ(state(), "MotorRunning");
    enter(SYMI::Service, SYMI::SensorLowerBobbin);
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(log(), Lines({"window added", "window removed"}));
    // In the service state a motor start must not subscribe the window, even though the monitor is
    // still on.
    drive(0);
    drive(1);
    EXPECT_EQ(log(), Lines());
}

TEST_F(LTOObserverTest, ChangingBetweenSewingModesKeepsTheStatesAndTakesTheIgnoreCount)
{
    boot();
    publish(PARI::TAV_LOWER_THREAD_MONITOR_IS_ON, true);
    enter(SYMI::Sewing);
    drive(1);
    ASSERT_EQ(state(), "MotorRunning");
    EXPECT_EQ(ignoreStitches(), 3u);
    // Drops the "window added" line of the motor start, so the empty log at the end proves that
    // neither mode change removed the window or added it again.
    log();
    enter(SYMI::Embroidery);
    EXPECT_EQ(state(), "MotorRunning");
    EXPECT_EQ(ignoreStitches(), 7u);
    enter(SYMI::StitchRegulator);
    EXPECT_EQ(state(), "MotorRunning");
    EXPECT_EQ(ignoreStitches(), 11u);
    EXPECT_EQ(log(), Lines()) << "the window stays subscribed";
}

// Deactivated, a threadless-stitching change and the user's cancel make the thread items
// fulfilled again.
TEST_F(LTOObserverTest, TheThreadItemsAreFulfilledWhereTheObserverDoesNotWatch)
{
    boot();
    // Makes both thread items unfulfilled, as after a reported break, and drops the two lines this
    // causes. Each part below needs it again because the part before has fulfilled the items.
    const auto breakReported = [this] {
        peers([](CPeers& p) {
            p.items.send(CCVI::LowerThreadInserted, false, false);
            p.items.send(CCVI::LowerThreadNotInserted, false, false);
        });
        log();
    };
    breakReported();
    // The monitor was never switched on, so sewing leads to Deactivated, and entering that state
    // fulfils both items.
    enter(SYMI::Sewing);
    EXPECT_EQ(log(), Lines({"item LowerThreadInserted 1", "item LowerThreadNotInserted 1"}));

    breakReported();
    // The value sent is false: the arrival of the parameter fulfils the items, not threadless
    // stitching being on.
    publish(PARI::TAV_THREADLESS_STITCHING, false);
    EXPECT_EQ(log(), Lines({"item LowerThreadInserted 1", "item LowerThreadNotInserted 1"}));

    breakReported();
    peers([](CPeers& p) { p.cancelled.send(CCVI::LowerThreadNotInserted); });
    EXPECT_EQ(log(), Lines({"item LowerThreadNotInserted 1"}));
    // This item is still unfulfilled from the same breakReported(), which shows that the cancel
    // before it touched only its own item. The cancel of LowerBobbinRecognized afterwards changes
    // nothing.
    peers([](CPeers& p) { p.cancelled.send(CCVI::LowerThreadInserted); });
    EXPECT_EQ(log(), Lines({"item LowerThreadInserted 1"}));
    peers([](CPeers& p) { p.cancelled.send(CCVI::LowerBobbinRecognized); });
    EXPECT_EQ(log(), Lines());
}

// Only a hook position other than the last one seen restarts the detection (its reset allows
// one report of a backward-turning bobbin again); the first may not be -1000.
TEST_F(LTOObserverTest, AChangedHookPositionResetsTheDetection)
{
    boot();
    ASSERT_EQ(detectionState(), "Observing");
    struct SCase
    {
        int32_t position;
        bool reset;
    };
    // Each row is compared with the position of the row before, so their order matters. The last
    // position is static and must be -1000 when the first row runs; once 40 has been seen, -1000
    // is a change like any other.
    const SCase cases[] = {{-1000, false}, {90, true}, {90, false}, {40, true}, {-1000, true}};
    for (const SCase& c : cases)
    {
        // Set to 0 before every message, so the 1 found afterwards can only come from the reset
        // this message caused.
        CCVI::CMsgCCVConditionItemStateChanged::setViolationReportCount(
            CCVI::LowerBobbinThreadedCorrectly, 0);
        peers([&](CPeers& p) { p.hook.send(c.position); });
        EXPECT_EQ(CCVI::CMsgCCVConditionItemStateChanged::getViolationReportCount(
                      CCVI::LowerBobbinThreadedCorrectly),
                  c.reset ? 1 : 0)
            << c.position;
        EXPECT_EQ(CLowerThreadObserver::getLastHookPosition(), c.position);
    }
}

// A recognition is reported, stored through the set "LTO" and, when no bobbin was found and
// threadless stitching is not on, reported as a violation.
TEST_F(LTOObserverTest, ABobbinRecognitionIsReportedAndStored)
{
    boot();
    struct SCase
    {
        bool recognised;
        int threadless; // -1 never published
        Lines lines;
    };
    // The rows with -1 must stay first, because a published threadless value remains known for all
    // later rows. Only the last row has no bobbin while threadless stitching is on, so it asks for
    // the change but reports no violation.
    const SCase cases[] = {
        {false,
         -1,
         {"violated LowerBobbinRecognized", "change TAV_LOWER_THREAD_BOBBIN_DETECTED=0"}},
        {true, -1, {"change TAV_LOWER_THREAD_BOBBIN_DETECTED=1"}},
        {false, 0, {"violated LowerBobbinRecognized", "change TAV_LOWER_THREAD_BOBBIN_DETECTED=0"}},
        {true, 1, {"change TAV_LOWER_THREAD_BOBBIN_DETECTED=1"}},
        {false, 1, {"change TAV_LOWER_THREAD_BOBBIN_DETECTED=0"}},
    };
    for (const SCase& c : cases)
    {
        if (c.threadless >= 0)
            publish(PARI::TAV_THREADLESS_STITCHING, c.threadless == 1);
        log();
        peers([&](CPeers& p) { p.bobbin.send(c.recognised); });
        Lines got = log();
        // The item's state is seen only when it changes.
        std::erase_if(got, [](const std::string& line) { return line.rfind("item ", 0) == 0; });
        EXPECT_EQ(got, c.lines) << c.recognised << " threadless " << c.threadless;
        EXPECT_EQ(
            CCVI::CMsgCCVConditionItemStateChanged::getLastFulFilled(CCVI::LowerBobbinRecognized),
            c.recognised);
        // The change request has been carried out, not just sent: the last published parameter
        // already holds the new recognition.
        const PARI::CParameterPtr stored =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_LOWER_THREAD_BOBBIN_DETECTED);
        ASSERT_FALSE(stored.isNull());
        EXPECT_EQ(stored->getValue(PARI::TEMP, true)->getBool(), c.recognised);
    }

    // Without a stored value the message changes nothing.
    PARI::CMsgPARParameterChanged::forgetLastParameters();
    peers([](CPeers& p) { p.bobbin.send(false); });
    EXPECT_EQ(log(), Lines());
}

TEST_F(LTOObserverTest, PostCalibrationReportsTheStoredBobbinAndWithoutItTakesItAsRecognised)
{
    CCVI::CMsgCCVConditionItemStateChanged::setViolationReportCount(CCVI::LowerThreadLevelOk, 0);
    // Made unfulfilled beforehand so that the report from post-calibration shows as a change; an
    // item that was already fulfilled would leave no line.
    peers([](CPeers& p) { p.items.send(CCVI::LowerBobbinRecognized, false, false); });
    log();
    ASSERT_EQ(bootToPostCalibrate(), "done");
    EXPECT_EQ(log(), Lines({"item LowerBobbinRecognized 1"}));
    EXPECT_EQ(
        CCVI::CMsgCCVConditionItemStateChanged::getViolationReportCount(CCVI::LowerThreadLevelOk),
        1);
    // A fill level that is fine again allows one more report.
    CCVI::CMsgCCVConditionItemStateChanged::setViolationReportCount(CCVI::LowerThreadLevelOk, 0);
    // Becoming unfulfilled leaves the count at 0; only the return to fulfilled below raises it to
    // 1.
    peers([](CPeers& p) { p.items.send(CCVI::LowerThreadLevelOk, false, false); });
    EXPECT_EQ(
        CCVI::CMsgCCVConditionItemStateChanged::getViolationReportCount(CCVI::LowerThreadLevelOk),
        0);
    peers([](CPeers& p) { p.items.send(CCVI::LowerThreadLevelOk, true, false); });
    EXPECT_EQ(
        CCVI::CMsgCCVConditionItemStateChanged::getViolationReportCount(CCVI::LowerThreadLevelOk),
        1);
    terminate();

    // Brings the process back to a first start for a second boot in the same test: no remembered
    // parameters, a new point manager because the boot registers the same names again, and no
    // stored records.
    PARI::CMsgPARParameterChanged::forgetLastParameters();
    IOPI::IIOPointMGR::deleteInstance();
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    m_persistence->records.clear();
    // A set lost with a damaged archive: said, and the machine starts with the set's default.
    LMSFumTest::CZoneCapture errors("LTOKR7");
    peers([](CPeers& p) { p.items.send(CCVI::LowerBobbinRecognized, false, false); });
    log();
    EXPECT_EQ(bootToPostCalibrate(false), "done");
    EXPECT_EQ(log(), Lines({"item LowerBobbinRecognized 1"}));
    // The item line is the same as with the stored set, so this error is what tells the two boots
    // apart.
    EXPECT_EQ(errors.take(), Lines({"LowerThreadObserver: TAV_LOWER_THREAD_BOBBIN_DETECTED has "
                                    "no value (public set \"LTO\"); the bobbin counts as "
                                    "recognised"}));
}

// In SensorLowerBobbin the signal is read every ServicePollingRate ms (0: every tick) and its
// three bits are published in ascending id (C 80, A 143, B 144) whenever the value changes.
TEST_F(LTOObserverTest, ServicePollingPublishesTheSignalBitsOnEachChange)
{
    // Booted without doStart on purpose of the state reached: the service mode must be entered
    // before the start, since an observer that enters it afterwards stays Idle.
    ASSERT_EQ(bootToPostCalibrate(), "done");
    enter(SYMI::Service, SYMI::SensorLowerBobbin);
    EXPECT_EQ(m_signal.activations.load(), 1);
    // 5 is binary 101, so A and C are set and B, the middle bit, is clear. The later 2 is 010 and
    // sets B alone.
    m_signal.value = 5;
    start();
    log();
    EXPECT_EQ(state(), "Polling");
    OXF::stepMs(50);
    EXPECT_EQ(log(), Lines({"SRC_LOWER_THREAD_SIGNAL_C=1", "SRC_LOWER_THREAD_SIGNAL_A=1",
                            "SRC_LOWER_THREAD_SIGNAL_B=0"}));
    OXF::stepMs(200);
    EXPECT_EQ(log(), Lines()) << "an unchanged signal publishes nothing";
    m_signal.value = 2;
    OXF::stepMs(50);
    EXPECT_EQ(log(), Lines({"SRC_LOWER_THREAD_SIGNAL_C=0", "SRC_LOWER_THREAD_SIGNAL_A=0",
                            "SRC_LOWER_THREAD_SIGNAL_B=1"}));

    // A failed read skips its poll with one warning for the run of failures.
    {
        LMSFumTest::CZoneCapture warnings("LTOKR7");
        m_signal.failReads = true;
        // The value changes while reads fail, so nothing can be published yet. The first good read
        // sees 7 after 2 and publishes all three bits, including B, which was already 1.
        m_signal.value = 7;
        // Three polls of 50 ms fail here, but only the first of the run may warn.
        OXF::stepMs(150);
        EXPECT_EQ(log(), Lines());
        EXPECT_EQ(warnings.take(), Lines({"LowerThreadObserver: \"diLtoAbSignal\" cannot be "
                                          "read; the poll is skipped"}));
        m_signal.failReads = false;
        OXF::stepMs(50);
        EXPECT_EQ(log(), Lines({"SRC_LOWER_THREAD_SIGNAL_C=1", "SRC_LOWER_THREAD_SIGNAL_A=1",
                                "SRC_LOWER_THREAD_SIGNAL_B=1"}));
    }

    // The configured period, and 0 as one tick.
    const int reads = m_signal.reads.load();
    OXF::stepMs(500);
    // 500 ms at the configured 50 ms gives ten reads.
    EXPECT_EQ(m_signal.reads.load() - reads, 10);
    enter(SYMI::Sewing);
    EXPECT_EQ(m_signal.deactivations.load(), 1);
    EXPECT_EQ(log(), Lines());
}

TEST_F(LTOObserverTest, AZeroPollingRatePollsEveryTick)
{
    addPoints();
    makeManager();
    storeShippedData();
    CStepWatch init;
    onLto([&] {
        m_manager->doCreateSubSystem();
        EXPECT_TRUE(m_manager->doResolveRelations());
        EXPECT_TRUE(m_manager->doReadConfiguration());
        EXPECT_EQ(m_manager->getObserver()->getServicePollingRate(), 50u);
        // Has to come after the configuration step, which sets the shipped 50, and before the
        // start that begins polling.
        m_manager->getObserver()->setServicePollingRate(0);
        m_manager->doInitialize(init.token());
    });
    OXF::waitAllIdle();
    EXPECT_EQ(init.get(), "done");
    enter(SYMI::Service, SYMI::SensorLowerBobbin);
    start();
    ASSERT_EQ(state(), "Polling");
    const int reads = m_signal.reads.load();
    // With a rate of 0 each tick reads once, so seven ticks give seven reads.
    OXF::stepTicks(7);
    EXPECT_EQ(m_signal.reads.load() - reads, 7);
}

// A signal input that cannot be used fails the resolve step, naming the point.
TEST_F(LTOObserverTest, AnUnusableSignalInputFailsTheResolveStep)
{
    // Declared outside the loop because the point manager of the second case keeps its address
    // until the third case replaces that manager.
    IOPITest::CFakeDigitalOutput output;
    struct SCase
    {
        const char* problem;
        std::function<void()> add;
    };
    const SCase cases[] = {
        {"is missing", [] {}},
        {"is not a digital input",
         [&] {
             IOPI::IIOPointMGR::getInstance()->registerIOPoint(CLowerThreadObserver::SIGNAL_NAME,
                                                               &output);
         }},
        {"does not open",
         [&] {
             m_signal.openResult = false;
             IOPI::IIOPointMGR::getInstance()->registerIOPoint(CLowerThreadObserver::SIGNAL_NAME,
                                                               &m_signal);
         }},
    };
    for (const SCase& c : cases)
    {
        // A fresh point manager per case keeps the point registered by one case from being found
        // in the next. The counter point is absent in every case, yet the expected log names the
        // signal alone.
        IOPI::IIOPointMGR::deleteInstance();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        c.add();
        makeManager();
        LMSFumTest::CZoneCapture errors("LTOKR7");
        bool resolved = true;
        onLto([&] {
            m_manager->doCreateSubSystem();
            resolved = m_manager->doResolveRelations();
        });
        EXPECT_FALSE(resolved) << c.problem;
        EXPECT_EQ(errors.take(),
                  Lines({std::string("LowerThreadObserver: \"diLtoAbSignal\" ") + c.problem}));
        // Needed in every round, since the next makeManager() overwrites the pointer to this
        // manager.
        terminate();
    }
}

} // namespace LTOObserver
