// A loop whose runs never wait, until stopped or counted: it lets a tick pass after every
// CCmdRepeat::RUNS_PER_TICK runs, so its thread serves everything else in between and an
// abort reaches it.
#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/CMDI/CCmdRepeat.h"
#include "scripts/tests/CMDITestSupport.h"

#include <algorithm>

using namespace CMDITest;

namespace
{

// Rebuilds a finished command element as the one command that a CCmdRepeat runs: its TYPE moves to
// the CommandRepeat tag and its own outer tags are cut off. The child must therefore have the form
// that element() builds. A count of 0 repeats until stopped.
std::string loop(int count, const std::string& child)
{
    const size_t open = child.find('>');
    // The 1 skips the '>' that ends the opening tag, and the 10 is the length of the closing
    // Element tag.
    const std::string body = child.substr(open + 1, child.size() - open - 1 - 10);
    const size_t type = child.find("TYPE=\"");
    const std::string typeName = child.substr(type + 6, child.find('"', type + 6) - (type + 6));
    return element("CCmdRepeat", "<RepeatCount>" + std::to_string(count) +
                                     "</RepeatCount><AbortOnFailure>0</AbortOnFailure>"
                                     "<CommandRepeat TYPE=\"" +
                                     typeName + "\">" + body + "</CommandRepeat>");
}

// Counts the letter r, so the repeated step has to be named "r"; the end marks "=S" and "=F" add
// nothing.
size_t runs(const std::string& log)
{
    return static_cast<size_t>(std::count(log.begin(), log.end(), 'r'));
}

using CmdEndlessLoopTest = CMDIFixture;

TEST_F(CmdEndlessLoopTest, LoopUntilStoppedYieldsEveryFewRunsAndEndsOnAbort)
{
    constexpr size_t PER_TICK = CMDI::CCmdRepeat::RUNS_PER_TICK;
    CMDI::CCmdExecuter* executer = start(script(loop(0, step("r")), 1));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    // take() empties the log, so each count covers just the time since the take before it.
    EXPECT_EQ(runs(CLog::take()), PER_TICK) << "then it waits for the next tick";
    for (int tick = 0; tick < 10; ++tick)
    {
        OXF::stepTicks(1);
        EXPECT_EQ(runs(CLog::take()), PER_TICK) << "tick " << tick;
    }
    executer->setSessionVariable("$abort", 1.0);
    OXF::waitAllIdle();
    const std::string end = CLog::take();
    // The abort may end the loop at any point of a batch, so the number of last runs is left open
    // up to one full batch.
    EXPECT_LE(runs(end), PER_TICK);
    EXPECT_NE(end.find("=F"), std::string::npos) << end;
    OXF::stepTicks(5);
    EXPECT_EQ(CLog::take(), "") << "the stopped loop runs no more";
}

TEST_F(CmdEndlessLoopTest, ALongCountedLoopIsPacedTheSameAndEndsAfterItsLastRun)
{
    constexpr size_t PER_TICK = CMDI::CCmdRepeat::RUNS_PER_TICK;
    // 510 runs: 25 whole ticks of 20, the last 10 in the 26th.
    ASSERT_NE(start(script(loop(510, step("r")), 1)), nullptr);
    OXF::waitAllIdle();
    EXPECT_EQ(runs(CLog::take()), PER_TICK);
    size_t total = PER_TICK;
    // The first 20 runs came before any tick. These 24 rounds bring the total to 500, which leaves
    // 10 for the tick after them.
    for (int tick = 1; tick < 25; ++tick)
    {
        OXF::stepTicks(1);
        const std::string log = CLog::take();
        EXPECT_EQ(runs(log), PER_TICK) << "tick " << tick;
        EXPECT_EQ(log.find("=S"), std::string::npos) << "tick " << tick;
        total += runs(log);
    }
    OXF::stepTicks(1);
    const std::string last = CLog::take();
    EXPECT_EQ(total + runs(last), 510u);
    EXPECT_NE(last.find("=S"), std::string::npos) << last;
    // A short loop still runs through at once.
    EXPECT_EQ(runs(run(script(loop(PER_TICK - 1, step("r")), 1))), PER_TICK - 1);
}

} // namespace
