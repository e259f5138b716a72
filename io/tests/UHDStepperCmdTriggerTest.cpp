// The position-window trigger against synthetic main-shaft messages (window times capped and
// kept, the drive's positioning state, minimum window times, a deferred window change, the
// signal output), and whole moves: a runner, the move executor and a stepper that records the
// ramp into the single-step recorder and reports the end from its own thread, fired by a
// window message; and a runner deleted while its move runs.
#include "IOPIFakePoints.h"
#include "IOPIRampTestSupport.h"
#include "cmake/TestSourceRoot.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/CStepperRampSingleStep.h"
#include "io/IOPI/CStepperRampStrategyRoot.h"
#include "io/UHD/CStepperCmdExecutorMove.h"
#include "io/UHD/CStepperCmdMove.h"
#include "io/UHD/CStepperCmdRunner.h"
#include "io/UHD/CStepperCmdTriggerUMSRestricted.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMinWindowTime.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace
{

using MSGITest::CTestThread;
using UMSI::CMsgUMSPositionWindowReached;

// Collects event texts as one string joined by ", ". Lines are added on the handler's and the
// shaft's threads and taken on the test's own, hence the lock. Tests compare the whole string, so
// order and unexpected events count as well.
class CLines
{
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += (m_text.empty() ? "" : ", ") + line;
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Read and emptied under one lock, so a line shows up in just one take. A line left
        // untaken appears in the next expectation.
        return std::exchange(m_text, {});
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

// Logs each minimum window time sent, such as "min NeedleUp=10000", which makes the trigger's
// otherwise silent requests visible to a test.
class CMinTimeWatcher
    : public UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver
{
public:
    explicit CMinTimeWatcher(CLines& lines) : m_lines(lines) {}
    void receive(const UMSI::CMsgUMSPositionSetMinWindowTime& message) override
    {
        m_lines.add("min " + message.getWindowName() + "=" +
                    std::to_string(message.getMinTimeUs()));
    }

private:
    CLines& m_lines;
};

// A command of a given duration and the notify that the trigger calls.
class CTimedCmd : public UHD::IStepperCmd
{
public:
    CTimedCmd(int32_t duration, CLines& lines)
        : IStepperCmd(nullptr, nullptr), m_duration(duration), m_lines(lines)
    {
    }
    void triggered() override { m_lines.add("triggered"); }
    bool mergeWith(IStepperCmd*) override { return false; }
    int32_t getTargetPosition() override { return 0; }
    // The trigger derives its minimum window time from this value: 0 asks for none, while 30000
    // over a base of 10000 raises the request to 30000.
    int32_t getMotionDuration() override { return m_duration; }
    int32_t getDistance() override { return 0; }
    IOPI::IStepperRampStrategyPtr getRampStrategy() override { return {}; }

private:
    int32_t m_duration;
    CLines& m_lines;
};

// Runs the trigger, runner and executor on a "Needle" thread and the message senders on a "UMS"
// thread, so window and drive messages cross threads as they arrive. The helpers wait until all
// threads are idle, which lets a test check results straight after a call.
class UHDStepperCmdTriggerTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        {
            // The factory's probe goes into a folder of the test's own, not the build's data
            // folder; drive V: names the files read.
            WinTestFolder scratch;
            FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        }
        handler = std::make_unique<CTestThread>("Needle", 12);
        shaft = std::make_unique<CTestThread>("UMS", 13);
        // The senders and the watcher are made on the shaft's thread and deleted there again in
        // TearDown.
        shaft->run([this] {
            encoder = std::make_unique<
                CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender>();
            drive = std::make_unique<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender>();
            watcher = std::make_unique<CMinTimeWatcher>(lines);
        });
    }
    void TearDown() override
    {
        // Has to come before the shaft block below, which deletes the sender that driveState uses.
        driveState(0);
        handler->run([this] {
            // The runner goes first: deleting it deletes its current move, and that move was given
            // plain pointers to the trigger and the executor. In tests that made no runner or
            // executor the resets do nothing.
            runner.reset();
            trigger.reset();
            executor.reset();
        });
        shaft->run([this] {
            encoder.reset();
            drive.reset();
            watcher.reset();
        });
        // The threads go only after the objects that were made and deleted on them.
        handler.reset();
        shaft.reset();
        CMessagingFixture::TearDown();
        FSAI::IAbstractFactory::deleteInstance();
    }

    void makeTrigger(const std::string& window)
    {
        handler->run(
            [&] { trigger = std::make_unique<UHD::CStepperCmdTriggerUMSRestricted>(window); });
        OXF::waitAllIdle();
    }
    void window(const std::string& name, bool in, int32_t timeUs)
    {
        shaft->run([&] {
            // The message is sent with a pointer to the name, so the names are kept until the
            // process ends. Each string has its own allocation, so its address holds when the
            // vector grows.
            static std::vector<std::unique_ptr<std::string>> names;
            names.push_back(std::make_unique<std::string>(name));
            encoder->send(names.back().get(), in, 1, timeUs, nullptr, nullptr);
        });
        OXF::waitAllIdle();
    }
    // The tests use 1 for a drive that is positioning and 0 for one that is not.
    void driveState(int32_t state)
    {
        shaft->run([&] { drive->send(state); });
        OXF::waitAllIdle();
    }
    // Runs on the handler's thread, settles, and answers what happened.
    std::string on(const std::function<void()>& action)
    {
        // The answer covers everything logged since the last take, not just what this action
        // caused. An empty action therefore serves to collect what earlier messages set off.
        handler->run(action);
        OXF::waitAllIdle();
        return lines.take();
    }

    CLines lines;
    std::unique_ptr<CTestThread> handler;
    std::unique_ptr<CTestThread> shaft;
    std::unique_ptr<CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender> encoder;
    std::unique_ptr<UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender> drive;
    std::unique_ptr<CMinTimeWatcher> watcher;
    std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> trigger;
    std::unique_ptr<UHD::CStepperCmdRunner> runner;
    std::unique_ptr<UHD::CStepperCmdExecutorMove> executor;
};

TEST_F(UHDStepperCmdTriggerTest, WindowTimesAreCappedAndANegativeTimeKeepsTheLastOne)
{
    makeTrigger("NeedleUp");
    // 250000 is above the cap, so 200000 is stored. The -1 sent next leaves that value alone but
    // still closes the window.
    window("NeedleUp", true, 250000);
    EXPECT_EQ(trigger->getWindowValue(), 200000);
    EXPECT_TRUE(trigger->isInWindow());
    window("NeedleUp", false, -1);
    EXPECT_EQ(trigger->getWindowValue(), 200000) << "a negative time is no time";
    EXPECT_FALSE(trigger->isInWindow()) << "but the flag follows";
    // Sent as open on purpose: if the trigger did not filter by name, both the flag and the value
    // would change.
    window("Other", true, 1000);
    EXPECT_EQ(trigger->getWindowValue(), 200000);
    EXPECT_FALSE(trigger->isInWindow());
}

// While the drive positions (it does while the shaft turns), a window open since an earlier
// tick fires nothing: only the command armed in the tick the window opened counts as armed
// before the opening.
TEST_F(UHDStepperCmdTriggerTest, ArmingFiresInAnOpenWindowUnlessTheDriveIsPositioning)
{
    makeTrigger("NeedleUp");
    CTimedCmd command(0, lines);
    window("NeedleUp", true, 40000);
    EXPECT_EQ(on([&] { trigger->arm(&command, &command); }), "triggered")
        << "fired inside arm, and no minimum time for a command without duration";
    EXPECT_TRUE(trigger->hasFired());
    EXPECT_EQ(on([&] { trigger->commandFinished(&command); }), "");

    driveState(1);
    // Closing and reopening gives the window a fresh opening in the current tick, which is what
    // lets the arm below fire although the drive is positioning.
    window("NeedleUp", false, 40000);
    window("NeedleUp", true, 40000);
    EXPECT_EQ(on([&] { trigger->arm(&command, &command); }), "triggered")
        << "armed in the tick its window opened";
    EXPECT_EQ(on([&] { trigger->commandFinished(&command); }), "");
    // One tick later the same window is still open, but its opening now lies in an earlier tick,
    // so the arm that follows has to wait.
    OXF::stepTicks(1);
    EXPECT_EQ(on([&] { trigger->arm(&command, &command); }), "") << "the drive is positioning";
    driveState(0);
    // The end of positioning does not fire the waiting command by itself. It stays armed through
    // the closing below and fires with the next opening.
    EXPECT_EQ(on([] {}), "");
    window("NeedleUp", false, 40000);
    EXPECT_EQ(lines.take(), "");
    window("NeedleUp", true, 40000);
    EXPECT_EQ(lines.take(), "triggered");
}

TEST_F(UHDStepperCmdTriggerTest, TheArmedMoveRaisesTheMinimumWindowTimeUntilItIsReset)
{
    // No window is opened in this test, so arming never fires and the log holds minimum times
    // alone.
    makeTrigger("NeedleUp");
    EXPECT_EQ(on([&] { trigger->setMinWindowTime(10000); }), "min NeedleUp=10000");
    EXPECT_EQ(on([&] { trigger->setMinWindowTime(10000); }), "") << "unchanged: nothing sent";
    CTimedCmd slow(30000, lines);
    // The larger of base and motion duration is requested: 30000 against 10000 gives 30000, and
    // reset falls back to 10000. With 5000 the base still wins, so neither arm nor reset has a
    // change to send.
    EXPECT_EQ(on([&] { trigger->arm(&slow, &slow); }), "min NeedleUp=30000");
    EXPECT_EQ(on([&] { trigger->reset(); }), "min NeedleUp=10000");
    CTimedCmd quick(5000, lines);
    EXPECT_EQ(on([&] { trigger->arm(&quick, &quick); }), "") << "below the base";
    EXPECT_EQ(on([&] { trigger->reset(); }), "");
}

TEST_F(UHDStepperCmdTriggerTest, AWindowChangeWaitsForTheArmedCommandAndKeepsTheNewWindowsState)
{
    makeTrigger("NeedleUp");
    IOPITest::CFakeDigitalOutput signal;
    CTimedCmd command(0, lines);
    handler->run([&] { trigger->setSignalOutput(&signal); });
    // The window is closed first, so that the command stays armed while the name change is
    // requested.
    window("NeedleUp", false, 30000);
    EXPECT_EQ(on([&] { trigger->arm(&command, &command); }), "");
    EXPECT_EQ(on([&] { trigger->setWindowName("FeedDown"); }), "");
    // The trigger already listens to the new window while the old one is in force. This state is
    // held back and must be there after the switch, without a second message.
    window("FeedDown", true, 12000);
    EXPECT_EQ(trigger->getWindowName(), "NeedleUp") << "deferred while armed";
    EXPECT_EQ(trigger->getWindowValue(), 30000);
    window("NeedleUp", true, 30000);
    EXPECT_EQ(lines.take(), "triggered");
    EXPECT_EQ(signal.value.load(), 1u);
    // Finishing the command clears the signal and carries out the deferred change, taking over the
    // open flag and the 12000 received earlier.
    EXPECT_EQ(on([&] { trigger->commandFinished(&command); }), "");
    EXPECT_EQ(signal.value.load(), 0u);
    // One write of 1 at the firing and one of 0 at the finish; setting the output, arming and the
    // window messages write nothing.
    EXPECT_EQ(signal.writes.load(), 2);
    EXPECT_EQ(trigger->getWindowName(), "FeedDown");
    EXPECT_TRUE(trigger->isInWindow());
    EXPECT_EQ(trigger->getWindowValue(), 12000);
    // After the switch the trigger must no longer be registered for the old window, or its
    // messages would still reach it.
    EXPECT_EQ(
        CMsgUMSPositionWindowReached::CWindowManager::getInstance().getReceiverCount("NeedleUp"),
        0);

    // Idle: the change happens with the first message of the new window.
    EXPECT_EQ(on([&] { trigger->setWindowName("Top"); }), "");
    window("Top", true, 7000);
    EXPECT_EQ(trigger->getWindowName(), "Top");
    EXPECT_EQ(trigger->getWindowValue(), 7000);
}

TEST_F(UHDStepperCmdTriggerTest, AChangeBackToTheCurrentWindowDropsTheDeferredOne)
{
    makeTrigger("NeedleUp");
    CTimedCmd command(0, lines);
    window("NeedleUp", false, 30000);
    EXPECT_EQ(on([&] { trigger->arm(&command, &command); }), "");
    EXPECT_EQ(on([&] { trigger->setWindowName("FeedDown"); }), "");
    // The request for "FeedDown" is held as pending because the command is armed. Naming the
    // current window again empties it.
    EXPECT_EQ(trigger->getPendingWindowName(), "FeedDown");
    EXPECT_EQ(on([&] { trigger->setWindowName("NeedleUp"); }), "");
    EXPECT_EQ(trigger->getPendingWindowName(), "");
    // Dropping the pending change also gives up the receiver that was registered for it.
    EXPECT_EQ(
        CMsgUMSPositionWindowReached::CWindowManager::getInstance().getReceiverCount("FeedDown"),
        0);
    window("NeedleUp", true, 30000);
    EXPECT_EQ(lines.take(), "triggered");
    EXPECT_EQ(on([&] { trigger->commandFinished(&command); }), "");
    EXPECT_EQ(trigger->getWindowName(), "NeedleUp") << "the dropped change does not come back";
}

// A stepper that records each motion into the single-step recorder and plays it on a thread of
// its own, reporting the end from there. With holdEnd the end waits for the test.
class CThreadedStepper : public IOPITest::CFakeStepper
{
public:
    explicit CThreadedStepper(CTestThread& thread) : m_thread(thread) {}
    bool doPrepareMotion(int32_t steps, int32_t timeUs) override
    {
        return recorder.prepare(strategy, steps, timeUs);
    }
    bool doExecuteMotion(IOPI::IInterruptCB* done) override
    {
        // Only posts the work and returns, so the caller is not held up while the steps are
        // played.
        m_thread.post([this, done] {
            int position = 0;
            int32_t current = 0;
            uint32_t duration = 0;
            // Draining the recorder counts every recorded step, so a full 40-step move leaves
            // played at 40.
            while (recorder.nextStep(position, current, duration))
                ++played;
            if (holdEnd)
                held = done;
            else
                done->onInterrupt();
        });
        return true;
    }

    IOPI::CStepperRampSingleStep recorder;
    std::atomic<int> played{0};
    bool holdEnd = false;
    IOPI::IInterruptCB* held = nullptr;

private:
    CTestThread& m_thread;
};

// The machine's own "Default" strategy from the data folder.
IOPI::IStepperRampStrategyPtr defaultStrategy()
{
    IOPITest::registerStrategiesOnce();
    const char* source = t52test::sourceRoot();
    // A gtest ASSERT cannot be used in a function that returns a value, so a missing root is only
    // recorded as a failure and the path falls back to ".".
    EXPECT_NE(source, nullptr);
    ::setenv("T52_DRIVE_V", (std::string(source != nullptr ? source : ".") + "/data/V").c_str(), 1);
    auto* root = new IOPI::CStepperRampStrategyRoot();
    // The pointer takes ownership at once; root remains as a plain pointer for the calls that need
    // the concrete type.
    IOPI::IStepperRampStrategyPtr tree(root);
    EXPECT_TRUE(root->loadFromFile("StepperRampStrategies.xml"));
    ::unsetenv("T52_DRIVE_V");
    // Each call loads the file anew and adds its tree here. The list keeps the trees until the
    // process ends, so the strategy handed out stays usable whether or not it holds on to its
    // tree.
    static std::vector<IOPI::IStepperRampStrategyPtr> trees;
    trees.push_back(tree);
    return root->findByName("Default");
}

// Takes over the target of each finished command. The moves are also given the address of this
// field, so it has to outlive them, and a value still at 0 shows that no end was reported.
class CPositionKeeper : public UHD::CStepperCmdRunner::IStepperCmdRunnerCB
{
public:
    void cmdDone(UHD::IStepperCmd* command) override { position = command->getTargetPosition(); }
    int32_t position = 0;
};

TEST_F(UHDStepperCmdTriggerTest, AMoveRunsWhenTheWindowOpensAndEndsAtItsTarget)
{
    CTestThread stepperThread("Stepper", 14);
    CThreadedStepper stepper(stepperThread);
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    // The stepper is registered under the name that the executor is given further down, before
    // that executor is made.
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("stNeedle", &stepper);
    makeTrigger("NeedleUp");
    CPositionKeeper keeper;
    handler->run([&] {
        executor = std::make_unique<UHD::CStepperCmdExecutorMove>("stNeedle");
        runner = std::make_unique<UHD::CStepperCmdRunner>(handler->get());
        runner->setCallback(&keeper);
    });
    // A closed window keeps the move waiting, which gives the test the "prepared" state to look
    // at.
    window("NeedleUp", false, 60000);
    const std::string armed = on([&] {
        runner->runCmd(new UHD::CStepperCmdMove(trigger.get(), executor.get(), defaultStrategy(),
                                                40, &keeper.position, nullptr));
    });
    EXPECT_STREQ(runner->getCurrentStateName(), "prepared");
    int32_t steps = 40;
    int32_t left = 60000;
    // The call lowers left by the time the ramp takes. If it left 45000 of the 60000, for example,
    // the expected request would be 15000.
    defaultStrategy()->calculate(steps, left, nullptr);
    EXPECT_EQ(armed, "min NeedleUp=" + std::to_string(60000 - left))
        << "the move asks for the time its dry run takes";
    // The whole ramp is recorded while the move waits, and none of it is played before the window
    // opens.
    EXPECT_EQ(stepper.recorder.getEntryCount(), 40);
    EXPECT_EQ(stepper.played.load(), 0);

    // The opening starts the steps on the stepper's thread, and the end travels back to the
    // runner. The wait inside window covers this whole way, so the checks below see the finished
    // move.
    window("NeedleUp", true, 60000);
    EXPECT_STREQ(runner->getCurrentStateName(), "idle");
    EXPECT_EQ(stepper.played.load(), 40);
    EXPECT_EQ(keeper.position, 40);
    EXPECT_EQ(runner->getPositionObservable().getValue(), 40);
    EXPECT_EQ(runner->getPositionObservable().getName(), "Needle-Pos");
    // Done here and not left to TearDown, because the stepper and the keeper are locals of this
    // test and the point manager is deleted next.
    handler->run([&] {
        runner.reset();
        executor.reset();
    });
    IOPI::IIOPointMGR::deleteInstance();
}

TEST_F(UHDStepperCmdTriggerTest, ARunnerDeletedDuringAMoveIsNotReachedByTheLateEnd)
{
    CTestThread stepperThread("Stepper", 14);
    CThreadedStepper stepper(stepperThread);
    // Set before the move starts, so the stepper plays its steps but keeps the completion call for
    // later.
    stepper.holdEnd = true;
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    IOPI::IIOPointMGR::getInstance()->registerIOPoint("stNeedle", &stepper);
    makeTrigger("NeedleUp");
    CPositionKeeper keeper;
    handler->run([&] {
        executor = std::make_unique<UHD::CStepperCmdExecutorMove>("stNeedle");
        runner = std::make_unique<UHD::CStepperCmdRunner>(handler->get());
        runner->setCallback(&keeper);
    });
    // The window is already open and the drive is not positioning, so the move fires as soon as it
    // is armed and stays in "executing" for want of its end.
    window("NeedleUp", true, 60000);
    on([&] {
        runner->runCmd(new UHD::CStepperCmdMove(trigger.get(), executor.get(), defaultStrategy(), 5,
                                                &keeper.position, nullptr));
    });
    EXPECT_STREQ(runner->getCurrentStateName(), "executing");
    handler->run([&] { runner.reset(); });
    EXPECT_EQ(UHD::CStepperCmdMove::getPoolUsedCount(), 0) << "the current move was deleted";
    // Delivers the end from the stepper's thread after the runner and its move are gone. The
    // executor is still alive at this point and is reset only afterwards.
    stepperThread.run([&] { stepper.held->onInterrupt(); });
    OXF::waitAllIdle();
    // Had the end reached the deleted runner's callback, the position would have become 5.
    EXPECT_EQ(keeper.position, 0);
    handler->run([&] { executor.reset(); });
    IOPI::IIOPointMGR::deleteInstance();
}

} // namespace
