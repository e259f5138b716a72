// The structural commands turn their children's outcomes into their own: one table of scripts
// with scripted child commands, each with the children that ran and the script's outcome.
#include "scripts/tests/CMDITestSupport.h"

using namespace CMDITest;

namespace
{

struct COutcomeCase
{
    const char* name;
    std::string command;
    // The children that ran, in order, then "=S" or "=F" for the script.
    const char* log;
};

// The child must already be a slot named CommandRepeat, since it is inserted as it stands. A count
// of 0 repeats without end.
std::string repeat(int count, bool abortOnFailure, const std::string& child)
{
    return element("CCmdRepeat", "<RepeatCount>" + std::to_string(count) +
                                     "</RepeatCount><AbortOnFailure>" +
                                     (abortOnFailure ? "1" : "0") + "</AbortOnFailure>" + child);
}

std::string slot(const char* name, const std::string& command)
{
    // An empty string stands for an absent child, which the format writes as a slot of type NULL.
    if (command.empty())
        return std::string("<") + name + " TYPE=\"NULL\"/>";
    // A command element becomes the slot of that name.
    const size_t open = command.find('>');
    // The type name starts at index 15, the length of the opening text up to and including the
    // first quote of TYPE, so the command must come from element().
    const std::string type = command.substr(15, command.find('"', 15) - 15);
    // The body runs from after the first closing bracket to before the end tag, whose length is
    // 10. For example, step("a") in slot Command1 keeps its Name and Outcomes, and only the
    // surrounding Element tags are renamed.
    return std::string("<") + name + " TYPE=\"" + type + "\">" +
           command.substr(open + 1, command.size() - open - 1 - 10) + "</" + name + ">";
}

std::string conditional(const std::string& check, const std::string& ok, const std::string& failed)
{
    return element("CCmdConditional", slot("CommandCheck", check) + slot("CommandSuccessful", ok) +
                                          slot("CommandFailed", failed));
}

std::string tryCatch(const std::string& tryCmd, const std::string& catchCmd)
{
    return element("CCmdTryCatch", slot("CommandTry", tryCmd) + slot("CommandCatch", catchCmd));
}

std::string parallel(const std::string& one, const std::string& two)
{
    return element("CCmdParallel", slot("Command1", one) + slot("Command2", two));
}

// Unlike the slots of the other containers, the children keep their Element tags, and SIZE must
// match their number.
std::string composite(const std::vector<std::string>& commands)
{
    std::string body;
    for (const std::string& command : commands)
        body += command;
    return element("CCmdComposite", "<Commands SIZE=\"" + std::to_string(commands.size()) + "\">" +
                                        body + "</Commands>");
}

class CMDIOutcomeTest : public CMDIFixture, public ::testing::WithParamInterface<COutcomeCase>
{
};

TEST_P(CMDIOutcomeTest, ContainerTakesItsOutcomeFromItsChildren)
{
    // The script wraps the command in an outer composite with one child, so the final "=S" or "=F"
    // is the command's own outcome passed up through that composite.
    EXPECT_EQ(run(script(GetParam().command, 1)), GetParam().log);
}

// A step starts its outcome list again when it is prepared, so the repeat rows hold only if the
// child is prepared once and not before each round: with F,F,S, a restart each round would give F
// three times and "=F". In the conditional rows a failed check only selects the branch; without a
// branch for it the command still succeeds. In the last row the failure of "one" does not cut the
// other branch short.
const COutcomeCase kOutcomeCases[] = {
    {"EmptyComposite", composite({}), "=S"},
    {"CompositeRunsAll", composite({step("a"), step("b"), step("c")}), "a b c =S"},
    {"CompositeStopsAtFirstFailure", composite({step("a"), step("b", "F"), step("c")}), "a b =F"},
    {"RepeatTakesTheLastOutcomeFSF", repeat(3, false, slot("CommandRepeat", step("r", "F,S,F"))),
     "r r r =F"},
    {"RepeatTakesTheLastOutcomeFFS", repeat(3, false, slot("CommandRepeat", step("r", "F,F,S"))),
     "r r r =S"},
    {"RepeatAbortsAtFirstFailure", repeat(5, true, slot("CommandRepeat", step("r", "S,F,S"))),
     "r r =F"},
    {"RepeatWithoutEndStopsOnFailureWhenAsked",
     repeat(0, true, slot("CommandRepeat", step("r", "S,S,S,F"))), "r r r r =F"},
    {"RepeatWithoutChild", repeat(3, false, slot("CommandRepeat", "")), "=S"},
    {"ConditionalCheckSucceeds", conditional(step("c"), step("ok"), step("no")), "c ok =S"},
    {"ConditionalCheckFails", conditional(step("c", "F"), step("ok"), step("no")), "c no =S"},
    {"ConditionalFailedCheckWithoutBranch", conditional(step("c", "F"), step("ok"), ""), "c =S"},
    {"ConditionalBranchFails", conditional(step("c"), step("ok", "F"), ""), "c ok =F"},
    {"ConditionalFailedBranchFails", conditional(step("c", "F"), "", step("no", "F")), "c no =F"},
    {"ConditionalWithoutCheck", conditional("", step("ok"), step("no")), "=S"},
    {"TryCatchTrySucceeds", tryCatch(step("t"), step("c")), "t =S"},
    {"TryCatchCatchSucceeds", tryCatch(step("t", "F"), step("c")), "t c =S"},
    {"TryCatchCatchFails", tryCatch(step("t", "F"), step("c", "F")), "t c =F"},
    {"TryCatchWithoutCatchForgives", tryCatch(step("t", "F"), ""), "t =S"},
    {"ParallelBothSucceed", parallel(step("one"), step("two")), "one two =S"},
    {"ParallelFailsWhenOneFails", parallel(step("one", "F"), step("two")), "one two =F"},
    {"ParallelOnlySecond", parallel("", step("two", "F")), "two =F"},
    {"ParallelNeither", parallel("", ""), "=S"},
    {"ParallelWaitsForTheSlowBranch",
     parallel(step("one", "F"), composite({step("two"), step("three"), step("four")})),
     "one two three four =F"},
};

// The row's name becomes part of the test's name, so it must be unique and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, CMDIOutcomeTest, ::testing::ValuesIn(kOutcomeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Containers other than the composite bind the variables of everything nested in them when they
// start: a variable defined only by an earlier child is missing then.
TEST_F(CMDIFixture, HoistedAliasesFailContainersBeforeTheirChildren)
{
    const std::string body = composite({setter("set", "x"), boundStep("use", "x")});
    // Here the same two steps sit directly in composites and succeed, because "use" is bound only
    // after "set" has run.
    EXPECT_EQ(run(script(composite({setter("set", "x"), boundStep("use", "x")}), 1)), "set use =S");
    // The log holds no "set", so the container failed before its first child ran. It also shows
    // that the x set by the previous run is not carried over into a new script.
    EXPECT_EQ(run(script(repeat(1, false, slot("CommandRepeat", body)), 1)), "=F");
    EXPECT_EQ(run(script(tryCatch(body, ""), 1)), "=F");
    EXPECT_EQ(run(script(conditional(body, "", ""), 1)), "=F");
    EXPECT_EQ(run(script(parallel(body, ""), 1)), "=F");
    // Defined before the container starts, the binding is served.
    EXPECT_EQ(run(script(setter("set", "x") +
                             repeat(1, false, slot("CommandRepeat", boundStep("use", "x"))),
                         2)),
              "set use =S");
}

TEST_F(CMDIFixture, AliasOfAMissingVariableFailsTheCommandWithoutRunningIt)
{
    // "b" is missing from the log because the failed binding keeps it from executing, and "c"
    // because the composite stops at the first failure.
    EXPECT_EQ(run(script(step("a") + boundStep("b", "nothing") + step("c"), 3)), "a =F");
}

TEST_F(CMDIFixture, WaitOfOneSecondEndsAfterOneSecondOfVirtualTime)
{
    // The test uses start() since run() only waits for idle threads and does not advance the
    // virtual clock, which the wait needs.
    ASSERT_NE(start(script(wait(1000) + step("after"), 2)), nullptr);
    OXF::stepMs(990);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(10);
    EXPECT_EQ(CLog::take(), "after =S");
}

TEST_F(CMDIFixture, WaitOfSeventySecondsIsNotCutToSixteenBits)
{
    // Cut to sixteen bits, 70000 would become 4464, and "after" would already be in the log at the
    // first check.
    ASSERT_NE(start(script(wait(70000) + step("after"), 2)), nullptr);
    OXF::stepMs(69990);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(10);
    EXPECT_EQ(CLog::take(), "after =S");
}

TEST_F(CMDIFixture, WaitLongerThanOneMessageTimerRunsInPieces)
{
    // 65,535 ticks is the longest a single message timer runs.
    ASSERT_NE(start(script(wait(700000), 1)), nullptr);
    OXF::stepMs(699990);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(10);
    EXPECT_EQ(CLog::take(), "=S");
}

TEST_F(CMDIFixture, WaitBelowOneMillisecondFailsInsteadOfEndingTheProcess)
{
    // The missing "never" shows that the wait ended with a failure, which stopped the composite.
    EXPECT_EQ(run(script(wait(0) + step("never"), 2)), "=F");
    EXPECT_EQ(run(script(wait(-5), 1)), "=F");
}

TEST_F(CMDIFixture, ParallelWaitsAreInterleaved)
{
    ASSERT_NE(
        start(script(
            parallel(composite({wait(30), step("slow")}), composite({wait(10), step("fast")})), 1)),
        nullptr);
    // The 10 ms wait ends first, so "fast" is logged before "slow" although it is in the second
    // slot. Run one after the other, the branches would need 40 ms and log "slow" first.
    OXF::stepMs(30);
    EXPECT_EQ(CLog::take(), "fast slow =S");
}

TEST_F(CMDIFixture, RepeatWithoutEndRunsUntilAborted)
{
    // The executer terminates itself when its script is done, so the pointer may be used only
    // while the script runs. The endless repeat guarantees that up to the abort below.
    CMDI::CCmdExecuter* executer =
        start(script(repeat(0, false, slot("CommandRepeat", composite({wait(10), step("r")}))), 1));
    ASSERT_NE(executer, nullptr);
    // Each round waits 10 ms before its step, so 50 ms give five rounds and no outcome yet.
    OXF::stepMs(50);
    EXPECT_EQ(CLog::take(), "r r r r r");
    executer->setSessionVariable("$abort", 1.0);
    OXF::waitAllIdle();
    // A loop still running would log five more steps in this time; "=F" alone shows that it has
    // ended and that an abort counts as failure.
    OXF::stepMs(50);
    EXPECT_EQ(CLog::take(), "=F");
}

} // namespace
