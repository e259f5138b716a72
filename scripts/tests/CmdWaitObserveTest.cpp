// The variable wait and the variable observer, in virtual time: scripts that wait for the
// milliseconds a variable holds while the test changes it through the executer, a comparison
// that a parallel branch makes true, and a variable published as an observable for as long as
// its script runs.
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/TCSI/CObservableRegistry.h"

#include <cstdio>

namespace CmdWaitObserveTests
{

using namespace CMDITest;

std::string assign(const std::string& name, double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return element("CCmdSetVariable", "<Name>\"" + name + "\"</Name><Value>" + text + "</Value>");
}

std::string waitFor(const std::string& variable)
{
    return element("CCmdWaitVariable", "<Variable>\"" + variable + "\"</Variable>");
}

std::string observe(const std::string& variable)
{
    return element("CCmdObserveVariable", "<Variable>\"" + variable + "\"</Variable>");
}

// Waits without limit until variable a is below variable b.
std::string untilLess(const std::string& a, const std::string& b)
{
    return element("CCmdCompareVariable", "<TimeoutMs>-1</TimeoutMs><Name1>\"" + a +
                                              "\"</Name1><Comparison>\"<\"</Comparison><Name2>\"" +
                                              b + "\"</Name2>");
}

class CmdWaitVariableTest : public CMDIFixture
{
protected:
    CMDI::CCmdExecuter* startCommands(const std::vector<std::string>& commands)
    {
        std::string body;
        for (const std::string& command : commands)
            body += command;
        CMDI::CCmdExecuter* executer = start(script(body, static_cast<int>(commands.size())));
        OXF::waitAllIdle();
        return executer;
    }
    void setVariable(CMDI::CCmdExecuter* executer, const std::string& name, double value)
    {
        m_thread->run([&] { executer->setSessionVariable(name, value); });
        OXF::waitAllIdle();
    }
};

TEST_F(CmdWaitVariableTest, WaitsTheMillisecondsTheVariableHolds)
{
    ASSERT_NE(startCommands({assign("w", 2000), waitFor("w"), step("after")}), nullptr);
    OXF::stepMs(1980);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(40);
    EXPECT_EQ(CLog::take(), "after =S");
}

TEST_F(CmdWaitVariableTest, NewPositiveValueWhileWaitingKeepsTheRunningWait)
{
    CMDI::CCmdExecuter* executer = startCommands({assign("w", 2000), waitFor("w"), step("after")});
    ASSERT_NE(executer, nullptr);
    OXF::stepMs(1000);
    setVariable(executer, "w", 500);
    OXF::stepMs(600);
    EXPECT_EQ(CLog::take(), "");
    setVariable(executer, "w", 5000);
    OXF::stepMs(380);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(40);
    EXPECT_EQ(CLog::take(), "after =S");
}

TEST_F(CmdWaitVariableTest, ZeroOrLessWhileWaitingEndsTheWaitAtOnce)
{
    for (const double reset : {0.0, -3.0})
    {
        CMDI::CCmdExecuter* executer =
            startCommands({assign("w", 2000), waitFor("w"), step("after")});
        ASSERT_NE(executer, nullptr);
        OXF::stepMs(1000);
        EXPECT_EQ(CLog::take(), "");
        setVariable(executer, "w", reset);
        EXPECT_EQ(CLog::take(), "after =S") << reset;
    }
}

TEST_F(CmdWaitVariableTest, NothingToWaitForEndsAtOnce)
{
    for (const double value : {0.0, -1.0})
        EXPECT_EQ(run(script(assign("w", value) + waitFor("w") + step("after"), 3)), "after =S")
            << value;
}

TEST_F(CmdWaitVariableTest, VariableNotSetFails)
{
    CTraceCapture traces;
    EXPECT_EQ(run(script(assign("x", 1) + waitFor("w") + step("after"), 3)), "=F");
    EXPECT_EQ(traces.take("CCmdWaitVariable"),
              "2 CCmdWaitVariable: Context contains no variable: w");
}

TEST_F(CmdWaitVariableTest, ChangeAfterTheWaitEndedDoesNothing)
{
    CMDI::CCmdExecuter* executer =
        startCommands({assign("w", 100), assign("a", 3), assign("b", 2), waitFor("w"),
                       step("after"), untilLess("a", "b")});
    ASSERT_NE(executer, nullptr);
    OXF::stepMs(120);
    EXPECT_EQ(CLog::take(), "after");
    setVariable(executer, "w", 0);
    setVariable(executer, "w", 50);
    OXF::stepMs(200);
    EXPECT_EQ(CLog::take(), "");
    setVariable(executer, "a", 1);
    EXPECT_EQ(CLog::take(), "=S");
}

// A parallel command whose two branches are composites of the given commands.
std::string inParallel(const std::string& one, int oneCount, const std::string& two, int twoCount)
{
    auto branch = [](const char* slot, const std::string& commands, int count) {
        return std::string("<") + slot + " TYPE=\"CCmdComposite\"><Commands SIZE=\"" +
               std::to_string(count) + "\">" + commands + "</Commands></" + slot + ">";
    };
    return element("CCmdParallel",
                   branch("Command1", one, oneCount) + branch("Command2", two, twoCount));
}

std::string compareWithin(int32_t timeoutMs)
{
    return element("CCmdCompareVariable",
                   "<TimeoutMs>" + std::to_string(timeoutMs) +
                       "</TimeoutMs><Name1>\"a\"</Name1><Comparison>\"<\"</Comparison>"
                       "<Name2>\"b\"</Name2>");
}

TEST_F(CmdWaitVariableTest, CompareHoldsWhenAParallelBranchSetsItsOperandAfterOneSecond)
{
    ASSERT_NE(startCommands({assign("a", 3), assign("b", 2),
                             inParallel(compareWithin(5000) + step("compared"), 2,
                                        wait(1000) + assign("a", 1), 2)}),
              nullptr);
    OXF::stepMs(990);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "compared =S");
}

TEST_F(CmdWaitVariableTest, CompareFailsAfterItsTimeoutWhenNoBranchHelps)
{
    ASSERT_NE(startCommands({assign("a", 3), assign("b", 2),
                             inParallel(compareWithin(5000) + step("compared"), 2,
                                        wait(1000) + assign("a", 2.5), 2)}),
              nullptr);
    OXF::stepMs(4990);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "=F");
}

// The observables of the registry as "name=value" for the float ones.
std::string observedFloats()
{
    std::string written;
    {
        CTextWriter writer([&](const std::string& text) { written = text; }, "|");
        TCSI::CObservableRegistry::getInstance()->writeObservables(writer);
    }
    // A value observable: zone id | name | type code | value |. Other observables (the running
    // executers: thread | path | running command |) are stepped over.
    std::vector<std::string> fields;
    for (size_t start = 0, bar; (bar = written.find('|', start)) != std::string::npos;
         start = bar + 1)
        fields.push_back(written.substr(start, bar - start));
    const auto isNumber = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    std::string floats;
    for (size_t i = 0; i + 3 < fields.size();)
    {
        if (isNumber(fields[i]) && !fields[i + 1].empty() && fields[i + 2] == "6")
        {
            floats += (floats.empty() ? "" : " ") + fields[i + 1] + "=" + fields[i + 3];
            i += 4;
        }
        else
            ++i;
    }
    return floats;
}

class CmdObserveVariableTest : public CmdWaitVariableTest
{
};

TEST_F(CmdObserveVariableTest, PublishesTheVariableFromPreparationToTheEnd)
{
    const std::string before = observedFloats();
    CMDI::CCmdExecuter* executer =
        startCommands({assign("a", 3), assign("b", 2), untilLess("a", "b"), assign("speed", 1.5),
                       observe("speed"), untilLess("b", "a")});
    ASSERT_NE(executer, nullptr);
    // Prepared, not yet run: the observable exists with 0.
    EXPECT_EQ(observedFloats(), before + (before.empty() ? "" : " ") + "speed=0");
    setVariable(executer, "a", 1);
    EXPECT_EQ(observedFloats(), before + (before.empty() ? "" : " ") + "speed=1.5");
    setVariable(executer, "speed", -7.25);
    EXPECT_EQ(observedFloats(), before + (before.empty() ? "" : " ") + "speed=-7.25");
    setVariable(executer, "b", 0);
    EXPECT_EQ(CLog::take(), "=S");
    EXPECT_EQ(observedFloats(), before);
}

TEST_F(CmdObserveVariableTest, VariableNotSetFails)
{
    CTraceCapture traces;
    const std::string before = observedFloats();
    EXPECT_EQ(run(script(assign("x", 1) + observe("speed") + step("after"), 3)), "=F");
    EXPECT_EQ(traces.take("CCmdObserveVariable"),
              "2 CCmdObserveVariable: Context contains no variable: speed");
    EXPECT_EQ(observedFloats(), before);
}

} // namespace CmdWaitObserveTests
