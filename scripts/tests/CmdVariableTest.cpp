// The variable commands: each case runs a script that sets variables and applies one command,
// then checks the script's outcome and the variables left in the session.
#include "scripts/tests/CMDITestSupport.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

using namespace CMDITest;

namespace
{

std::string num(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string setVar(const std::string& name, double value)
{
    return element("CCmdSetVariable",
                   "<Name>\"" + name + "\"</Name><Value>" + num(value) + "</Value>");
}

std::string increment(const std::string& name, double value)
{
    return element("CCmdIncrementVariable",
                   "<Name>\"" + name + "\"</Name><Value>" + num(value) + "</Value>");
}

std::string calculate(const std::string& result, const std::string& a, const std::string& op,
                      const std::string& b)
{
    return element("CCmdCalculateVariable", "<NameResult>\"" + result + "\"</NameResult><Name1>\"" +
                                                a + "\"</Name1><Calculation>\"" + op +
                                                "\"</Calculation><Name2>\"" + b + "\"</Name2>");
}

std::string mapping(const std::string& name, const std::vector<std::pair<double, double>>& pairs)
{
    std::string body = "<Name>\"" + name + "\"</Name><Type>0</Type><Size>" +
                       std::to_string(pairs.size()) + "</Size>";
    for (const auto& [key, value] : pairs)
        body += "<Key>" + num(key) + "</Key><Value>" + num(value) + "</Value>";
    return element("CCmdValueMapping", body);
}

std::string mapValues(const std::string& name, const std::string& in, const std::string& out)
{
    return element("CCmdMapVariableValues",
                   "<MappingName>\"" + name + "\"</MappingName><Variable1>\"" + in +
                       "\"</Variable1><Variable2>\"" + out + "\"</Variable2>");
}

class CVariableCommandFixture : public CMDIFixture
{
protected:
    // Runs the commands as one script; answers "=S"/"=F" and fills the session's variables
    // named in wanted (absent ones are left out).
    std::string runScript(const std::vector<std::string>& commands,
                          std::map<std::string, double>& values,
                          const std::vector<std::string>& wanted)
    {
        std::string body;
        for (const std::string& command : commands)
            body += command;
        CMDI::CCmdExecuter* executer = nullptr;
        m_thread->run([&] {
            executer = new CMDI::CCmdExecuter(m_thread->get());
            if (executer->loadFromString(script(body, static_cast<int>(commands.size()))))
                executer->execute(&m_result, false);
            else
            {
                executer->terminate();
                executer = nullptr;
            }
        });
        if (executer == nullptr)
            return "load failed";
        OXF::waitAllIdle();
        m_thread->run([&] {
            if (auto* variables = executer->getSession().getVariableContext(false))
            {
                for (const std::string& name : wanted)
                {
                    double value = 0.0;
                    if (variables->getVariable(name, value))
                        values[name] = value;
                }
            }
            executer->terminate();
        });
        OXF::waitAllIdle();
        return CLog::take();
    }
};

struct CVariableCase
{
    const char* name;
    std::vector<std::string> commands;
    const char* outcome;
    // Expected variable "r" (NaN: must be absent; infinity compares exactly).
    double r;
};

class CmdVariableTest : public CVariableCommandFixture,
                        public ::testing::WithParamInterface<CVariableCase>
{
};

TEST_P(CmdVariableTest, CommandGivesOutcomeAndResult)
{
    std::map<std::string, double> values;
    EXPECT_EQ(runScript(GetParam().commands, values, {"r"}), GetParam().outcome);
    if (std::isnan(GetParam().r))
        EXPECT_EQ(values.count("r"), 0u);
    else
    {
        ASSERT_EQ(values.count("r"), 1u);
        EXPECT_EQ(values["r"], GetParam().r);
    }
}

const double kAbsent = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string> calc(double a, const std::string& op, double b)
{
    return {setVar("a", a), setVar("b", b), calculate("r", "a", op, "b")};
}

const CVariableCase kVariableCases[] = {
    {"SetCreatesTheVariable", {setVar("r", 4.5)}, "=S", 4.5},
    {"IncrementWithoutContextFails", {increment("r", 1)}, "=F", kAbsent},
    {"IncrementOfMissingVariableFails", {setVar("x", 1), increment("r", 1)}, "=F", kAbsent},
    {"IncrementByMinusOneDecrements", {setVar("r", 3), increment("r", -1)}, "=S", 2},
    {"Multiply", calc(3, "*", 4), "=S", 12},
    {"Divide", calc(3, "/", 4), "=S", 0.75},
    {"DivideByZeroGivesInfinity", calc(3, "/", 0), "=S", std::numeric_limits<double>::infinity()},
    {"Add", calc(3, "+", 4), "=S", 7},
    {"Subtract", calc(3, "-", 4), "=S", -1},
    {"WrapAbove", calc(7, "%", 5), "=S", 2},
    {"WrapAboveTwice", calc(12, "%", 5), "=S", 7},
    {"WrapEqual", calc(5, "%", 5), "=S", 5},
    {"WrapNegative", calc(-3, "%", 5), "=S", 8},
    {"BlankBeforeOperatorIsInvalid", calc(3, " +", 4), "=F", kAbsent},
    {"MissingOperandFails", {setVar("a", 1), calculate("r", "a", "+", "b")}, "=F", kAbsent},
    {"ResultMayOverwriteAnOperand",
     {setVar("r", 2), setVar("b", 5), calculate("r", "r", "*", "b")},
     "=S",
     10},
    {"MappingFoundAfterItRan",
     {mapping("m", {{1.5, 10}, {2, 20}}), setVar("x", 2), mapValues("m", "x", "r")},
     "=S",
     20},
    {"MappingNotYetRun",
     {setVar("x", 2), mapValues("m", "x", "r"), mapping("m", {{2, 20}})},
     "=F",
     kAbsent},
    {"MappingKeysMatchExactly",
     {mapping("m", {{1.5, 10}}), setVar("x", 1.5000001), mapValues("m", "x", "r")},
     "=F",
     kAbsent},
    {"EmptyMappingMapsNothing",
     {mapping("m", {}), setVar("x", 0), mapValues("m", "x", "r")},
     "=F",
     kAbsent},
    {"MappingInputMissing", {mapping("m", {{0, 1}}), mapValues("m", "x", "r")}, "=F", kAbsent},
    {"LaterMappingOfTheSameNameWins",
     {mapping("m", {{1, 10}}), mapping("m", {{1, 11}}), setVar("x", 1), mapValues("m", "x", "r")},
     "=S",
     11},
    {"RepeatedKeyKeepsTheLaterValue",
     {mapping("m", {{1, 10}, {1, 12}}), setVar("x", 1), mapValues("m", "x", "r")},
     "=S",
     12},
};

std::string compareCmd(int32_t timeoutMs, const std::string& op)
{
    return element("CCmdCompareVariable", "<TimeoutMs>" + std::to_string(timeoutMs) +
                                              "</TimeoutMs><Name1>\"a\"</Name1><Comparison>\"" +
                                              op + "\"</Comparison><Name2>\"b\"</Name2>");
}

std::string check(const std::string& name, const std::string& value)
{
    return element("CCmdCheckVariable", "<TimeoutMs>0</TimeoutMs><Name>\"" + name +
                                            "\"</Name><Value>" + value + "</Value>");
}

std::vector<std::string> compared(double a, const std::string& op, double b)
{
    return {setVar("a", a), setVar("b", b), compareCmd(0, op), setVar("r", 1)};
}

const CVariableCase kCompareCases[] = {
    {"LessHolds", compared(1, "<", 2), "=S", 1},
    {"GreaterFails", compared(1, ">", 2), "=F", kAbsent},
    {"EqualHolds", compared(2, "==", 2), "=S", 1},
    {"NotEqualHolds", compared(1, "!=", 2), "=S", 1},
    {"UnknownOperatorIsFalse", compared(1, "=<", 2), "=F", kAbsent},
    {"CheckExactValueHolds", {setVar("a", 3), check("a", "3"), setVar("r", 1)}, "=S", 1},
    {"CheckNearValueFails",
     {setVar("a", 3.0000001), check("a", "3"), setVar("r", 1)},
     "=F",
     kAbsent},
    {"CheckWithoutContextFails", {check("a", "3"), setVar("r", 1)}, "=F", kAbsent},
    {"MissingOperandIsFalse", {setVar("a", 1), compareCmd(0, "<"), setVar("r", 1)}, "=F", kAbsent},
};

INSTANTIATE_TEST_SUITE_P(Compare, CmdVariableTest, ::testing::ValuesIn(kCompareCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, CmdVariableTest, ::testing::ValuesIn(kVariableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CVariableCommandFixture, TimeToVariableMeasuresFromThePreparation)
{
    std::map<std::string, double> values;
    EXPECT_EQ(runScript({element("CCmdTimeToVariable", "<Name>\"t\"</Name>")}, values, {"t"}),
              "=S");
    ASSERT_EQ(values.count("t"), 1u);
    EXPECT_GE(values["t"], 0.0);
    EXPECT_EQ(values["t"], std::floor(values["t"]));
}

} // namespace

namespace
{

class CmdCompareWaitTest : public CMDIFixture
{
};

TEST_F(CmdCompareWaitTest, FalseTestFailsWhenItsTimeoutExpires)
{
    ASSERT_NE(start(script(setVar("a", 3) + setVar("b", 2) + compareCmd(5000, "<"), 3)), nullptr);
    OXF::waitAllIdle();
    OXF::stepMs(4980);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(40);
    EXPECT_EQ(CLog::take(), "=F");
}

TEST_F(CmdCompareWaitTest, EndlessWaitEndsWhenAChangeMakesTheTestTrue)
{
    CMDI::CCmdExecuter* executer =
        start(script(setVar("a", 3) + setVar("b", 2) + compareCmd(-1, "<"), 3));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    OXF::stepMs(100000);
    EXPECT_EQ(CLog::take(), "");
    m_thread->run([&] { executer->setSessionVariable("a", 2.5); });
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "");
    m_thread->run([&] { executer->setSessionVariable("a", 1); });
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "=S");
}

} // namespace
