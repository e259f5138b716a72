// The stepper command runner and the composite command with a fake executor and a fake
// trigger, as golden tables: one line per event the test causes, with the calls it made and the
// runner's state after it. Scripts come from a data folder through the real script executor;
// calibration waits its settling time on the virtual clock.
#include "IOPIFakePoints.h"
#include "IOPIRampTestSupport.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/CStepperRampProfile.h"
#include "io/IOPI/CStepperRampStrategyCalculatedRamp.h"
#include "io/UHD/CStepperCmdCalibrate.h"
#include "io/UHD/CStepperCmdComposite.h"
#include "io/UHD/CStepperCmdExecutorMove.h"
#include "io/UHD/CStepperCmdExecutorScript.h"
#include "io/UHD/CStepperCmdMove.h"
#include "io/UHD/CStepperCmdNoMove.h"
#include "io/UHD/CStepperCmdRunner.h"
#include "io/UHD/CStepperCmdScript.h"
#include "io/UHD/UHDTraceZone.h"
#include "persistence/FSAI/IAbstractFactory.h"
#include "persistence/FSAWin32/CFileAccessFactory.h"
#include "platform/win/tests/WinTestFolder.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace CMDITest;

// The calls of the fakes and the runner's reports, in order.
class CCallLog
{
public:
    // Entries are joined with ", " in the order of the calls, which gives the left half of the
    // strings the tests compare with. The lock allows entries from several threads.
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines += (m_lines.empty() ? "" : ", ") + line;
    }
    std::string take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::string m_lines;
};

// "<kind> <target>" of a command, as the logs name it.
std::string nameOf(UHD::IStepperCmd* command)
{
    // The casts are tried in turn, and a command that matches none of them is called "move". A
    // further kind of command would need its own cast here to show up under its own name.
    const char* kind = dynamic_cast<UHD::CStepperCmdScript*>(command)      ? "script"
                       : dynamic_cast<UHD::CStepperCmdComposite*>(command) ? "composite"
                       : dynamic_cast<UHD::CStepperCmdCalibrate*>(command) ? "calibrate"
                                                                           : "move";
    // The target is read at the moment of logging, so a command that has taken over a new target
    // by a merge appears with the new one.
    return std::string(kind) + " " + std::to_string(command->getTargetPosition());
}

// Prepares at once (or fails when told to); executes until the test finishes the motion.
class CFakeExecutor : public UHD::IStepperCmdExecutor
{
public:
    CFakeExecutor(CCallLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    // Answers from within the call, before prepare() returns. The line is logged first, so that
    // whatever the answer sets off, such as arming the trigger, follows it in the log.
    void prepare(UHD::IStepperCmd* command, IStepperCmdExecutorCB* callback) override
    {
        m_log.add(m_name + " prepare " + nameOf(command));
        if (failPrepare)
            callback->executorFailed();
        else
            callback->executorPrepared();
    }
    void execute(UHD::IStepperCmd* command, IStepperCmdExecutorCB* callback) override
    {
        m_log.add(m_name + " execute " + nameOf(command));
        // The callback stays with the base class until finish() or fail() reports through it;
        // until then the runner remains in executing.
        keepCallback(callback);
    }
    // The end of the motion, from whatever thread calls it.
    void finish() { reportDone(); }
    void fail() { reportFailed(); }

    // Stays in force until a test clears it, and affects preparations alone.
    bool failPrepare = false;

private:
    CCallLog& m_log;
    std::string m_name;
};

// Remembers who is to be notified and lets the test decide when the trigger fires. Arming,
// resetting and the end of a command are logged, so the tables show when the runner calls them.
class CFakeTrigger : public UHD::IStepperCmdTrigger
{
public:
    explicit CFakeTrigger(CCallLog& log) : m_log(log) {}
    void reset() override
    {
        m_log.add("reset");
        // Forgetting the armed party makes a later fire() fail the test instead of notifying a
        // command that is no longer waiting.
        m_notify = nullptr;
    }
    void commandFinished(UHD::IStepperCmd* command) override
    {
        m_log.add("finished " + nameOf(command));
        m_notify = nullptr;
    }
    int32_t getWindowValue() override { return 20000; }
    bool isInWindow() override { return false; }
    void arm(UHD::IStepperCmd* command, IStepperCmdTriggerCB* notify) override
    {
        m_log.add("arm " + nameOf(command));
        m_notify = notify;
    }
    void fire()
    {
        // A failed ASSERT leaves the function, so the null pointer is not used below.
        ASSERT_NE(m_notify, nullptr) << "nothing armed";
        // The pointer is cleared before the call, not after it: triggered() may lead to arm()
        // again, and clearing afterwards would wipe out the new registration.
        std::exchange(m_notify, nullptr)->triggered();
    }

private:
    CCallLog& m_log;
    IStepperCmdTriggerCB* m_notify = nullptr;
};

// Logs the runner's reports along with the position at that moment. It reads the position through
// a pointer, so "at 100" proves that the value had been written before done was reported.
class CRunnerCB : public UHD::CStepperCmdRunner::IStepperCmdRunnerCB
{
public:
    CRunnerCB(CCallLog& log, const int32_t* position) : m_log(log), m_position(position) {}
    void cmdDone(UHD::IStepperCmd* command) override
    {
        m_log.add("cmdDone " + nameOf(command) + " at " + std::to_string(*m_position));
    }
    void cmdFailed(UHD::IStepperCmd* command) override
    {
        m_log.add("cmdFailed " + nameOf(command));
    }

private:
    CCallLog& m_log;
    const int32_t* m_position;
};

// Texts of the "UHD" zone while it lives.
class CStepperCmdTraces : public TCSI::CTraceZone::ISink
{
public:
    // Registers itself as the static trace sink and withdraws in the destructor, so two of these
    // must not overlap.
    CStepperCmdTraces() { TCSI::CTraceZone::setSink(this); }
    ~CStepperCmdTraces() override { TCSI::CTraceZone::setSink(nullptr); }
    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int, int) override
    {
        // For other zones out stays as it was, and their texts are not collected.
        if (&zone == &UHD::traceZone)
            out = RcPtr<BTI::ITypedWriter>(new CTextWriter([this](const std::string& text) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_text += text + "\n";
            }));
    }
    // Returns a copy and keeps the text, so a test can look once at its end for messages from
    // several steps.
    std::string text()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

// Drives a real runner on the handler's thread with fake executors and a fake trigger. A test
// passes an action to act() and compares the answered string; the executors and the trigger do
// nothing by themselves, so the test sets the pace of each command.
class UHDStepperCmdRunnerTest : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        // The script executor loads its files through this factory, which has to be in place
        // before a script command is prepared. TearDown() deletes it after the base fixture has
        // shut down.
        FSAI::IAbstractFactory::setInstance(new FSAWin32::CFileAccessFactory());
        m_thread->run([this] {
            runner = std::make_unique<UHD::CStepperCmdRunner>(m_thread->get());
            // Set in the same visit to the thread, so that no command can run before its reports
            // have somewhere to go.
            runner->setCallback(&runnerCB);
        });
    }
    void TearDown() override
    {
        // The runner is destroyed on its own thread, which must still be running and so is left to
        // the base fixture until afterwards.
        m_thread->run([this] { runner.reset(); });
        CMDIFixture::TearDown();
        FSAI::IAbstractFactory::deleteInstance();
    }

    // Runs the action on the handler's thread, lets every thread settle, and answers the calls
    // made and the runner's state.
    std::string act(const std::function<void()>& action)
    {
        // The state is fetched in a second visit to the thread, after everything has settled, so
        // it includes what followed from the action. An action without calls gives an empty left
        // half, e.g. " | executing".
        m_thread->run(action);
        OXF::waitAllIdle();
        std::string state;
        m_thread->run([&] { state = runner->getCurrentStateName(); });
        return log.take() + " | " + state;
    }

    // The command is allocated here and handed to the runner, which deletes it when it is done,
    // dropped or merged into another; the tests confirm this through the pool count.
    UHD::IStepperCmd* move(int32_t target, CFakeExecutor& executor)
    {
        return new UHD::CStepperCmdMove(&trigger, &executor, IOPITest::simpleRamp({100}), target,
                                        &position, nullptr);
    }
    void run(UHD::IStepperCmd* command) { runner->runCmd(command); }

    CCallLog log;
    CFakeTrigger trigger{log};
    CFakeExecutor stepperA{log, "A"};
    CFakeExecutor stepperB{log, "B"};
    // Stands for the stepper's position. The fake executors do not move it, so it changes when a
    // test assigns it or a calibration writes it.
    int32_t position = 0;
    CRunnerCB runnerCB{log, &position};
    std::unique_ptr<UHD::CStepperCmdRunner> runner;
    WinTestFolder folder;
};

// Move 20 cannot join the waiting move 10, which belongs to another executor, and is queued. Move
// 30 shares its executor and merges into it, so B goes straight to 30 and no preparation for 20
// appears.
TEST_F(UHDStepperCmdRunnerTest, QueuedCommandsMergeAmongThemselvesButNotAcrossExecutors)
{
    const std::vector<std::pair<std::function<void()>, std::string>> golden = {
        {[&] { run(move(10, stepperA)); }, "A prepare move 10, arm move 10 | prepared"},
        {[&] { run(move(20, stepperB)); }, " | prepared"},
        {[&] { run(move(30, stepperB)); }, " | prepared"},
        {[&] { trigger.fire(); }, "A execute move 10 | executing"},
        {[&] { stepperA.finish(); },
         "finished move 10, cmdDone move 10 at 0, B prepare move 30, arm move 30 | prepared"},
        {[&] { trigger.fire(); }, "B execute move 30 | executing"},
        {[&] { stepperB.finish(); }, "finished move 30, cmdDone move 30 at 0 | idle"},
    };
    for (const auto& [action, expected] : golden)
        EXPECT_EQ(act(action), expected);
    // The runner publishes the target of the completed command; the position variable is still 0.
    EXPECT_EQ(runner->getPositionObservable().getValue(), 30);
    // Zero also covers the move that was merged away in the queue.
    EXPECT_EQ(UHD::CStepperCmdMove::getPoolUsedCount(), 0);
}

TEST_F(UHDStepperCmdRunnerTest, ANewMoveMergesIntoTheWaitingCurrentOneWhichIsPreparedAgain)
{
    EXPECT_EQ(act([&] { run(move(10, stepperA)); }), "A prepare move 10, arm move 10 | prepared");
    // The reset takes back the arming for target 10 before the move is prepared for 20; without it
    // the trigger could fire for the old target.
    EXPECT_EQ(act([&] { run(move(20, stepperA)); }),
              "reset, A prepare move 20, arm move 20 | prepared")
        << "the current move takes the new target and is armed again";
    EXPECT_EQ(UHD::CStepperCmdMove::getPoolUsedCount(), 1) << "the new object is deleted";
    EXPECT_EQ(act([&] { trigger.fire(); }), "A execute move 20 | executing");
    // The new move waits in the queue instead and is prepared as soon as the executing one is
    // done.
    EXPECT_EQ(act([&] { run(move(30, stepperA)); }), " | executing")
        << "no merge into an executing command";
    EXPECT_EQ(act([&] { stepperA.finish(); }),
              "finished move 20, cmdDone move 20 at 0, A prepare move 30, arm move 30 | prepared");
}

TEST_F(UHDStepperCmdRunnerTest, AbortDropsAWaitingCommandAndWaitsForARunningPreparation)
{
    // In prepared: dropped at once, without a report.
    EXPECT_EQ(act([&] { run(move(10, stepperA)); }), "A prepare move 10, arm move 10 | prepared");
    // The trigger is told that the command is finished, but neither cmdDone nor cmdFailed follows.
    EXPECT_EQ(act([&] { runner->abortAll(); }), "finished move 10 | idle");
    EXPECT_FALSE(runner->isBusy());

    // In pendingPrepares: waits for the re-preparation, then drops.
    struct CSlowPrepare : CFakeExecutor
    {
        using CFakeExecutor::CFakeExecutor;
        void prepare(UHD::IStepperCmd* command, IStepperCmdExecutorCB* callback) override
        {
            // The first preparation passes (the counter is 0), the second finds 1 and is held back
            // without a log line. As held is then set, later preparations would pass again.
            if (held == nullptr && prepares++ > 0)
            {
                held = callback;
                return;
            }
            CFakeExecutor::prepare(command, callback);
        }
        int prepares = 0;
        IStepperCmdExecutorCB* held = nullptr;
    } holding(log, "H");
    EXPECT_EQ(act([&] { run(move(40, holding)); }), "H prepare move 40, arm move 40 | prepared");
    // The merge asks for a second preparation, which this executor leaves unanswered, so the
    // runner stays in pendingPrepares.
    EXPECT_EQ(act([&] { run(move(50, holding)); }), "reset | pendingPrepares");
    // The executor still owes an answer for this command, so the runner cannot let go of it yet
    // and waits in abortPending.
    EXPECT_EQ(act([&] { runner->abortAll(); }), " | abortPending");
    // The late answer ends the command instead of arming the trigger for it.
    EXPECT_EQ(act([&] { holding.held->executorPrepared(); }), "finished move 50 | idle");

    // While executing: the queue is emptied and the current command completes.
    EXPECT_EQ(act([&] { run(move(60, stepperA)); }), "A prepare move 60, arm move 60 | prepared");
    EXPECT_EQ(act([&] { trigger.fire(); }), "A execute move 60 | executing");
    EXPECT_EQ(act([&] { run(move(70, stepperB)); }), " | executing");
    EXPECT_EQ(act([&] { runner->abortAll(); }), " | executing");
    // Move 70 was dropped from the queue by the abort, so B is not prepared after this.
    EXPECT_EQ(act([&] { stepperA.finish(); }), "finished move 60, cmdDone move 60 at 0 | idle");
    EXPECT_EQ(UHD::CStepperCmdMove::getPoolUsedCount(), 0);
}

TEST_F(UHDStepperCmdRunnerTest, FailuresAreReportedAndTheNextCommandGoesOn)
{
    // The commands below name the file alone; the executor finds it in this folder.
    folder.write("AppData/V/ok.xml", script(step("calibrated"), 1));
    UHD::CStepperCmdExecutorScript scripts;
    CStepperCmdTraces traces;
    // A script has no target of its own and reports the current position, hence "script 5" in the
    // log.
    position = 5;
    // Both commands are given in one action, to show that the failure of the first does not hold
    // up the second.
    EXPECT_EQ(act([&] {
                  run(new UHD::CStepperCmdScript(&trigger, &scripts, "missing.xml", &position));
                  run(move(10, stepperA));
              }),
              "finished script 5, cmdFailed script 5, A prepare move 10, arm move 10 | prepared");
    EXPECT_EQ(runner->getPositionObservable().getValue(), 0) << "a failure keeps the position";

    // A move executor whose stepper refuses (here: a stepper that does not exist).
    IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    std::unique_ptr<UHD::CStepperCmdExecutorMove> nowhere;
    // The name is looked up through the point manager set above, and the unknown stepper shows
    // when a command is prepared, not here.
    m_thread->run([&] { nowhere = std::make_unique<UHD::CStepperCmdExecutorMove>("stGhost"); });
    // Clears away the waiting move 10, so that the next command becomes current at once.
    EXPECT_EQ(act([&] { runner->abortAll(); }), "finished move 10 | idle");
    EXPECT_EQ(act([&] {
                  run(new UHD::CStepperCmdMove(&trigger, nowhere.get(), IOPITest::simpleRamp({100}),
                                               7, &position, nullptr));
              }),
              "finished move 7, cmdFailed move 7 | idle");
    // The executor goes first, on its thread, while the point manager it was made with still
    // exists.
    m_thread->run([&] { nowhere.reset(); });
    IOPI::IIOPointMGR::deleteInstance();

    // A failure while executing.
    EXPECT_EQ(act([&] { run(move(20, stepperA)); }), "A prepare move 20, arm move 20 | prepared");
    EXPECT_EQ(act([&] { trigger.fire(); }), "A execute move 20 | executing");
    EXPECT_EQ(act([&] { stepperA.fail(); }), "finished move 20, cmdFailed move 20 | idle");

    // The loadable script runs once its trigger fires.
    EXPECT_EQ(
        act([&] { run(new UHD::CStepperCmdScript(&trigger, &scripts, "ok.xml", &position)); }),
        "arm script 5 | prepared");
    EXPECT_EQ(act([&] { trigger.fire(); }), "finished script 5, cmdDone script 5 at 5 | idle");
    // This is the log the script itself writes to, separate from the fixture's own log of calls.
    EXPECT_EQ(CLog::take(), "calibrated");
    const std::string traced = traces.text();
    EXPECT_NE(traced.find("cannot load 'missing.xml'"), std::string::npos) << traced;
    EXPECT_NE(traced.find("no stepper named 'stGhost'"), std::string::npos) << traced;
}

TEST_F(UHDStepperCmdRunnerTest, ACompositeRunsItsSecondCommandRightAfterTheFirst)
{
    folder.write("AppData/V/ok.xml", script(step("calibrated"), 1));
    UHD::CStepperCmdExecutorScript scripts;
    position = 5;
    // The composite takes over both commands, which the pool count at the end of the test
    // confirms.
    const auto composite = [&](UHD::IStepperCmd* first, UHD::IStepperCmd* second) {
        return new UHD::CStepperCmdComposite(&trigger, first, second, m_thread->get());
    };
    EXPECT_EQ(act([&] {
                  // The second command gets no trigger, since it is to follow the first without
                  // waiting. The composite shows that command's target as its own, here 5 and
                  // further down 11, 21 and 41.
                  run(composite(move(10, stepperA), new UHD::CStepperCmdScript(
                                                        nullptr, &scripts, "ok.xml", &position)));
              }),
              "A prepare move 10, arm composite 5 | prepared")
        << "the runner sees one preparation";
    EXPECT_EQ(act([&] { trigger.fire(); }), "A execute move 10 | executing");
    // Preparing the second command is left until the first has completed, so nothing is loaded
    // while the move is still executing.
    EXPECT_FALSE(scripts.hasPreparedScript()) << "the script is loaded after the move";
    EXPECT_EQ(CLog::take(), "");
    EXPECT_EQ(act([&] { stepperA.finish(); }),
              "finished composite 5, cmdDone composite 5 at 5 | idle")
        << "the script ran without a trigger";
    EXPECT_EQ(CLog::take(), "calibrated");

    // A composite of moves merges into a waiting one pairwise; the waiting first child is
    // prepared again and the composite reports prepared again.
    EXPECT_EQ(act([&] { run(composite(move(10, stepperA), move(11, stepperA))); }),
              "A prepare move 10, arm composite 11 | prepared");
    // The pairs merge in order: 10 takes 20 and 11 takes 21. The log shows a preparation for the
    // first child alone.
    EXPECT_EQ(act([&] { run(composite(move(20, stepperA), move(21, stepperA))); }),
              "reset, A prepare move 20, arm composite 21 | prepared");
    // A single move is offered to the first child.
    EXPECT_EQ(act([&] { run(move(30, stepperA)); }),
              "reset, A prepare move 30, arm composite 21 | prepared");
    EXPECT_EQ(act([&] { trigger.fire(); }), "A execute move 30 | executing");
    // The second child is prepared and executed in one go; no arm appears between the two and the
    // runner stays in executing.
    EXPECT_EQ(act([&] { stepperA.finish(); }), "A prepare move 21, A execute move 21 | executing");
    EXPECT_EQ(act([&] { stepperA.finish(); }),
              "finished composite 21, cmdDone composite 21 at 5 | idle");

    // A child that fails fails the composite.
    stepperB.failPrepare = true;
    // The failing executor belongs to the second child, which has not been asked yet, so the
    // composite is prepared as usual.
    EXPECT_EQ(act([&] { run(composite(move(40, stepperA), move(41, stepperB))); }),
              "A prepare move 40, arm composite 41 | prepared");
    EXPECT_EQ(act([&] { trigger.fire(); }), "A execute move 40 | executing");
    // The failure comes after the first move has been made, and the runner reports the composite
    // as a whole, once.
    EXPECT_EQ(act([&] { stepperA.finish(); }),
              "B prepare move 41, finished composite 41, cmdFailed composite 41 | idle");
    EXPECT_EQ(UHD::CStepperCmdMove::getPoolUsedCount(), 0);
}

TEST_F(UHDStepperCmdRunnerTest, CalibrationWritesItsTargetAfterSettlingAndThenReportsDone)
{
    EXPECT_EQ(act([&] {
                  run(new UHD::CStepperCmdCalibrate(
                      &trigger, &stepperA, IOPITest::simpleRamp({100}), 100, -50, &position));
              }),
              "A prepare calibrate 100, arm calibrate 100 | prepared");
    EXPECT_EQ(act([&] { trigger.fire(); }), "A execute calibrate 100 | executing");
    // The stepper settles on the framework's clock before the target is written.
    m_thread->post([&] { stepperA.finish(); });
    OXF::waitAllIdle();
    EXPECT_EQ(position, 0) << "written before the stepper settled";
    // Advances the clock by exactly the settling time, which lets the command write its target and
    // complete.
    ASSERT_TRUE(OXF::stepMs(UHD::CStepperCmdCalibrate::SETTLE_MS));
    // The empty action merely collects the calls and the state that the clock step has brought
    // about.
    EXPECT_EQ(act([] {}), "finished calibrate 100, cmdDone calibrate 100 at 100 | idle")
        << "the position is written before done is reported";
    EXPECT_EQ(UHD::CStepperCmdCalibrate::getPoolUsedCount(), 0);
}

// The commands here are locals that are asked for their figures and not run. They keep a pointer
// to the position, so assigning it changes the distances of commands that already exist.
TEST_F(UHDStepperCmdRunnerTest, DurationsComeFromTheProfileOrADryRunAgainstTheWindow)
{
    IOPI::CStepperRampProfile profile;
    const IOPI::IStepperRampStrategyPtr ramp = IOPITest::simpleRamp({300, 200, 100});
    profile.calculate(ramp, 10);
    // From 5, the targets 8 and 2 lie 3 steps away in opposite directions, so the distances are 3
    // and -3 and the durations must be equal.
    position = 5;
    UHD::CStepperCmdMove up(&trigger, &stepperA, ramp, 8, &position, nullptr);
    UHD::CStepperCmdMove down(&trigger, &stepperA, ramp, 2, &position, nullptr);
    UHD::CStepperCmdMove free(nullptr, &stepperA, ramp, 8, &position, nullptr);
    UHD::CStepperCmdMove profiled(nullptr, &stepperA, ramp, 8, &position, &profile);
    EXPECT_EQ(up.getDistance(), 3);
    EXPECT_EQ(down.getDistance(), -3);
    EXPECT_GT(up.getMotionDuration(), 0);
    EXPECT_EQ(down.getMotionDuration(), up.getMotionDuration());
    EXPECT_EQ(free.getMotionDuration(), 0) << "no profile, no trigger";
    // With a profile the duration is looked up by distance: 3 steps give the profile's value at 3.
    EXPECT_EQ(profiled.getMotionDuration(), profile.getStepValue(3));
    // Beyond the profile every further step takes as long as its last one; a distance beyond
    // 32 bits saturates.
    auto* accelerating = new IOPI::CStepperRampStrategyCalculatedRamp();
    accelerating->setSpeeds(400, 100);
    IOPI::CStepperRampProfile rampProfile;
    rampProfile.calculate(IOPI::IStepperRampStrategyPtr(accelerating), 10);
    // The profile's values add up from the start, so the difference between the last two is the
    // time of step 10 alone.
    const int32_t lastStep = rampProfile.getStepValue(10) - rampProfile.getStepValue(9);
    // Were this 0, the next check could not tell whether the further steps are counted.
    ASSERT_GT(lastStep, 0);
    // From 5 to 25 are 20 steps: 10 are covered by the profile and the other 10 count with
    // lastStep each.
    UHD::CStepperCmdMove far(nullptr, &stepperA, ramp, 25, &position, &rampProfile);
    EXPECT_EQ(far.getMotionDuration(), rampProfile.getStepValue(10) + 10 * lastStep);
    // From -10 to INT32_MAX would be 2147483657 steps, 10 more than 32 bits can hold, so both the
    // distance and the duration stop at the maximum.
    position = -10;
    UHD::CStepperCmdMove farthest(nullptr, &stepperA, ramp, INT32_MAX, &position, &rampProfile);
    EXPECT_EQ(farthest.getDistance(), INT32_MAX);
    EXPECT_EQ(farthest.getMotionDuration(), INT32_MAX);
    // Back to 5, which the target of noMove below is compared with.
    position = 5;
    EXPECT_EQ(up.getTriggerValue(), 20000);

    // Its target follows the current position, so the distance is 0, and it refuses to merge,
    // which would give it a real target.
    UHD::CStepperCmdNoMove noMove(&trigger, &stepperA, ramp, &position);
    EXPECT_FALSE(noMove.mergeWith(&up));
    EXPECT_EQ(noMove.getDistance(), 0);
    EXPECT_EQ(noMove.getTargetPosition(), 5);
    UHD::CStepperCmdCalibrate calibrate(&trigger, &stepperA, ramp, 0, -3, &position);
    // Without a ramp there is nothing to calculate from, so the duration is 0 although the other
    // arguments are given.
    UHD::CStepperCmdCalibrate still(&trigger, &stepperA, {}, 0, 3, &position);
    EXPECT_GT(calibrate.getMotionDuration(), 10000);
    EXPECT_EQ(still.getMotionDuration(), 0);
}

} // namespace
