// Moves of the main shaft to named windows on the machine's own expression file, on the virtual
// clock: the position controller wired to the window encoder manager, the drive and the
// minimum-time manager as the main shaft manager wires them, with the machine's configuration.
// The test plays the upper shaft security by sending its state.
#include "PFETestSupport.h"

#include "emulator/PFE/CPlatformEmulatorMGR.h"
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "io/IOPI/IMachinePosition.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "main_shaft/UMS/CDrive.h"
#include "main_shaft/UMS/CMinTimeManager.h"
#include "main_shaft/UMS/CPositionController.h"
#include "main_shaft/UMS/CSpeedSensorKR.h"
#include "main_shaft/UMS/CWindowEncoderManager.h"
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CPublicParamSetPacker.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/SYMI/CStepToken.h"
#include "serialisation/EXMI/CTAV_HwError.h"
#include "serialisation/SERI/CTextFileInput.h"
#include "serialisation/SERI/CTextFileOutput.h"
#include "serialisation/tests/EXMRecordingManager.h"
#include "serialisation/tests/EXMTestSupport.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <functional>
#include <mutex>
#include <utility>

namespace PFEMoveToWindowRoad
{

using namespace PFETest;

// Runs the main shaft's position controller against the emulated machine and compares its answers
// with expected text. The fixture builds, configures and starts the controller and its partners on
// the UMS thread, and only then lets messages flow. A test sends a request from the client thread,
// steps the virtual clock in ticks of 10 ms and reads answers, state and position; the helpers
// first let the threads finish their work, so a check never races the controller. Derived fixtures
// replace the exception manager or the configuration through virtual hooks. readFile returns false
// both when the file cannot be opened and when its content does not read.
bool readFile(SERI::IComplexType& object, const std::string& file)
{
    SERI::CTextFileInput input(file, "", 2, false);
    if (!input.isOk())
        return false;
    input.readComplexType(object);
    return input.isOk();
}

// Counts the fatal errors reported through the step tokens of the initialisation; SetUp expects
// none once the UMS thread is through.
class CStepResult : public SYMI::IManagerCB
{
public:
    void onDone() override {}
    void onFatalError() override { ++failed; }
    int failed = 0;
};

// The requester: sends moves and keeps the answers as "id state left reason".
class CClient : public UMSI::CMsgUMSResult::CMsgUMSResultReceiver
{
public:
    uint32_t move(const std::string& window, bool softStop, int32_t direction, uint32_t rotations,
                  uint32_t speed)
    {
        return m_sender.send(window, softStop, direction, rotations, speed);
    }
    // Answers arrive on the client thread while the test thread calls take(), hence the mutex.
    void receive(const UMSI::CMsgUMSResult& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Left is printed as a signed number, so a count below zero reads as -1 and not as
        // 4294967295.
        m_results.push_back(std::to_string(message.getId()) + " " +
                            std::to_string(message.getState()) + " " +
                            std::to_string(static_cast<int32_t>(message.getLeft())) + " " +
                            std::to_string(message.getReason()));
    }
    // Swapping empties the record, so the next call returns just the answers that came after this
    // one.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        out.swap(m_results);
        return out;
    }

private:
    UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender m_sender;
    std::mutex m_mutex;
    std::vector<std::string> m_results;
};

// Holds the whole chain from requester to simulated shaft. The parts know each other by raw
// pointers while the fixture owns them, so they are created, used and destroyed on the UMS thread,
// and TearDown decides the order in which they go.
class PFEMoveToWindowRoadTest : public CPlatformFixture
{
protected:
    void SetUp() override
    {
        CPlatformFixture::SetUp();
        // Comes before any part is built, so that whatever is thrown during the set-up finds a
        // manager.
        createExceptionManager();
        m_ums = std::make_unique<MSGITest::CTestThread>("UMS", 13);
        m_client = std::make_unique<MSGITest::CTestThread>("Client", 12);

        // The emulator's instance is created from these files, so they have to be in place first.
        writeMachineFiles();
        ASSERT_TRUE(PFE::CPlatformEmulatorMGR::createInstance())
            << PFE::CPlatformEmulatorMGR::getStartupError();

        m_ums->run([&] {
            // Create and wire as the main shaft manager does.
            m_manager = std::make_unique<UMS::CWindowEncoderManager>(m_ums->get());
            m_controller = std::make_unique<UMS::CPositionController>(m_ums->get());
            m_drive = std::make_unique<UMS::CDrive>(m_ums->get());
            m_minTime = std::make_unique<UMS::CMinTimeManager>(m_ums->get());
            m_sensor = std::make_unique<UMS::CSpeedSensorKR>(m_ums->get());
            // The links run both ways, controller to drive and drive to controller, so they can be
            // set only when all parts exist, and before resolveRelations() and initialisation.
            m_controller->setManager(m_manager.get());
            m_controller->setDrive(m_drive.get());
            m_controller->setMinTimeManager(m_minTime.get());
            m_drive->setPositionController(m_controller.get());
            m_minTime->setPositionController(m_controller.get());
            m_manager->setMinTimeCB(m_minTime.get());
            m_drive->resolveRelations();
            // The machine's configuration.
            ASSERT_TRUE(readFile(*m_manager, sourcePath("data/V/UMS_WindowEncoderManager1.xml")));
            ASSERT_TRUE(readFile(*m_controller, sourcePath(kControllerFile)));
            ASSERT_TRUE(readFile(*m_drive->getCalibration()->getPacker(),
                                 sourcePath("data/V/SRC_CALIBRATION_SPEED1.xml")));
            // Runs after the standard files are read and before anything is initialised, so a
            // derived fixture can overwrite settings and still have them take effect from the
            // start.
            configure();
            std::string error;
            ASSERT_TRUE(m_sensor->initialize(error)) << error;
            // The token reports to m_step, whose count is checked below on the test thread.
            m_drive->initialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&m_step)));
            ASSERT_TRUE(m_manager->initialize(error)) << error;
            m_controller->doInitialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(&m_step)));
            m_sensor->start();
            ASSERT_TRUE(m_drive->startBehavior());
            ASSERT_TRUE(m_controller->startBehavior());
            ASSERT_TRUE(m_minTime->startBehavior());
        });
        ASSERT_EQ(m_step.failed, 0);
        // The requester lives on the client thread, the one results() lets finish before it
        // collects the answers.
        m_client->run([&] { m_requester = std::make_unique<CClient>(); });

        MSGI::startMessaging();
        announce();
        // Without an active security the controller refuses to start a move, so each test begins
        // with it switched on.
        setSecurity(true);
        OXF::stepTicks(10);
    }

    void TearDown() override
    {
        // The requester goes first, then the parts on their own thread; the window encoder manager
        // goes last because the controller points to it.
        m_client->run([&] { m_requester.reset(); });
        m_ums->run([&] {
            m_controller.reset();
            m_drive.reset();
            m_minTime.reset();
            m_sensor.reset();
            m_manager.reset();
        });
        // The exception handlers end on the UMS thread: let it take their last events.
        OXF::waitAllIdle();
        // The threads end after the objects that lived on them, the emulator after the drive that
        // used it, and the exception manager after both.
        m_client.reset();
        m_ums.reset();
        dropSafetyCircuitClock();
        PFE::CPlatformEmulatorMGR::deleteInstance();
        m_listener.reset();
        deleteExceptionManager();
        CPlatformFixture::TearDown();
    }

    // A test's own settings on the UMS thread, after the configuration is read.
    virtual void configure() {}
    // A stand-in that notes what is thrown; the exception tests use the real manager.
    virtual void createExceptionManager() { m_exm = std::make_unique<EXMTest::CRecordingExm>(); }
    // Counterpart of createExceptionManager(); a fixture that overrides one has to override the
    // other.
    virtual void deleteExceptionManager() { m_exm.reset(); }

    // Plays the upper shaft security: its state, and its clock on the motor's safety circuit.
    void setSecurity(bool active)
    {
        // Two things are needed: the circuit, without which the motor does not turn, and the state
        // message, by which the controller decides whether it may start. The wait makes sure the
        // state has arrived before the next request.
        playSafetyCircuit(active);
        m_client->run([active] {
            USSI::CMsgUSSState::CMsgUSSStateSender sender;
            sender.send(active);
        });
        OXF::waitAllIdle();
    }

    // Changes an emulator item by its id, as a panel would; "ShaftHeld" at 1 keeps the simulated
    // shaft from turning.
    void setItem(const char* item, double value)
    {
        m_listener->run([&] {
            PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender sender;
            sender.send(item, value);
        });
        OXF::waitAllIdle();
    }

    // Sends the request and returns its id, which the answers repeat.
    uint32_t move(const std::string& window, bool softStop, int32_t direction, uint32_t rotations,
                  uint32_t speed)
    {
        uint32_t id = 0;
        m_client->run(
            [&] { id = m_requester->move(window, softStop, direction, rotations, speed); });
        OXF::waitAllIdle();
        // The empty job returns when the UMS thread has worked through what was queued before it,
        // so the request is handled by the time the id is returned. No clock time passes here.
        m_ums->run([] {});
        return id;
    }

    std::vector<std::string> results()
    {
        OXF::waitAllIdle();
        // Same idea as in move(): answers still queued for the client thread are delivered before
        // the record is taken.
        m_client->run([] {});
        return m_requester->take();
    }

    std::string state()
    {
        std::string name;
        // The state machine runs on the UMS thread, so its state is read there and not in the
        // middle of a transition.
        m_ums->run([&] { name = m_controller->getCurrentStateName(); });
        return name;
    }

    int position()
    {
        int p = -1;
        IOPI::IMachinePosition::castFrom(point("IO_MachinePosition"))->getPosition(p);
        return p;
    }

    // Builds the text exactly as CClient::receive does; the two have to change together.
    static std::string line(uint32_t id, int state, int left, int reason)
    {
        return std::to_string(id) + " " + std::to_string(state) + " " + std::to_string(left) + " " +
               std::to_string(reason);
    }

    // A member, so that the time-out fixture can start from the same file.
    const char* kControllerFile = "data/V/UMS_CPositionController1.xml";
    std::unique_ptr<EXMTest::CRecordingExm> m_exm;
    std::unique_ptr<MSGITest::CTestThread> m_ums;
    std::unique_ptr<MSGITest::CTestThread> m_client;
    std::unique_ptr<CClient> m_requester;
    CStepResult m_step;
    std::unique_ptr<UMS::CWindowEncoderManager> m_manager;
    std::unique_ptr<UMS::CPositionController> m_controller;
    std::unique_ptr<UMS::CDrive> m_drive;
    std::unique_ptr<UMS::CMinTimeManager> m_minTime;
    std::unique_ptr<UMS::CSpeedSensorKR> m_sensor;
};

// The encoder has 144 positions and this window lies across the zero point: 140 to 143 and 0 to 4.
// That is why the two halves are joined by "or"; 139 and 5 are outside.
bool inNeedleStopTop(int p)
{
    return p >= 140 || p <= 4;
}

TEST_F(PFEMoveToWindowRoadTest, AMoveFromOutsideStartsAndEndsInsideTheWindow)
{
    // The shaft starts at 0, inside the needle's stop window: first to the hammer window.
    const uint32_t away = move("UMS_ObserveHammer", false, 0, 0, 300);
    // 200 ticks are 2 s, ten turns at 300 rpm, ample for reaching any window once.
    OXF::stepTicks(200);
    // A completed move is answered twice: state 1 when it starts, state 0 when it has ended.
    EXPECT_EQ(results(), (std::vector<std::string>{line(away, 1, 0, 0), line(away, 0, 0, 0)}));
    ASSERT_FALSE(inNeedleStopTop(position())) << position();
    const uint32_t id = move("USC_NeedleStopTop", false, 0, 0, 300);
    OXF::stepTicks(300);
    // Ends at the first entry, or at the next one when the shaft entered too fast to stop in it.
    const std::vector<std::string> answers = results();
    // Checked with ASSERT because the lines below index the answers.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], line(id, 1, 0, 0));
    EXPECT_TRUE(answers[1] == line(id, 0, 0, 0) || answers[1] == line(id, 0, -1, 0)) << answers[1];
    EXPECT_TRUE(inNeedleStopTop(position())) << position();
    EXPECT_EQ(state(), "waitForCommand");
    // The last request to the upper shaft security was a release; it is an activation while a move
    // runs.
    EXPECT_FALSE(USSI::CMsgUSSSet::getLastActivate());

    // Direction 0 already inside: answered at once, nothing turns.
    const uint32_t again = move("USC_NeedleStopTop", false, 0, 0, 300);
    // One answer with state 0 and no start answer before it, and the clock has not moved since the
    // request.
    EXPECT_EQ(results(), std::vector<std::string>{line(again, 0, 0, 0)});
}

TEST_F(PFEMoveToWindowRoadTest, StopRequestsAndRefusedStartsAreAnsweredAtOnce)
{
    struct SCase
    {
        const char* window;
        bool softStop;
        bool security;
        int state;
        int reason;
    };
    // A soft stop still succeeds with state 0 but gives reason 5, the same number that a refused
    // start gives with state -1, so a reason has to be read together with its state.
    const SCase cases[] = {
        {"STOP", false, true, 0, 0},
        {"STOP", true, true, 0, 5},
        {"UMS_ObserveHammer", false, false, -1, 5}, // the security is not active
        {"NoSuchWindow", false, true, -1, 4},       // a name the table lacks
    };
    for (const SCase& c : cases)
    {
        // Set anew for every case, because the third switches the security off and the fourth must
        // fail on the window's name alone.
        setSecurity(c.security);
        const uint32_t id = move(c.window, c.softStop, 0, 0, 300);
        EXPECT_EQ(results(), std::vector<std::string>{line(id, c.state, 0, c.reason)}) << c.window;
        EXPECT_EQ(state(), "waitForCommand");
    }
}

TEST_F(PFEMoveToWindowRoadTest, ARunWithoutWindowGoesOnUntilANewRequestReplacesIt)
{
    // An empty window name means a run without a target. Its remaining count is 2147483647, the
    // largest int32, and stays there: after 3 s, about 15 turns at 300 rpm, there is still just
    // the start answer.
    const uint32_t run = move("", false, 1, 1, 300);
    OXF::stepTicks(300);
    EXPECT_EQ(results(), std::vector<std::string>{line(run, 1, 2147483647, 0)});
    EXPECT_EQ(state(), "waitForWindowReached");
    EXPECT_TRUE(USSI::CMsgUSSSet::getLastActivate());

    const uint32_t stop = move("STOP", false, 0, 0, 0);
    // The replaced run is answered first, with state -1 and reason 3, and then the stop request
    // itself.
    EXPECT_EQ(results(),
              (std::vector<std::string>{line(run, -1, 2147483647, 3), line(stop, 0, 0, 0)}));
    EXPECT_EQ(state(), "waitForCommand");
    OXF::stepTicks(50);
    int speed = -1;
    m_ums->run([&] { speed = static_cast<int>(m_drive->getSpeed()); });
    EXPECT_EQ(speed, 0);
    EXPECT_FALSE(USSI::CMsgUSSSet::getLastActivate());
}

TEST_F(PFEMoveToWindowRoadTest, ThreeRotationsFromInsideCountTwoExitsAndEndOnTheNextEntry)
{
    ASSERT_TRUE(inNeedleStopTop(position()));
    // Three rotations are asked for, and the start answer already carries 2 left.
    const uint32_t id = move("USC_NeedleStopTop", false, 1, 3, 300);
    // A turn takes 200 ms at 300 rpm: the exit at once and the one a turn later count down, the
    // entry after that, some 390 ms after the start, ends the move.
    OXF::stepTicks(30);
    // At 300 ms the shaft is between the second exit, near 200 ms, and the entry near 390 ms that
    // ends the move; by 1000 ms it is done.
    EXPECT_EQ(state(), "waitForWindowReached");
    OXF::stepTicks(70);
    EXPECT_EQ(results(), (std::vector<std::string>{line(id, 1, 2, 0), line(id, 0, 0, 0)}));
    EXPECT_TRUE(inNeedleStopTop(position())) << position();
}

TEST_F(PFEMoveToWindowRoadTest, WindowLimitsCapTheSpeedButNeverAboveTheMachinesSpeedLimit)
{
    const uint32_t run = move("", false, 1, 1, 300);
    OXF::stepTicks(50);
    EXPECT_EQ(results(), std::vector<std::string>{line(run, 1, 2147483647, 0)});
    unsigned long speed = 0;
    long limit = 0;
    m_ums->run([&] {
        // The window's limit acts on the running drive at once: 300 comes down to 120 without a
        // new request.
        m_controller->setMaxSpeedFromWindowControl(120, false);
        speed = m_drive->getSpeed();
        limit = m_controller->getWindowControlLimit();
    });
    EXPECT_EQ(speed, 120u);
    EXPECT_EQ(limit, 120);
    // A window limit above the machine's speed limit is held at that limit.
    m_ums->run([] {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_SPEED_LIMIT, new PARI::CVariant(int32_t{200}))));
    });
    OXF::waitAllIdle();
    m_ums->run([&] {
        // Of the requested 300, the window's 1000 and the machine's 200, the smallest wins; the
        // reported window limit is cut to 200 as well.
        m_controller->setMaxSpeedFromWindowControl(1000, true);
        speed = m_drive->getSpeed();
        limit = m_controller->getWindowControlLimit();
    });
    EXPECT_EQ(speed, 200u);
    EXPECT_EQ(limit, 200);
    // Raises the machine's limit again before the run is stopped.
    m_ums->run([] {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::TAV_SPEED_LIMIT, new PARI::CVariant(int32_t{1200}))));
    });
    move("STOP", false, 0, 0, 0);
}

TEST_F(PFEMoveToWindowRoadTest, ALockedStartRefusesTheMoveUntilReleased)
{
    std::unique_ptr<UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender> lock;
    m_client->run([&] {
        lock = std::make_unique<UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender>();
        // One sender sets the lock and later releases it. It is created and destroyed on the
        // client thread.
        lock->send(true);
    });
    OXF::waitAllIdle();
    const uint32_t refused = move("UMS_ObserveHammer", false, 0, 0, 300);
    // Reason 4 is also what an unknown window gets; here the name is valid, so the lock is the
    // cause.
    EXPECT_EQ(results(), std::vector<std::string>{line(refused, -1, 0, 4)});
    EXPECT_FALSE(USSI::CMsgUSSSet::getLastActivate());
    m_client->run([&] { lock->send(false); });
    OXF::waitAllIdle();
    const uint32_t id = move("UMS_ObserveHammer", false, 0, 0, 300);
    OXF::stepTicks(200);
    EXPECT_EQ(results(), (std::vector<std::string>{line(id, 1, 0, 0), line(id, 0, 0, 0)}));
    m_client->run([&] { lock.reset(); });
}

TEST_F(PFEMoveToWindowRoadTest, AFatalErrorStopsARunningMove)
{
    // Direction -1 runs the shaft backwards; the start answer looks the same as for a forward run.
    const uint32_t id = move("", false, -1, 1, 300);
    OXF::stepTicks(50);
    EXPECT_EQ(results(), std::vector<std::string>{line(id, 1, 2147483647, 0)});
    // Called directly on the UMS thread, as if the controller had been told of a fatal error
    // there.
    m_ums->run([&] { m_controller->onFatalError(); });
    EXPECT_EQ(results(), std::vector<std::string>{line(id, -1, 2147483647, 6)});
    EXPECT_EQ(state(), "waitForCommand");
    EXPECT_FALSE(USSI::CMsgUSSSet::getLastActivate());
    // No tick passes between the stop and this reading, so the later comparison requires that the
    // shaft does not coast by even one position.
    const int stoppedAt = position();
    OXF::stepTicks(50);
    EXPECT_EQ(position(), stoppedAt);
}

// A locking party: sends the start lock and keeps the answers as "id state".
class CLocker : public UMSI::CMsgUMSDisableStartResult::CMsgUMSDisableStartResultReceiver
{
public:
    uint32_t lock(bool set) { return m_sender.send(set); }
    void receive(const UMSI::CMsgUMSDisableStartResult& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers.push_back(std::to_string(message.getId()) + " " +
                            std::to_string(message.getState()));
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_answers, {});
    }

private:
    UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender m_sender;
    std::mutex m_mutex;
    std::vector<std::string> m_answers;
};

TEST_F(PFEMoveToWindowRoadTest, ALockAnswersWhetherAMoveRunsAndTheRunningMoveGoesToItsEnd)
{
    std::unique_ptr<CLocker> locker;
    m_client->run([&] { locker = std::make_unique<CLocker>(); });
    // Returns once the controller has handled the lock, so the following request is sure to meet
    // it.
    const auto lock = [&](bool set) {
        uint32_t id = 0;
        m_client->run([&] { id = locker->lock(set); });
        OXF::waitAllIdle();
        return id;
    };
    const auto answers = [&] {
        OXF::waitAllIdle();
        std::vector<std::string> out;
        m_client->run([&] { out = locker->take(); });
        return out;
    };

    // Idle: State 0, and the next move is refused.
    const uint32_t idleLock = lock(true);
    EXPECT_EQ(answers(), std::vector<std::string>{std::to_string(idleLock) + " 0"});
    const uint32_t refused = move("UMS_ObserveHammer", false, 0, 0, 300);
    EXPECT_EQ(results(), std::vector<std::string>{line(refused, -1, 0, 4)});
    // Cleared again because the next part needs a move that starts.
    lock(false);
    EXPECT_TRUE(answers().empty()) << "a release is not answered";

    // During a move: State 1; the move is not stopped and ends in its window.
    const uint32_t id = move("UMS_ObserveHammer", false, 0, 0, 300);
    // 20 ms are enough to be under way and too short to reach the hammer window.
    OXF::stepTicks(2);
    EXPECT_EQ(state(), "waitForWindowReached");
    const uint32_t movingLock = lock(true);
    EXPECT_EQ(answers(), std::vector<std::string>{std::to_string(movingLock) + " 1"});
    OXF::stepTicks(200);
    EXPECT_EQ(results(), (std::vector<std::string>{line(id, 1, 0, 0), line(id, 0, 0, 0)}));
    // The lock set during the move is still in force: it spared that move but stops the next one,
    // with reason 4.
    const uint32_t after = move("USC_NeedleStopTop", false, 0, 0, 300);
    EXPECT_EQ(results(), std::vector<std::string>{line(after, -1, 0, 4)});
    m_client->run([&] { locker.reset(); });
}

TEST_F(PFEMoveToWindowRoadTest, TheConditionSetUmsUnfulfilledRefusesTheMoveAsNoPositionChange)
{
    m_client->run([] {
        // The test plays the condition control and reports the set named "UMS" as not fulfilled.
        CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender sender;
        sender.send(std::string("UMS"), false);
    });
    OXF::waitAllIdle();
    const uint32_t id = move("UMS_ObserveHammer", false, 0, 0, 300);
    // Reason 6, unlike the 4 of a locked start; this refusal also raises an exception, which is
    // checked below.
    EXPECT_EQ(results(), std::vector<std::string>{line(id, -1, 0, 6)});
    EXPECT_EQ(state(), "waitForCommand");
    const std::vector<std::string> thrown = m_exm->thrown();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_NE(thrown[0].find("No Position Change"), std::string::npos) << thrown[0];
    EXPECT_FALSE(USSI::CMsgUSSSet::getLastActivate());
}

TEST_F(PFEMoveToWindowRoadTest, AHeldShaftRaisesNoPositionChangeAfterTheWaitAndTheBlockingTime)
{
    setItem("ShaftHeld", 1);
    // The controller's own time-out, five times the configured 2000 ms, is 10 s and cannot end
    // this move first; the test looks at 5.9 s and at 6.1 s, on either side of 1000 + 5000 ms.
    const uint32_t id = move("UMS_ObserveHammer", false, 1, 0, 300);
    // The first sample after 1000 ms finds the shaft standing; 5000 ms later it still stands.
    OXF::stepTicks(590);
    EXPECT_EQ(results(), std::vector<std::string>{line(id, 1, -1, 0)});
    EXPECT_TRUE(m_exm->thrown().empty());
    OXF::stepTicks(20);
    const std::vector<std::string> thrown = m_exm->thrown();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_NE(thrown[0].find("No Position Change"), std::string::npos) << thrown[0];
    move("STOP", false, 0, 0, 0);
    // The shaft is let go after the stop request, so it does not start turning for the old move.
    setItem("ShaftHeld", 0);
}

// The exception manager of the machine hands the errors to the position controller's handler.
class PFEMoveExceptionTest : public PFEMoveToWindowRoadTest
{
protected:
    // SetUp calls this hook before the UMS parts exist. The trace controller is installed before
    // the manager is built, and the manager is made the global instance before its create, resolve
    // and initialise steps run in that order.
    void createExceptionManager() override
    {
        TCSI::ITraceController::setInstance(&m_traceController);
        m_realExm = new EXM::CExmMGR();
        SYMI::registerThreadOwner(m_realExm);
        EXMI::IExmMGR::setInstance(m_realExm);
        m_realExm->doCreateSubSystem();
        m_realExm->doResolveRelations();
        m_realExm->doInitialize(SYMI::CStepTokenPtr());
    }
    void deleteExceptionManager() override
    {
        // Events are drained before termination and again after it, so none is left for the
        // manager when it is deleted; the trace controller is withdrawn last.
        OXF::waitAllIdle();
        m_realExm->doTerminate();
        OXF::waitAllIdle();
        delete m_realExm;
        TCSI::ITraceController::setInstance(nullptr);
    }

    // Throws from the client thread, so the error reaches the controller through the manager and
    // not by a direct call. After the two waits the handler on the UMS thread has run.
    void raise(EXMI::IException* exception)
    {
        m_client->run([&] { EXMI::IExmMGR::getInstance()->throwException(exception); });
        OXF::waitAllIdle();
        m_ums->run([] {});
    }

    unsigned long driveSpeed()
    {
        unsigned long speed = 0;
        m_ums->run([&] { speed = m_drive->getSpeed(); });
        return speed;
    }

    EXMTest::CDrainCounter m_traceController;
    EXM::CExmMGR* m_realExm = nullptr;
};

// Carries the id TAV_CurrentOverload and names its handler through the dispatch macro, so the
// manager can deliver it to the controller as it does the other errors.
class CCurrentOverload : public EXMI::IException
{
public:
    CCurrentOverload() : IException(EXMI::TAV_CurrentOverload, "overload", EXMI::eSeverityError) {}
    EXMI_EXCEPTION_DISPATCH(handleTAV_CurrentOverload)
};

TEST_F(PFEMoveExceptionTest, AnErrorDuringAMoveEndsItAtTheNeedleTopAtExceptionSpeed)
{
    const uint32_t id = move("", false, 1, 1, 300);
    OXF::stepTicks(50);
    ASSERT_EQ(results(), std::vector<std::string>{line(id, 1, 2147483647, 0)});
    // A precondition: inside the stop window the same error would end the move at once, and the
    // state "exception" would not be seen.
    ASSERT_FALSE(inNeedleStopTop(position())) << position();
    raise(new EXMI::CTAV_HwError("motor", EXMI::eSeverityError));
    EXPECT_EQ(state(), "exception");
    // 100 is the exception speed from the configuration, replacing the 300 of the run.
    EXPECT_EQ(driveSpeed(), 100u);
    // The move is answered only when the needle's stop window is reached. A turn at 100 rpm takes
    // 600 ms, so the 1500 ms below cover it.
    EXPECT_TRUE(results().empty());
    OXF::stepTicks(150);
    EXPECT_EQ(results(), std::vector<std::string>{line(id, -1, 2147483647, 6)});
    EXPECT_EQ(state(), "waitForCommand");
    EXPECT_TRUE(inNeedleStopTop(position())) << position();
    EXPECT_FALSE(USSI::CMsgUSSSet::getLastActivate());
}

TEST_F(PFEMoveExceptionTest, ABlockedDriveOrACurrentOverloadStopsTheMoveAtOnce)
{
    // Factories, because every round hands a new exception object to the manager.
    const std::function<EXMI::IException*()> errors[] = {
        [] { return new EXMI::CTAV_MainDriveBlocked("blocked"); },
        [] { return new CCurrentOverload(); },
    };
    for (const auto& make : errors)
    {
        const uint32_t id = move("", false, 1, 1, 300);
        OXF::stepTicks(50);
        ASSERT_EQ(results(), std::vector<std::string>{line(id, 1, 2147483647, 0)});
        raise(make());
        // No clock step lies between the error and this answer: these two errors do not drive on
        // to the needle's stop window.
        EXPECT_EQ(results(), std::vector<std::string>{line(id, -1, 2147483647, 6)});
        EXPECT_EQ(state(), "waitForCommand");
        EXPECT_EQ(driveSpeed(), 0u);
        OXF::stepTicks(100);
    }
}

TEST_F(PFEMoveExceptionTest, AnErrorWhileTheShaftStandsInTheStopWindowStopsAtOnce)
{
    // The shaft held at 0, inside the needle's stop window, while a move runs.
    setItem("ShaftHeld", 1);
    ASSERT_TRUE(inNeedleStopTop(position()));
    const uint32_t id = move("", false, 1, 1, 300);
    OXF::stepTicks(10);
    ASSERT_EQ(results(), std::vector<std::string>{line(id, 1, 2147483647, 0)});
    raise(new EXMI::CTAV_HwError("motor", EXMI::eSeverityError));
    // The error is the same CTAV_HwError that elsewhere drives on at exception speed; the position
    // alone makes it an immediate stop.
    EXPECT_EQ(results(), std::vector<std::string>{line(id, -1, 2147483647, 6)});
    EXPECT_EQ(state(), "waitForCommand");
    setItem("ShaftHeld", 0);
}

class PFEMoveTimeOutTest : public PFEMoveToWindowRoadTest
{
protected:
    // A short time-out: 200 ms configured, 1000 ms effective.
    void configure() override
    {
        std::string text = sourceText(kControllerFile);
        // The trailing space ties the match to the whole number. If the text were absent, find
        // would return npos and replace would throw, so a changed file cannot pass unnoticed.
        const std::string from = "<TimeoutMs>2000 ";
        text.replace(text.find(from), from.size(), "<TimeoutMs>200 ");
        m_folder->write("controller.xml", text);
        // The second read replaces the time-out the base fixture has just loaded.
        ASSERT_TRUE(readFile(*m_controller, m_folder->root + "/controller.xml"));
    }
};

TEST_F(PFEMoveTimeOutTest, AMoveWhoseWindowNeverComesStopsAtFiveTimesTheTimeOut)
{
    EXPECT_EQ(m_controller->getTimeoutMs(), 200u);
    setItem("ShaftHeld", 1);
    const uint32_t id = move("UMS_ObserveHammer", false, 1, 0, 300);
    // Five times 200 ms is 1000 ms, or 100 ticks: at 90 the move still runs, at 110 it has been
    // given up with state -1 and reason 6.
    OXF::stepTicks(90);
    EXPECT_EQ(results(), std::vector<std::string>{line(id, 1, -1, 0)});
    OXF::stepTicks(20);
    EXPECT_EQ(results(), std::vector<std::string>{line(id, -1, -1, 6)});
    EXPECT_EQ(state(), "waitForCommand");
    setItem("ShaftHeld", 0);
}

TEST_F(PFEMoveToWindowRoadTest, TheConfigurationKeepsItsTimeOutWhenWrittenAndRead)
{
    EXPECT_EQ(m_controller->getTimeoutMs(), 2000u);
    EXPECT_EQ(m_controller->getExceptionSpeed(), 100u);
    // One entry for each of the encoder's 144 positions.
    EXPECT_EQ(m_controller->getSpeedDistanceManager().getTable().size(), 144u);
    EXPECT_EQ(m_controller->getSpeedDistanceManager().maxSpeedForDistance(9), 300u);
    // A distance of 9 allows 300, while 144 yields 2147483647, the largest int32, which in
    // practice limits nothing.
    EXPECT_EQ(m_controller->getSpeedDistanceManager().maxSpeedForDistance(144), 2147483647u);
    const std::string file = m_folder->root + "/written.xml";
    m_ums->run([&] {
        {
            // The block destroys the output object before the file is read back, so nothing is
            // left unwritten in it.
            SERI::CTextFileOutput out(file, 2);
            out.writeComplexType(*m_controller);
        }
        // A bare controller, neither wired nor started, so its values can come only from the file.
        UMS::CPositionController copy(m_ums->get());
        ASSERT_TRUE(readFile(copy, file));
        EXPECT_EQ(copy.getTimeoutMs(), 2000u);
        EXPECT_EQ(copy.getSpeedDistanceManager().getTable(),
                  m_controller->getSpeedDistanceManager().getTable());
    });
}

} // namespace PFEMoveToWindowRoad
