// A loop until stopped whose runs never wait: it lets a tick pass after every
// CCmdRepeat::RUNS_PER_TICK runs, so its thread serves everything else in between and an
// abort reaches it; a counted loop runs through at once.
#include "scripts/CMDI/CCmdExecuter.h"
#include "scripts/CMDI/CCmdRepeat.h"
#include "scripts/tests/CMDITestSupport.h"

#include <algorithm>

using namespace CMDITest;

namespace
{

std::string loop(int count, const std::string& child)
{
    const size_t open = child.find('>');
    const std::string body = child.substr(open + 1, child.size() - open - 1 - 10);
    const size_t type = child.find("TYPE=\"");
    const std::string typeName = child.substr(type + 6, child.find('"', type + 6) - (type + 6));
    return element("CCmdRepeat", "<RepeatCount>" + std::to_string(count) +
                                     "</RepeatCount><AbortOnFailure>0</AbortOnFailure>"
                                     "<CommandRepeat TYPE=\"" +
                                     typeName + "\">" + body + "</CommandRepeat>");
}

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
    EXPECT_EQ(runs(CLog::take()), PER_TICK) << "then it waits for the next tick";
    for (int tick = 0; tick < 10; ++tick)
    {
        OXF::stepTicks(1);
        EXPECT_EQ(runs(CLog::take()), PER_TICK) << "tick " << tick;
    }
    executer->setSessionVariable("$abort", 1.0);
    OXF::waitAllIdle();
    const std::string end = CLog::take();
    EXPECT_LE(runs(end), PER_TICK);
    EXPECT_NE(end.find("=F"), std::string::npos) << end;
    OXF::stepTicks(5);
    EXPECT_EQ(CLog::take(), "") << "the stopped loop runs no more";
}

TEST_F(CmdEndlessLoopTest, CountedLoopRunsThroughWithoutWaitingForTicks)
{
    EXPECT_EQ(runs(run(script(loop(500, step("r")), 1))), 500u);
}

} // namespace
