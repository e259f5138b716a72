// The stitch-regulator subsystem's manager, its foot-mode statechart and its bus client, each on
// an "ASL" test thread in virtual time: the run-mode entries as a table of the controller's three
// mode flags; the mode statechart's answers and bus-client calls as a table of sequences; the
// bus client's parameter requests and notifications sent by a peer thread, with and without a
// value, before and after the mode is left.
#include "stitch_regulator/tests/ASLCommandTestSupport.h"
#include "stitch_regulator/tests/ASLFakeUart.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/oxf/OXF.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/IManagerCB.h"
#include "stitch_regulator/ASL/CASL.h"
#include "stitch_regulator/ASL/CASLMsgBusClient.h"
#include "stitch_regulator/ASL/CAslConfigurations.h"
#include "stitch_regulator/ASL/CAutomaticStitchLengthMGR.h"
#include "stitch_regulator/ASL/CGetSensorData.h"
#include "stitch_regulator/ASL/CMode.h"
#include "stitch_regulator/ASL/CSewWithZlt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// Named: the test sources of this program share unity batches.
namespace ASLSubsystemTest
{

using namespace ASL;
using Lines = std::vector<std::string>;

// ---- the manager: run-mode entries and the controller's flags ----

class ASLManager : public MSGITest::CMessagingFixture
{
public:
    // The manager is created on the test's own thread but gets the "ASL" thread before
    // doCreateSubSystem(), which then runs on that thread. The timer slots are set up before
    // either exists.
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        thread = std::make_unique<MSGITest::CTestThread>("ASL", 9);
        manager = std::make_unique<CAutomaticStitchLengthMGR>();
        manager->setThread(thread->get());
        thread->run([this] { manager->doCreateSubSystem(); });
    }
    // Takes down in the reverse order: the subsystem ends on its own thread while that thread
    // still runs, then the manager is deleted, and the thread goes last because the manager was
    // given a raw pointer to it.
    void TearDown() override
    {
        thread->run([this] { manager->doTerminate(); });
        // Its thread is the test's, not one of a thread manager.
        manager->setThread(nullptr);
        manager.reset();
        thread.reset();
        CMessagingFixture::TearDown();
    }

    // "regulator service update" as 0 and 1, after the entry.
    std::string enter(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
    {
        // The entry and the reading of the flags share one run() on the "ASL" thread, so the
        // string shows the controller as the entry left it. The lambda fills this local by
        // reference, so run() has to finish it before returning.
        std::string flags;
        thread->run([&] {
            // ProductionTest is entered through its own method, every other mode through
            // onEnterRunMode(). The flags then print as digits: Sewing with
            // StitchRegulatorFreeHand gives "1 0 0".
            if (runMode == SYMI::ProductionTest)
                manager->doEnterProductionTestMode(subMode, SYMI::CStepTokenPtr());
            else
                manager->onEnterRunMode(runMode, subMode, SYMI::CStepTokenPtr());
            CASL& c = *manager->getController();
            flags = std::to_string(c.isRegulatorModeActive()) + " " +
                    std::to_string(c.isServiceModeActive()) + " " +
                    std::to_string(c.isAutoUpdateSubMode());
        });
        return flags;
    }

    // Declared before the manager, so that the manager would also be destroyed first if the
    // members were left to their destructors.
    std::unique_ptr<MSGITest::CTestThread> thread;
    std::unique_ptr<CAutomaticStitchLengthMGR> manager;
};

// All rows run on one manager, so a flag that an entry fails to clear shows up in the next row.
// Service with StitchRegulatorZLTSewing leaves "1 1 0", for example, and the following "0 0 1"
// proves that both the regulator and the service flag were cleared. Reordering the rows changes
// what they prove.
TEST_F(ASLManager, EachRunModeEntrySetsTheControllersModeFlagsAfresh)
{
    struct SRow
    {
        SYMI::ERunModes runMode;
        SYMI::ESYMISubModes subMode;
        const char* flags; // regulator, service, automatic update
    };
    // In this order, so that each row shows what the one before left cleared or kept.
    const SRow rows[] = {
        {SYMI::Sewing, SYMI::StitchRegulatorFreeHand, "1 0 0"},
        {SYMI::Service, SYMI::StitchRegulatorZLTSewing, "1 1 0"},
        {SYMI::StitchRegulator, SYMI::ZLTFirmwareAutoUpdate, "0 0 1"},
        {SYMI::Service, SYMI::SensorZLT, "0 1 0"},
        {SYMI::StitchRegulator, SYMI::StitchRegulatorZLTSewing, "1 0 0"},
        // ProductionTest leaves every flag of the entry before.
        {SYMI::ProductionTest, SYMI::SensorZLT, "1 0 0"},
        {SYMI::StitchRegulator, SYMI::ZLTFirmwareAutoUpdate, "0 0 1"},
        {SYMI::ProductionTest, SYMI::StitchRegulatorZLTSewing, "0 0 1"},
        {SYMI::Setup, SYMI::UserSewing, "0 0 0"},
    };
    // The run mode and sub mode are streamed into the message because the rows carry no name of
    // their own.
    for (const SRow& row : rows)
        EXPECT_EQ(enter(row.runMode, row.subMode), row.flags) << row.runMode << "/" << row.subMode;
}

// Entering ProductionTest from Service must stop a running poll and leave the rest alone: the
// flags stay "0 1 0", and the controller still reports Service as its run mode.
TEST_F(ASLManager, ProductionTestOnlyStopsTheControllersPoll)
{
    bool running = false;
    int runMode = -1;
    enter(SYMI::Service, SYMI::SensorZLT);
    thread->run([&] {
        // The poll is started by hand, and the assertion below checks that it runs. Otherwise the
        // later check for a stopped timer could pass without anything having been stopped.
        manager->getController()->startTimer(CASL::POLL_PERIOD_MS);
        running = manager->getController()->isTimerRunning();
    });
    ASSERT_TRUE(running);
    EXPECT_EQ(enter(SYMI::ProductionTest, SYMI::UserSewing), "0 1 0");
    thread->run([&] {
        running = manager->getController()->isTimerRunning();
        runMode = manager->getController()->getRunMode();
    });
    EXPECT_FALSE(running);
    EXPECT_EQ(runMode, SYMI::Service);
}

// ---- the foot-mode statechart ----

// A bus client that only logs the mode statechart's calls.
class CLoggingBusClient : public CASLMsgBusClient
{
public:
    // The log is kept by reference and belongs to the test, so it has to outlive the client.
    CLoggingBusClient(CAslConfigurations* configuration, OMThread* thread, Lines& log)
        : CASLMsgBusClient(configuration, thread), m_log(log)
    {
    }
    // None of the three overrides calls the base class, so a call leaves a line in the log and has
    // no other effect. The step tokens are ignored.
    void enterTestMode(const SYMI::CStepTokenPtr&) override { m_log.push_back("enterTestMode"); }
    void enterStitchRegulatorMode(const SYMI::CStepTokenPtr&) override
    {
        m_log.push_back("enterStitchRegulatorMode");
    }
    void leaveMode(const SYMI::CStepTokenPtr&) override { m_log.push_back("leaveMode"); }

private:
    Lines& m_log;
};

// Writes the statechart's answers into the same log as the bus client's calls. The "-> " prefix
// tells the two apart, and the shared list lets a row check their order: "enterTestMode" has to
// come before "-> sensor test".
class CModeAnswers : public IModeCB
{
public:
    explicit CModeAnswers(Lines& log) : m_log(log) {}
    void modeIsChanging() override { m_log.push_back("-> changing"); }
    void modeIsStitchRegulator() override { m_log.push_back("-> stitch regulator"); }
    void modeIsTestZltSensor() override { m_log.push_back("-> sensor test"); }

private:
    Lines& m_log;
};

class ASLMode : public MSGITest::CMessagingFixture
{
};

// Each row plays its operations on a new statechart and compares the shared log and the final
// state. "ask" requests the mode, "47" and "6" enter the sensor test and the regulator mode, and
// "change" prepares a mode change. With "47", "6", "ask" the log holds only "enterTestMode" and
// "-> sensor test", since the second entry is not taken over.
TEST_F(ASLMode, TheModeFollowsEntriesAndPreparedChangesAndAnswersWhatItIs)
{
    struct SRow
    {
        const char* name;
        std::vector<std::string> operations;
        Lines expected;
        const char* finalState;
    };
    const SRow rows[] = {
        {"start", {"ask"}, {"-> changing"}, "CMode_modeChanging"},
        {"sensor test",
         {"47", "ask", "change", "ask"},
         {"enterTestMode", "-> sensor test", "leaveMode", "-> changing"},
         "CMode_modeChanging"},
        {"stitch regulator",
         {"6", "ask"},
         {"enterStitchRegulatorMode", "-> stitch regulator"},
         "CMode_stitchRegulatorMode"},
        // A second entry without a prepared change keeps the first mode.
        {"6 while testing",
         {"47", "6", "ask"},
         {"enterTestMode", "-> sensor test"},
         "CMode_testZltSensorMode"},
        {"change without a mode", {"change", "ask"}, {"-> changing"}, "CMode_modeChanging"},
        // Termination leaves the foot mode first.
        {"terminate",
         {"6", "terminate"},
         {"enterStitchRegulatorMode", "leaveMode"},
         "CMode_terminationPrepared"},
        {"after termination", {"terminate", "47", "ask"}, {}, "CMode_terminationPrepared"},
    };
    // One thread serves all rows. It is declared outside the loop because each row's statechart
    // and bus client are created and deleted on it.
    MSGITest::CTestThread thread("ASL", 9);
    for (const SRow& row : rows)
    {
        // The log is declared before the objects that refer to it, so it is still there when they
        // are destroyed.
        Lines log;
        std::string state;
        CAslConfigurations configuration;
        CModeAnswers answers(log);
        std::unique_ptr<CLoggingBusClient> busClient;
        std::unique_ptr<CMode> mode;
        thread.run([&] {
            busClient = std::make_unique<CLoggingBusClient>(&configuration, thread.get(), log);
            mode = std::make_unique<CMode>(thread.get());
            // The statechart gets its bus client before it is initialised, so the client is in
            // place for the first operation.
            mode->setBusClient(busClient.get());
            mode->initialize(SYMI::CStepTokenPtr());
        });
        for (const std::string& operation : row.operations)
        {
            // Each operation is a run of its own, followed by a wait until all threads are idle.
            // Events queued by one operation are thus handled before the next one starts, and the
            // log order does not depend on timing.
            thread.run([&] {
                // The last branch takes every name not compared before it, so a mistyped operation
                // in a row would terminate the statechart instead of being reported.
                if (operation == "ask")
                    mode->getMode(&answers);
                else if (operation == "47")
                    mode->enterTestZltSensorMode(SYMI::CStepTokenPtr());
                else if (operation == "6")
                    mode->enterStitchRegulatorMode(SYMI::CStepTokenPtr());
                else if (operation == "change")
                    mode->prepareModeChange(SYMI::CStepTokenPtr());
                else
                    mode->prepareTerminate(SYMI::CStepTokenPtr());
            });
            OXF::waitAllIdle();
        }
        // The state name is copied before the statechart is deleted. The statechart goes before
        // the bus client, whose raw pointer it was given, and both are deleted on the thread they
        // were created on.
        thread.run([&] {
            state = mode->root().getActiveSubState() != nullptr
                        ? mode->root().getActiveSubState()->getName()
                        : "none";
            mode.reset();
            busClient.reset();
        });
        EXPECT_EQ(log, row.expected) << row.name;
        EXPECT_EQ(state, row.finalState) << row.name;
    }
}

// ---- the bus client's parameters ----

// The peer: sends requests and notifications, and logs what is published of the shot mode.
class CParameterPeer : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    // Subscribes to the shot mode alone, so notifications about other parameters are not expected
    // in the lines.
    CParameterPeer() { subscribe(PARI::ZLT_SHOTMODE_IS_ENABLED, true); }
    // Tells three cases apart: on, off, and a notification that carries no value. The value is
    // checked for before it is read, because getValue() is dereferenced directly.
    void receive(const PARI::CMsgPARParameterChanged& m) override
    {
        const PARI::CParameterPtr p = m.getParameter();
        // The tests call take() from their own thread while messages arrive for the peer on
        // another one, so both sides lock the lines.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(PARI::CParameter::hasValue(p, PARI::TEMP, true)
                              ? std::string("shot mode ") +
                                    (p->getValue(PARI::TEMP, true)->getBool() ? "on" : "off")
                              : std::string("shot mode without value"));
    }
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    // Asks for a parameter change. A null value sends a parameter without a value; otherwise the
    // value is copied into a new variant, so the caller's variant is left untouched and can be
    // used again.
    void request(int id, const PARI::CVariant* value)
    {
        m_request.send(PARI::CParameterPtr(
            new PARI::CParameter(id, value != nullptr ? new PARI::CVariant(*value) : nullptr)));
    }
    // Sends a notification that a parameter has changed, not a request to change it. The tests use
    // it for the needle stop position, which the bus client hears of in this form.
    void notify(int id, bool value)
    {
        m_changed.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
    }
    // Hands out the lines gathered since the last call and empties the list, so each check sees
    // only what its own step published.
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender m_request;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_changed;
    std::mutex m_mutex;
    Lines m_lines;
};

class ASLBusClient : public MSGITest::CMessagingFixture
{
public:
    // The link comes first because the sewing part and the sensor data command are made through
    // it; the fixture keeps only plain pointers to them. The peer gets a thread of its own, so its
    // messages cross threads on their way to the client.
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        link = std::make_unique<asltest::CFootLink>(uart);
        OMThread* thread = link->thread->get();
        sew = &link->make<CSewWithZlt>(thread);
        sensorData = &link->make<CGetSensorData>();
        // The client knows both parts before it is initialised, and the sewing statechart is
        // started in the same run, ahead of any message from the peer.
        link->thread->run([this, thread] {
            client = std::make_unique<CASLMsgBusClient>(&configuration, thread);
            client->setSewWithZlt(sew);
            client->setSensorData(sensorData);
            client->initialize(SYMI::CStepTokenPtr());
            sew->start(SYMI::CStepTokenPtr());
        });
        peerThread = std::make_unique<MSGITest::CTestThread>("Peer", 9);
        peerThread->run([this] { peer = std::make_unique<CParameterPeer>(); });
    }
    // The peer and the client are each deleted on the thread they were created on. The client goes
    // before the link, because it holds pointers to the parts that were made through the link.
    void TearDown() override
    {
        peerThread->run([this] { peer.reset(); });
        peerThread.reset();
        link->thread->run([this] { client.reset(); });
        link.reset();
        CMessagingFixture::TearDown();
    }

    // Runs the function on the client's thread and then waits for all threads, so that whatever it
    // published has reached the peer before the caller looks at take().
    void onClient(const std::function<void(CASLMsgBusClient&)>& fn)
    {
        link->thread->run([&] { fn(*client); });
        OXF::waitAllIdle();
    }
    // The counterpart for the peer: when it returns, the client has handled the messages sent, so
    // parts() can be read without a further wait.
    void onPeer(const std::function<void(CParameterPeer&)>& fn)
    {
        peerThread->run([&] { fn(*peer); });
        OXF::waitAllIdle();
    }
    // "shot <sewing part> <sensor data> needle down <..> securing <remaining>".
    std::string parts()
    {
        // All values are read in one run on the parts' thread, so the text is one consistent
        // snapshot. The shot mode appears twice because the sewing part and the sensor data
        // command each keep their own copy.
        std::string text;
        link->thread->run([&] {
            text = std::string("shot ") + std::to_string(sew->isShotModeEnabled()) + " " +
                   std::to_string(sensorData->isShotModeEnabled()) + " needle down " +
                   std::to_string(sew->isNeedleStopDown()) + " securing " +
                   std::to_string(sew->getRemainingSecuringStitches());
        });
        return text;
    }

    // The link is built on this device and the client on the configuration below, so both are
    // declared ahead of their users and destroyed after them.
    asltest::CFakeUart uart;
    std::unique_ptr<asltest::CFootLink> link;
    CAslConfigurations configuration;
    CSewWithZlt* sew = nullptr;
    CGetSensorData* sensorData = nullptr;
    std::unique_ptr<CASLMsgBusClient> client;
    std::unique_ptr<MSGITest::CTestThread> peerThread;
    std::unique_ptr<CParameterPeer> peer;
};

// Sends the same parameters without a value, switched on and switched off. The middle step leaves
// everything changed, so the last one proves that each value also finds its way back to "shot 0 0
// needle down 1 securing 0".
TEST_F(ASLBusClient, InTheRegulatorModeOnlyRequestsWithAValueReachTheParts)
{
    const PARI::CVariant on(true);
    const PARI::CVariant off(false);
    // The mode is entered before the first request, so the missing effect of the requests below is
    // due to the missing value and not to a client that is not listening.
    onClient([](CASLMsgBusClient& c) { c.enterStitchRegulatorMode(SYMI::CStepTokenPtr()); });

    // Without a value nothing changes and nothing is published.
    onPeer([](CParameterPeer& p) {
        p.request(PARI::ZLT_SHOTMODE_IS_ENABLED, nullptr);
        p.request(PARI::ZLT_INSERT_SECURING_STITCHES, nullptr);
    });
    EXPECT_EQ(parts(), "shot 0 0 needle down 1 securing 0");
    EXPECT_EQ(peer->take(), Lines{});

    // The shot-mode request goes to both parts and becomes the published value; securing
    // stitches take the configured count (4); a needle stop up means not down.
    onPeer([&](CParameterPeer& p) {
        p.request(PARI::ZLT_SHOTMODE_IS_ENABLED, &on);
        p.request(PARI::ZLT_INSERT_SECURING_STITCHES, &on);
        p.notify(PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP, true);
    });
    EXPECT_EQ(parts(), "shot 1 1 needle down 0 securing 4");
    // Three messages were sent but only one line is expected, because the peer listens to the shot
    // mode only.
    EXPECT_EQ(peer->take(), Lines{"shot mode on"});

    // Switching the securing stitches off takes the remaining count from 4 back to 0.
    onPeer([&](CParameterPeer& p) {
        p.request(PARI::ZLT_SHOTMODE_IS_ENABLED, &off);
        p.request(PARI::ZLT_INSERT_SECURING_STITCHES, &off);
        p.notify(PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP, false);
    });
    EXPECT_EQ(parts(), "shot 0 0 needle down 1 securing 0");
    EXPECT_EQ(peer->take(), Lines{"shot mode off"});
}

// Follows the client through entering, leaving, leaving twice and entering again. The values sent
// after the first leave all differ from the current ones, so a client that still listened would
// change the text of parts().
TEST_F(ASLBusClient, LeavingTheModeUnpublishesTheShotModeAndStopsListeningUntilEnteredAgain)
{
    const PARI::CVariant on(true);
    // Entering the mode does not publish the shot mode by itself; publishShotMode() does, here
    // with the initial value, off. This gives the first leave a published value to take back.
    onClient([](CASLMsgBusClient& c) {
        c.enterStitchRegulatorMode(SYMI::CStepTokenPtr());
        c.publishShotMode();
    });
    EXPECT_EQ(peer->take(), Lines{"shot mode off"});

    // The value is taken back by a notification for the same parameter without a value, which the
    // peer logs differently from "off".
    onClient([](CASLMsgBusClient& c) { c.leaveMode(SYMI::CStepTokenPtr()); });
    EXPECT_EQ(peer->take(), Lines{"shot mode without value"});
    onPeer([&](CParameterPeer& p) {
        p.request(PARI::ZLT_SHOTMODE_IS_ENABLED, &on);
        p.request(PARI::ZLT_INSERT_SECURING_STITCHES, &on);
        p.notify(PARI::ZLT_NEEDLE_STOP_POSITION_IS_UP, true);
    });
    EXPECT_EQ(parts(), "shot 0 0 needle down 1 securing 0");
    EXPECT_EQ(peer->take(), Lines{});
    // A second leave, and a leave without a published shot mode, publish nothing.
    onClient([](CASLMsgBusClient& c) { c.leaveMode(SYMI::CStepTokenPtr()); });
    EXPECT_EQ(peer->take(), Lines{});

    // After the new entry the same request as before reaches both parts again, which shows that
    // leaving does not end the listening for good.
    onClient([](CASLMsgBusClient& c) { c.enterStitchRegulatorMode(SYMI::CStepTokenPtr()); });
    onPeer([&](CParameterPeer& p) { p.request(PARI::ZLT_SHOTMODE_IS_ENABLED, &on); });
    EXPECT_EQ(parts(), "shot 1 1 needle down 1 securing 0");
    onClient([](CASLMsgBusClient& c) { c.leaveMode(SYMI::CStepTokenPtr()); });
    // The one line comes from the request. This leave adds no "shot mode without value", unlike
    // the first one, which followed a call of publishShotMode().
    EXPECT_EQ(peer->take(), Lines{"shot mode on"});
}

// ---- the controller's termination ----

class CStep : public SYMI::IManagerCB
{
public:
    // The flags are atomic because the step ends on the "ASL" thread while the test reads them
    // from its own. Having one flag for each outcome lets the test check that the step ended well
    // and not merely that it ended.
    void onDone() override { done = true; }
    void onFatalError() override { failed = true; }
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

// The controller and its mode statechart on an "ASL" thread over the scripted foot, found as
// "uartZlt" in a registry of its own; no stored configuration and no bus.
class ASLController : public MSGITest::CMessagingFixture
{
public:
    // The registry and its entry for the foot have to be in place before resolveRelations(), which
    // looks the device up there. The mode statechart is created before the controller, which takes
    // a pointer to it.
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR::getInstance()->registerIOPoint(CASL::UART_POINT, &uart);
        thread = std::make_unique<MSGITest::CTestThread>("ASL", 9);
        thread->run([this] {
            mode = std::make_unique<CMode>(thread->get());
            controller = std::make_unique<CASL>(mode.get(), thread->get());
            // Without a bus the relations are not all there; the point is found all the same.
            EXPECT_FALSE(controller->resolveRelations());
            EXPECT_EQ(controller->getUartDevice(), &uart);
        });
    }
    // The controller is deleted before the mode statechart it points to, both on their own thread.
    // The registry is removed only when nothing is left that found its device through it.
    void TearDown() override
    {
        thread->run([this] {
            controller.reset();
            mode.reset();
        });
        thread.reset();
        IOPI::IIOPointMGR::deleteInstance();
        CMessagingFixture::TearDown();
    }
    // The device and the threads can keep each other busy: a reply wakes the controller, which may
    // write again. A round therefore waits for the device, then for the threads, and compares the
    // device's count before and after; an unchanged count means that the threads caused no new
    // traffic. The limit of 100 rounds keeps an endless exchange from hanging the test.
    void settle()
    {
        for (int round = 0; round < 100; ++round)
        {
            const uint64_t before = uart.waitIdle();
            OXF::waitAllIdle();
            if (uart.waitIdle() == before)
                return;
        }
    }
    // The name is read on the controller's thread, so it is not taken in the middle of a
    // transition.
    std::string state()
    {
        std::string name;
        thread->run([&] { name = controller->getCurrentStateName(); });
        return name;
    }

    asltest::CFakeUart uart;
    std::unique_ptr<MSGITest::CTestThread> thread;
    std::unique_ptr<CMode> mode;
    std::unique_ptr<CASL> controller;
};

// One starting point for the termination: whether the regulator mode is entered and whether the
// foot answers. The state is the one expected before the termination, not after it.
struct STerminationCase
{
    // Also becomes the last part of the test's name, so it may hold only characters that
    // GoogleTest accepts there and must differ between the cases.
    const char* name;
    bool regulatorMode;
    // The foot answers the mode query 'p' and then nothing more: the initialisation waits.
    bool footAnswers;
    const char* state;
};

// GoogleTest prints a parameter with this operator; without it a failure would show the raw bytes
// of the structure.
std::ostream& operator<<(std::ostream& out, const STerminationCase& c)
{
    return out << c.name;
}

class ASLControllerTermination : public ASLController,
                                 public ::testing::WithParamInterface<STerminationCase>
{
};

// Brings the controller to the state of the case, checks what was done on the link so far, then
// terminates it with a step that can be observed. Whatever the starting state, the step must end
// without an error, the link must be reset last and the regulator mode must be off.
TEST_P(ASLControllerTermination, DeactivatesTheLinkAndEndsTheStep)
{
    const STerminationCase& c = GetParam();
    // The reply is scripted before the controller is initialised, because the query goes out
    // during the initialisation. Without a script the query stays unanswered.
    if (c.footAnswers)
        uart.script({asltest::CFakeUart::reply("p")});
    thread->run([this] {
        mode->initialize(SYMI::CStepTokenPtr());
        controller->initialize(SYMI::CStepTokenPtr());
    });
    if (c.regulatorMode)
        thread->run([this] { controller->enterStitchRegulatorMode(SYMI::CStepTokenPtr()); });
    settle();
    // A fatal assertion, since ending from another state would not test what the case is named
    // after.
    ASSERT_EQ(state(), c.state);
    // The link was opened at 19200 baud (deactivated first), then the mode query reset it and
    // was written.
    const std::vector<std::string> opened = uart.line();
    // The size is checked fatally because the next lines index the first three entries.
    ASSERT_GE(opened.size(), 3u);
    EXPECT_EQ(opened[0], "reset");
    EXPECT_EQ(opened[1], "reset");
    EXPECT_EQ(opened[2], "write 4a");
    EXPECT_EQ(uart.baudRate(), 19200);

    // The token holds a pointer to this local object, so the step has to end within the test;
    // settle() gives it the time to do so.
    CStep step;
    thread->run(
        [&] { controller->prepareTerminate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&step))); });
    settle();
    EXPECT_TRUE(step.done.load());
    EXPECT_FALSE(step.failed.load());
    EXPECT_EQ(state(), "CASL_terminationPrepared");
    const std::vector<std::string> line = uart.line();
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back(), "reset") << "the link was deactivated last";
    // Starts as true, so the check below passes only if the controller really reported false.
    bool regulatorMode = true;
    thread->run([&] { regulatorMode = controller->isRegulatorModeActive(); });
    EXPECT_FALSE(regulatorMode);
    // In the regulator mode the parts end too, so nothing is written afterwards; outside it
    // they are left to the manager's terminate phase, which deletes them.
    if (c.regulatorMode)
    {
        // Moves the virtual time on by 1500 ms, so that a timer left running would get its chance
        // to write, and then compares the number of entries with that taken right after the
        // termination.
        OXF::stepMs(1500);
        settle();
        EXPECT_EQ(uart.line().size(), line.size());
    }
}

// All four combinations of the two flags. The state reached depends on the foot alone: without an
// answer it is "CASL_applicationIsNotStarted", with the "p" reply "CASL_gettingInfo", whether or
// not the regulator mode was entered.
INSTANTIATE_TEST_SUITE_P(
    States, ASLControllerTermination,
    ::testing::Values(
        STerminationCase{"NoFoot", false, false, "CASL_applicationIsNotStarted"},
        STerminationCase{"NoFootInTheRegulatorMode", true, false, "CASL_applicationIsNotStarted"},
        STerminationCase{"Initialising", false, true, "CASL_gettingInfo"},
        STerminationCase{"InitialisingInTheRegulatorMode", true, true, "CASL_gettingInfo"}),
    [](const ::testing::TestParamInfo<STerminationCase>& info) { return info.param.name; });

} // namespace ASLSubsystemTest
