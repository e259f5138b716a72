// The I/O script commands run by the script executer against fake points registered by name,
// in virtual time: reads into variables, writes from variables and constants, the digital
// check with its polling, the permanent ties, the texts of missing points and variables, and
// the refused polling periods.
#include "IOPIFakePoints.h"
#include "IOPIRampTestSupport.h"
#include "cmake/TestSourceRoot.h"

#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/CStepperRampStrategySimpleRamp.h"
#include "io/IOPI/IOPIRegistration.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace CMDITest;
using namespace IOPITest;

// Builds a quoted text parameter: text("Name", "v") gives <Name>"v"</Name>. The value goes in as
// it is, without escaping, so a caller that needs a backslash in the script has to pass it
// doubled.
std::string text(const std::string& name, const std::string& value)
{
    return "<" + name + ">\"" + value + "\"</" + name + ">";
}

// Builds an unquoted numeric parameter. With %.17g a double survives the trip through the script
// text unchanged, while whole numbers stay short: 1 is written as 1. The result is cut at 63
// characters and the name appears in it twice, so names have to stay short: beside a 24-character
// value there is room for 17 characters.
std::string number(const std::string& name, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "<%s>%.17g</%s>", name.c_str(), value, name.c_str());
    return buffer;
}

// A command that gives a variable its value from inside the script, so that the commands listed
// after it find the variable defined.
std::string setVar(const std::string& name, double value)
{
    return element("CCmdSetVariable", text("Name", name) + number("Value", value));
}

// Runs scripts on the fixture's thread against fakes that are members of the test object. The
// registry is given their addresses, so the fakes have to outlive it; TearDown() deletes the
// registry while they still exist. Work on the executer goes through m_thread->run().
class IOPICommandTest : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        IOPI::registerCommandCreators();
        // A new registry for each test, so names registered by one test cannot be found by the
        // next. It has to be in place before getInstance() is asked for it below.
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
        registry->registerIOPoint("diSwitch", &input);
        registry->registerIOPoint("aiPedal", &analog);
        registry->registerIOPoint("doLamp", &output);
        registry->registerIOPoint("aoMotor", &analogOutput);
        registry->registerIOPoint("IO_MachinePosition", &position);
        registry->registerIOPoint("diSpeed", &speed);
        registry->registerIOPoint("stNeedle", &stepper);
        registry->registerIOPoint("uartEcho", &uart);
        registry->registerIOPoint("comHost", &channel);
        // Together with the lower limit of 0 this is the range that the ranges command is expected
        // to report.
        analog.rangeMax = 1023;
    }

    void TearDown() override
    {
        // Stops a script that is still held, on the executer's own thread, before the base fixture
        // is torn down. A test that terminates its executer itself sets the pointer to null, which
        // keeps this from terminating it a second time.
        if (m_executer != nullptr)
            m_thread->run([this] { m_executer->terminate(); });
        CMDIFixture::TearDown();
        // Comes last, so that commands being stopped above can still reach the registry and the
        // points in it.
        IOPI::IIOPointMGR::deleteInstance();
    }

    // Starts the commands as one script that stays (not terminated when it ends).
    void begin(const std::vector<std::string>& commands)
    {
        std::string body;
        for (const std::string& command : commands)
            body += command;
        // Captures the local body by reference, which relies on run() coming back only after the
        // lambda has finished; variable() relies on the same. The ASSERT_TRUE inside leaves only
        // the lambda: when loading fails, the script is not executed but begin() itself still
        // carries on.
        m_thread->run([&] {
            m_executer = new CMDI::CCmdExecuter(m_thread->get());
            ASSERT_TRUE(
                m_executer->loadFromString(script(body, static_cast<int>(commands.size()))));
            m_executer->execute(&m_result, false);
        });
        // Lets everything that needs no passing of time finish, so that a test can look at the
        // outcome straight after begin(). Virtual time moves only through stepMs().
        OXF::waitAllIdle();
    }

    // The script's outcome so far ("=S", "=F" or "").
    std::string outcome() { return CLog::take(); }

    // A session variable, or NaN when absent.
    double variable(const std::string& name)
    {
        // The NaN stays when there is no variable context or the name is not in it. NaN is unequal
        // to everything, so an EXPECT_EQ on an absent variable fails, and a test that expects
        // absence has to use std::isnan.
        double value = std::nan("");
        m_thread->run([&] {
            if (auto* variables = m_executer->getSession().getVariableContext(false))
                variables->getVariable(name, value);
        });
        return value;
    }

    // Changes a variable from outside the running script, on the executer's thread. Commands that
    // watch the variable react to it; the polling period tests look at the timers right after this
    // call, without stepping time. Passing true asks for a context that can be written to, so the
    // result is used without the null check made in variable().
    void setSessionVariable(const std::string& name, double value)
    {
        m_thread->run(
            [&] { m_executer->getSession().getVariableContext(true)->setVariable(name, value); });
    }

    // Null while no script is held. begin() overwrites it without terminating the previous
    // executer, so a test that starts a second script has to terminate the first and reset this
    // pointer beforehand.
    CMDI::CCmdExecuter* m_executer = nullptr;
    CFakeDigitalInput input;
    CFakeAnalogInput analog;
    CFakeDigitalOutput output;
    CFakeAnalogOutput analogOutput;
    CFakeMachinePosition position;
    CFakeSpeedMeasuring speed;
    CFakeStepper stepper;
    CFakeUartDevice uart;
    CFakeCommunicationChannel channel;
};

TEST_F(IOPICommandTest, ReadsCreateTheirVariables)
{
    input.value = 1;
    analog.value = 700;
    position.position = 42;
    begin(
        {element("CCmdIOPDigitalInputToVariable", text("Name", "diSwitch") + text("Variable", "d")),
         element("CCmdIOPAnalogInputToVariable", text("Name", "aiPedal") + text("Variable", "a")),
         element("CCmdIOPMachinePositionToVariable",
                 text("Name", "IO_MachinePosition") + text("Variable", "m")),
         element("CCmdIOPRangesToVariables", text("Name", "aiPedal") +
                                                 text("VariableMinRange", "lo") +
                                                 text("VariableMaxRange", "hi"))});
    EXPECT_EQ(outcome(), "=S");
    EXPECT_EQ(variable("d"), 1.0);
    EXPECT_EQ(variable("a"), 700.0);
    EXPECT_EQ(variable("m"), 42.0);
    EXPECT_EQ(variable("lo"), 0.0);
    EXPECT_EQ(variable("hi"), 1023.0);
    // Nothing in the fixture opens or activates the points, so the single open and activation come
    // from the digital read command itself.
    EXPECT_EQ(input.opens.load(), 1);
    EXPECT_EQ(input.activations.load(), 1);
    EXPECT_EQ(analog.lastFilterCount.load(), 1);
}

// One refusal: the command, its parameters, and the text expected after the command's name and ":
// " in the trace.
struct CFailureCase
{
    const char* command;
    std::string body;
    const char* trace;
};

class IOPICommandFailureTest : public IOPICommandTest,
                               public ::testing::WithParamInterface<CFailureCase>
{
};

// Missing points, points of another kind, failed reads and writes, missing variables: the
// command fails with its text, never an exception or an assertion.
TEST_P(IOPICommandFailureTest, FailsWithItsText)
{
    // Has to exist before the script starts, because the failure is traced during begin().
    CTraceCapture traces;
    // Both faults are set for all cases but matter only where a command gets as far as reading
    // diSwitch or writing doLamp. The cases with missing or wrong points have to fail with their
    // own text in spite of them.
    input.failReads = true;
    output.failWrites = true;
    begin({element(GetParam().command, GetParam().body)});
    EXPECT_EQ(outcome(), "=F");
    const std::string traced = traces.take(GetParam().command);
    EXPECT_NE(traced.find(std::string(GetParam().command) + ": " + GetParam().trace),
              std::string::npos)
        << traced;
}

// Besides unknown names, the cases use points that are registered but of the wrong kind, such as
// aiPedal where a digital input is needed. This shows that a command checks the kind of the point
// and not only that the name exists.
INSTANTIATE_TEST_SUITE_P(
    Texts, IOPICommandFailureTest,
    ::testing::Values(
        CFailureCase{"CCmdIOPDigitalInputToVariable",
                     text("Name", "diNowhere") + text("Variable", "v"),
                     "Invalid DigitalInput diNowhere"},
        CFailureCase{"CCmdIOPDigitalInputToVariable",
                     text("Name", "aiPedal") + text("Variable", "v"),
                     "Invalid DigitalInput aiPedal"},
        CFailureCase{"CCmdIOPDigitalInputToVariable",
                     text("Name", "diSwitch") + text("Variable", "v"),
                     "Cant read from DigitalInput diSwitch"},
        CFailureCase{"CCmdIOPDigitalInputToVariableEx",
                     text("Name", "doLamp") + text("Variable", "v") + number("Enable", 1) +
                         number("Startup", 1) + number("Disable", 1),
                     "Invalid DigitalInput doLamp"},
        CFailureCase{"CCmdIOPAnalogInputToVariable",
                     text("Name", "diSwitch") + text("Variable", "v"),
                     "Invalid AnalogInput diSwitch"},
        CFailureCase{"CCmdIOPMachinePositionToVariable",
                     text("Name", "aiPedal") + text("Variable", "v"),
                     "Invalid MachinePosition aiPedal"},
        CFailureCase{"CCmdIOPRangesToVariables",
                     text("Name", "IO_MachinePosition") + text("VariableMinRange", "a") +
                         text("VariableMaxRange", "b"),
                     "Invalid numeric IOPoint IO_MachinePosition"},
        CFailureCase{"CCmdIOPVariableToDigitalOutput",
                     text("Name", "doLamp") + text("Variable", "nothing"),
                     "Context contains no variable: nothing"},
        CFailureCase{"CCmdIOPVariableToAnalogOutput",
                     text("Name", "doLamp") + text("Variable", "v"), "Invalid AnalogOutput doLamp"},
        CFailureCase{"CCmdIOPDigitalOutputSetValue", text("Name", "doLamp") + number("Value", 1),
                     "Value could not be set on DigitalOutput doLamp"},
        CFailureCase{"CCmdIOPAnalogOutputSetValue", text("Name", "aoNowhere") + number("Value", 1),
                     "Invalid AnalogOutput aoNowhere"},
        CFailureCase{"CCmdIOPDigitalInputCheckValue",
                     number("TimeoutMs", 100) + text("Name", "diNowhere") + number("Value", 1) +
                         number("PollingTimeMs", 30),
                     "Invalid DigitalInput diNowhere"},
        CFailureCase{"CCmdIOPDigitalInputCheckValue",
                     number("TimeoutMs", 100) + text("Name", "diSwitch") + number("Value", 1) +
                         number("PollingTimeMs", 0),
                     "PollingTimeMs 0 must be above 0"},
        CFailureCase{"CCmdIOPInputToVariablePermanently",
                     text("Name", "doLamp") + text("Variable", "v") + text("PollingTimeMs", "10"),
                     "Invalid IOP-Input doLamp or failed to read"}));

TEST_F(IOPICommandTest, WritesTakeVariablesTowardZeroAndConstants)
{
    // The fractions are chosen to tell truncation from other conversions: 2.9 has to become 2,
    // where rounding would give 3, and -3.5 has to become -3, where rounding down would give -4.
    begin(
        {setVar("v", 2.9), setVar("w", -3.5),
         element("CCmdIOPVariableToDigitalOutput", text("Name", "doLamp") + text("Variable", "v")),
         element("CCmdIOPVariableToAnalogOutput",
                 text("Name", "aoMotor") + text("Variable", "w"))});
    EXPECT_EQ(outcome(), "=S");
    EXPECT_EQ(output.value.load(), 2u);
    // The cast brings the stored value back to a signed number, so that it can be compared with
    // -3.
    EXPECT_EQ(static_cast<int32_t>(analogOutput.value.load()), -3);
    // The first executer is stopped and forgotten here because the next begin() replaces the
    // pointer.
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;

    begin({element("CCmdIOPDigitalOutputSetValue", text("Name", "doLamp") + number("Value", 7))});
    EXPECT_EQ(outcome(), "=S");
    EXPECT_EQ(output.value.load(), 7u);
}

TEST_F(IOPICommandTest, ExtendedReadOpensActivatesAndDeactivatesAsTold)
{
    // With all three flags at 0 the command reads the point without touching its state, and still
    // succeeds.
    begin({element("CCmdIOPDigitalInputToVariableEx",
                   text("Name", "diSwitch") + text("Variable", "v") + number("Enable", 0) +
                       number("Startup", 0) + number("Disable", 0))});
    EXPECT_EQ(outcome(), "=S");
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;
    // The counters are looked at only after the script is stopped and the threads are idle, so a
    // deactivation made while stopping would be counted too.
    OXF::waitAllIdle();
    EXPECT_EQ(input.opens.load() + input.activations.load() + input.deactivations.load(), 0);

    begin({element("CCmdIOPDigitalInputToVariableEx",
                   text("Name", "diSwitch") + text("Variable", "v") + number("Enable", 1) +
                       number("Startup", 1) + number("Disable", 1))});
    EXPECT_EQ(outcome(), "=S");
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;
    OXF::waitAllIdle();
    // The first script left all counters at 0, so these totals belong to the second script alone.
    EXPECT_EQ(input.opens.load(), 1);
    EXPECT_EQ(input.activations.load(), 1);
    EXPECT_EQ(input.deactivations.load(), 1);
}

// Waits for diSwitch to become 1. The tests use a timeout above 0 as a limit, 0 for a single look
// and a negative one for waiting without limit.
std::string check(int32_t timeoutMs, int32_t pollingMs)
{
    return element("CCmdIOPDigitalInputCheckValue",
                   number("TimeoutMs", timeoutMs) + text("Name", "diSwitch") + number("Value", 1) +
                       number("PollingTimeMs", pollingMs));
}

TEST_F(IOPICommandTest, CheckPollsUntilItsTimeoutHasPassed)
{
    begin({check(100, 30)});
    // Taken after begin(), so the read made at execution is left out of the count below.
    const int before = input.reads.load();
    // The timeout of 100 ms is noticed only at a poll. Polls come at 30, 60, 90 and 120 ms, so at
    // 110 ms the command is still undecided, and the poll at 120 ms, the fourth, makes it fail.
    OXF::stepMs(110);
    EXPECT_EQ(outcome(), "");
    OXF::stepMs(20);
    EXPECT_EQ(outcome(), "=F");
    EXPECT_EQ(input.reads.load() - before, 4) << "four polls after the check at execution";
}

TEST_F(IOPICommandTest, CheckWithoutTimeoutFailsAtOnceAndNegativePollsUntilTheValueMatches)
{
    // The failure has to show without any stepMs(): a timeout of 0 leaves no time for a later
    // poll.
    begin({check(0, 30)});
    EXPECT_EQ(outcome(), "=F");
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;

    begin({check(-1, 30)});
    // A hundred polling periods pass without a decision. Once the value is 1, the next poll, at
    // most 30 ms away, ends the command with success.
    OXF::stepMs(3000);
    EXPECT_EQ(outcome(), "");
    input.value = 1;
    OXF::stepMs(30);
    EXPECT_EQ(outcome(), "=S");
}

// Ties a point to the variable v. The period is passed as text because the command accepts more
// than plain numbers there: a number such as "100", a number with a suffix such as "20ms", or the
// name of a variable that holds the period.
std::string tieToVariable(const std::string& name, const std::string& polling)
{
    return element("CCmdIOPInputToVariablePermanently",
                   text("Name", name) + text("Variable", "v") + text("PollingTimeMs", polling));
}

TEST_F(IOPICommandTest, InputToVariableKeepsPollingUntilStopped)
{
    input.value = 1;
    // The "hold" step does not finish, which keeps the script running. Without it the script would
    // end right after the tie was set up, and the polling would end with it.
    begin({tieToVariable("diSwitch", "100"), step("hold", "W")});
    EXPECT_EQ(variable("v"), 1.0) << "at once";
    input.value = 0;
    OXF::stepMs(100);
    EXPECT_EQ(variable("v"), 0.0);
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;
    OXF::waitAllIdle();
    // Counts the active timers after the script is stopped and all is idle, so a timer left behind
    // by the tie would show here.
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 0) << "stopping ends the polling";
}

TEST_F(IOPICommandTest, PollingPeriodFollowsItsVariable)
{
    analog.value = 5;
    // The period variable is set before the tie is executed, since the tie looks its name up at
    // that moment.
    begin({setVar("period", 0), tieToVariable("aiPedal", "period"), step("hold", "W")});
    const int afterFirst = analog.reads.load();
    OXF::stepMs(200);
    EXPECT_EQ(analog.reads.load(), afterFirst) << "period 0: only the first reading";
    setSessionVariable("period", 50);
    OXF::stepMs(200);
    // 200 ms at a period of 50 ms make exactly four reads. The change of the variable itself
    // therefore starts the timer but adds no reading of its own.
    EXPECT_EQ(analog.reads.load(), afterFirst + 4);
    setSessionVariable("period", 0);
    OXF::stepMs(200);
    // Setting the period back to 0 stops the running timer, so the count stays where it was.
    EXPECT_EQ(analog.reads.load(), afterFirst + 4);
}

TEST_F(IOPICommandTest, PollingPeriodAsTextWithASuffixAndUndefinedNames)
{
    speed.value = 1234;
    begin({tieToVariable("diSpeed", "20ms"), step("hold", "W")});
    EXPECT_EQ(variable("v"), 1234.0);
    speed.value = 99;
    OXF::stepMs(20);
    EXPECT_EQ(variable("v"), 99.0);
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;
    // Empties the log of whatever the first script left, so that the "=F" below can come only from
    // the second.
    outcome();

    CTraceCapture traces;
    input.value = 1;
    // "abc" is neither a number nor a defined variable. The command reads the point and writes v
    // before it finds that out, so it fails and still leaves the first value behind.
    begin({tieToVariable("diSwitch", "abc")});
    EXPECT_EQ(outcome(), "=F");
    EXPECT_EQ(variable("v"), 1.0) << "the first reading is written";
    EXPECT_NE(traces.take("CCmdIOPInputToVariablePermanently")
                  .find("PollingTimeMs-Variable: abc not defined!"),
              std::string::npos);
}

TEST_F(IOPICommandTest, TieThatFailedReadsAgainWhenExecutedAgain)
{
    input.failReads = true;
    // AbortOnFailure 0 lets the repeat go on after the first failed execution, so the same command
    // object is executed twice. The input command is written out by hand because here it sits in a
    // CommandRepeat tag that carries the type.
    begin({element("CCmdRepeat", "<RepeatCount>2</RepeatCount><AbortOnFailure>0</AbortOnFailure>"
                                 "<CommandRepeat TYPE=\"CCmdIOPInputToVariablePermanently\">" +
                                     text("Name", "diSwitch") + text("Variable", "v") +
                                     text("PollingTimeMs", "0") + "</CommandRepeat>")});
    // Only empties the log; what the repeat itself reports is not judged here. A command that took
    // its failed first try for a standing tie would stop at one read.
    outcome();
    EXPECT_GE(input.reads.load(), 2) << "the second execution reads again";
}

TEST_F(IOPICommandTest, PeriodBeyondTheTimersLimitIsRefused)
{
    CTraceCapture traces;
    begin({tieToVariable("diSwitch", "700000")});
    EXPECT_EQ(outcome(), "=F");
    EXPECT_NE(
        traces.take("CCmdIOPInputToVariablePermanently").find("PollingTimeMs 700000 above 655350"),
        std::string::npos);
    // The period is refused before any timer is started.
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 0);
}

TEST_F(IOPICommandTest, PeriodVariableBeyondTheTimersLimitStopsThePolling)
{
    CTraceCapture traces;
    begin({setVar("period", 10), tieToVariable("diSwitch", "period"), step("hold", "W")});
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 1);
    setSessionVariable("period", 1e9);
    // No time is stepped in between: the tie reacts to the change of the variable itself, not at
    // its next poll. The refused 1e9 is still traced in full as 1000000000.
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 0);
    EXPECT_NE(traces.take("CCmdIOPInputToVariablePermanently")
                  .find("PollingTimeMs 1000000000 above 655350, polling stopped"),
              std::string::npos);
    setSessionVariable("period", 20);
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 1) << "a later valid period polls again";
}

// Unlike tieToVariable(), this tie adds the changes of the input to a running total, kept within
// RangeMin and RangeMax, and writes that total to t. With the fixed period of 10 ms, one
// stepMs(10) makes one poll.
std::string tie(const std::string& name, double initial, double rangeMin, double rangeMax)
{
    return element("CCmdIOPInputTiesVariablePermanently",
                   text("Name", name) + text("Variable", "t") + text("PollingTimeMs", "10") +
                       number("InitialValue", initial) + number("RangeMin", rangeMin) +
                       number("RangeMax", rangeMax));
}

TEST_F(IOPICommandTest, TieAccumulatesTheShorterWayRoundTheMachinePosition)
{
    position.position = 140;
    begin({tie("IO_MachinePosition", 0, -1000, 1000), step("hold", "W")});
    // The first reading, 140, is only the starting point for later differences, so t still has its
    // initial value.
    EXPECT_EQ(variable("t"), 0.0);
    // The scale wraps after 144 positions. From 140 to 2 is -138, the shorter way +6, so t is 6.
    // From 2 to 5 adds 3 and gives 9. From 5 to 120 is +115, the shorter way -29, which gives -20.
    // None of these comes near the range limits.
    const std::pair<int, double> moves[] = {{2, 6}, {5, 9}, {120, -20}};
    for (const auto& [to, expected] : moves)
    {
        position.position = to;
        OXF::stepMs(10);
        EXPECT_EQ(variable("t"), expected) << "to " << to;
    }
}

TEST_F(IOPICommandTest, TieClampsAtItsRangeAndCountsADigitalInputRoundItsTwoValues)
{
    analog.rangeMax = 1023;
    analog.value = 0;
    // Both ties write to the same variable t, but each keeps a total of its own. The pedal's total
    // runs up to its limit of 10 and does not leak into the digital tie's total, which starts at
    // 5.
    begin({tie("aiPedal", 0, -10, 10), tie("diSwitch", 5, 0, 100), step("hold", "W")});
    for (int value : {8, 16, 24})
    {
        analog.value = value;
        OXF::stepMs(10);
    }
    EXPECT_EQ(variable("t"), 5.0) << "the last tie written is the digital one";
    // Traced from 5: 0 to 1 adds 1 and gives 6; 1 to 0 is -1, which on a scale of two values
    // counts as +1 and gives 7; 0 to 1 gives 8.
    for (int value : {1, 0, 1})
    {
        input.value = value;
        OXF::stepMs(10);
    }
    EXPECT_EQ(variable("t"), 8.0) << "1 -> 0 counts +1 on a scale of two values";
}

TEST_F(IOPICommandTest, TieClampsAtRangeMaxAndDecreasesFromThere)
{
    analog.value = 0;
    begin({tie("aiPedal", 0, -10, 10), step("hold", "W")});
    // The total goes to 8, then 16 is cut to 10, and the third step of +8 leaves it at 10.
    for (int value : {8, 16, 24})
    {
        analog.value = value;
        OXF::stepMs(10);
    }
    EXPECT_EQ(variable("t"), 10.0);
    // The input falls by 3, from 24 to 21, and the total follows at once from 10 to 7. What was
    // cut off at the limit is not remembered; otherwise the total would have to come down from 24
    // and would still stand at 10.
    analog.value = 21;
    OXF::stepMs(10);
    EXPECT_EQ(variable("t"), 7.0);
}

// Builds a plain stepper move with diSwitch as its sensor. The step count is passed as a positive
// number and the direction separately in Forward, written as 1 or 0.
std::string move(int32_t quaterSteps, bool forward,
                 const std::string& endCondition = "PositiveEdge")
{
    return element("CCmdIOPStepperMove",
                   text("Name", "stNeedle") + number("QuaterSteps", quaterSteps) +
                       text("MotionMode", "QuarterSteps") + number("Forward", forward) +
                       text("EndCondition", endCondition) + text("DigitalInput", "diSwitch"));
}

using Calls = std::vector<std::string>;

TEST_F(IOPICommandTest, MoveWithAStrategyIsPreparedAndRunToTheSensor)
{
    // A ramp strategy lets the fake's prepare step succeed, which sends the move down the prepared
    // path. The tests that set none see the stepwise one.
    stepper.setRampStrategy(
        IOPI::IStepperRampStrategyPtr(new IOPI::CStepperRampStrategySimpleRamp()));
    begin({move(40, false)});
    EXPECT_EQ(outcome(), "=S");
    // Backward motion turns 40 steps into -40 for the prepared path. The second number of
    // "prepare" is the time budget, 0 for this command.
    EXPECT_EQ(stepper.takeLog(), (Calls{"prepare -40 0", "executeToSensor 1", "endCondition 0"}));
    EXPECT_EQ(stepper.motionDone, nullptr) << "the callback is taken back";
}

TEST_F(IOPICommandTest, MoveWithoutAStrategyTakesTheStepwisePath)
{
    // The unknown end condition "Sideways" does not make this command fail, while
    // CCmdIOPStepperMoveToSensor refuses the same word.
    begin({move(40, false, "Sideways")});
    EXPECT_EQ(outcome(), "=S");
    // The preparation is tried first, and only when it fails does the stepwise move follow. That
    // one gets the steps as 40 with the direction as a separate false, not as -40.
    EXPECT_EQ(stepper.takeLog(), (Calls{"prepare -40 0", "moveWithResult 40 2 false 0",
                                        "endCondition 0 sensor", "startMove", "endCondition 0"}));
    EXPECT_EQ(input.opens.load(), 0) << "the move's sensor is not opened";
}

TEST_F(IOPICommandTest, StepwiseMoveBeyondSixteenBitsFails)
{
    CTraceCapture traces;
    // Without a strategy the move falls back to the stepwise call, whose step count has to fit
    // into 0..65535. 70000 is refused instead of being cut to 16 bits.
    begin({move(70000, true)});
    EXPECT_EQ(outcome(), "=F");
    EXPECT_NE(traces.take("CCmdIOPStepperMove")
                  .find("QuaterSteps 70000 outside 0..65535 for Stepper stNeedle"),
              std::string::npos);
    for (const std::string& call : stepper.takeLog())
        EXPECT_EQ(call.find("moveWithResult"), std::string::npos);
}

TEST_F(IOPICommandTest, MoveThatNeverEndsTimesOutAndALateEndIsIgnored)
{
    CTraceCapture traces;
    // Makes the fake hold back the end of the move, so that only the timeout can finish the
    // command. The substr() calls below take the parameters out of what move() builds, from after
    // the first '>' up to the closing Element tag, because CommandTry carries the type itself.
    stepper.completeAtOnce = false;
    // The script holds on after the failure, so the command's statechart is still there when
    // the late end arrives.
    begin({element(
        "CCmdTryCatch",
        "<CommandTry TYPE=\"CCmdIOPStepperMove\">" +
            move(10, true).substr(move(10, true).find('>') + 1, move(10, true).rfind("</Element>") -
                                                                    move(10, true).find('>') - 1) +
            "</CommandTry><CommandCatch TYPE=\"CCmdTestStep\"><Name>\"caught\"</Name>"
            "<Outcomes>\"W\"</Outcomes></CommandCatch>")});
    // The command gives up after 5000 ms: nothing at 4990, the catch branch 10 ms later.
    OXF::stepMs(4990);
    EXPECT_EQ(outcome(), "");
    OXF::stepMs(10);
    EXPECT_EQ(outcome(), "caught");
    EXPECT_NE(traces.take("CCmdIOPStepperMove").find("Stepper: stNeedle reached timeout!"),
              std::string::npos);
    EXPECT_EQ(stepper.motionDone, nullptr) << "the callback is taken back";
    // The fake keeps its own pointer to the callback it was handed, which is what lets the test
    // deliver an end after the command has let go. The check guards the call below.
    ASSERT_NE(stepper.pendingDone, nullptr);
    stepper.pendingDone->onInterrupt();
    OXF::waitAllIdle();
    EXPECT_EQ(outcome(), "") << "a late end changes nothing";
}

TEST_F(IOPICommandTest, MoveToSensorReportsTheStepsLeftOver)
{
    stepper.setRampStrategy(
        IOPI::IStepperRampStrategyPtr(new IOPI::CStepperRampStrategySimpleRamp()));
    int made = 0;
    // Simulates the sensor: the third step switches the input to 1. With 15 steps asked for, 12
    // are left over. The counter is a local captured by reference, so the steps have to be made
    // before the test body returns; begin() has seen the move end by then.
    stepper.onStep = [&] {
        if (++made == 3)
            input.value = 1;
    };
    begin({setVar("n", 15),
           element("CCmdIOPStepperMoveToSensor",
                   text("StepperName", "stNeedle") + text("Steps", "n") +
                       text("EndCondition", "PositiveEdge") + text("DigitalInput", "diSwitch") +
                       text("RemainingStepsToSensor", "left"))});
    EXPECT_EQ(outcome(), "=S");
    EXPECT_EQ(variable("left"), 12.0);
    // This command opens and activates its sensor itself, unlike the plain move, which leaves the
    // input closed.
    EXPECT_EQ(input.opens.load(), 1);
    EXPECT_EQ(input.activations.load(), 1);
}

// A move under way (to a sensor or plain) hears the "$abort" of a script that defined it: the
// stepper stops and the script's next command (its own look at "$abort") follows, without the
// move's variables. A script that did not define it ends, and its move stops the stepper too.
TEST_F(IOPICommandTest, AStepperMoveUnderWayStopsItsStepperOnAbort)
{
    stepper.setRampStrategy(
        IOPI::IStepperRampStrategyPtr(new IOPI::CStepperRampStrategySimpleRamp()));
    stepper.completeAtOnce = false;
    const std::string toSensor =
        element("CCmdIOPStepperMoveToSensor",
                text("StepperName", "stNeedle") + text("Steps", "1200") +
                    text("EndCondition", "PositiveEdge") + text("DigitalInput", "diSwitch") +
                    text("RemainingStepsToSensor", "left"));
    // Setting "$abort" to 0 first is what defines it for this script, so the abort ends only the
    // move and the command setting "after" still runs.
    begin({setVar("$abort", 0), toSensor, setVar("after", 1)});
    EXPECT_EQ(outcome(), "") << "the move is under way";
    ASSERT_NE(stepper.pendingMotionDone, nullptr);
    // Drops the calls that started the move, so that the log below holds only the reaction to the
    // abort.
    stepper.takeLog();
    setSessionVariable("$abort", 1);
    OXF::waitAllIdle();
    EXPECT_EQ(outcome(), "=S");
    EXPECT_EQ(stepper.takeLog(), std::vector<std::string>{"stopMotion"});
    EXPECT_EQ(stepper.pendingMotionDone, nullptr);
    EXPECT_EQ(variable("after"), 1.0);
    // The aborted move must not report leftover steps, so "left" was never created.
    EXPECT_TRUE(std::isnan(variable("left")));

    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;
    // The same move in a script that does not define "$abort": the abort now ends the whole script
    // with a failure.
    begin({toSensor, setVar("after", 2)});
    ASSERT_NE(stepper.pendingMotionDone, nullptr);
    stepper.takeLog();
    m_thread->run([this] { m_executer->setSessionVariable("$abort", 1.0); });
    OXF::waitAllIdle();
    EXPECT_EQ(outcome(), "=F");
    EXPECT_EQ(stepper.takeLog(), std::vector<std::string>{"stopMotion"});
    EXPECT_EQ(stepper.pendingMotionDone, nullptr);

    // A plain move stops the same way and takes its callback back from the stepper.
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;
    begin({setVar("$abort", 0), move(1200, true, ""), setVar("after", 3)});
    ASSERT_NE(stepper.pendingMotionDone, nullptr);
    // Shows that the stepper really holds the callback during the move; without this the null
    // check at the end would prove nothing.
    EXPECT_NE(stepper.motionDone, nullptr);
    stepper.takeLog();
    setSessionVariable("$abort", 1);
    OXF::waitAllIdle();
    EXPECT_EQ(outcome(), "=S");
    EXPECT_EQ(stepper.takeLog(), (std::vector<std::string>{"stopMotion", "endCondition 0"}));
    EXPECT_EQ(stepper.pendingMotionDone, nullptr);
    EXPECT_EQ(stepper.motionDone, nullptr) << "the callback is taken back";
    EXPECT_EQ(variable("after"), 3.0);
}

TEST_F(IOPICommandTest, StepperCommandsFailOnBadScriptData)
{
    struct CCase
    {
        std::string command;
        const char* name;
        const char* trace;
    };
    // Each case stops at a different check: the end condition, the two texts that are neither
    // numbers nor defined variables, the kind of the point, and last the preparation. In that last
    // case the script data is in order, but the stepper has no ramp strategy.
    const CCase cases[] = {
        {element("CCmdIOPStepperMoveToSensor",
                 text("StepperName", "stNeedle") + text("Steps", "5") +
                     text("EndCondition", "Sideways") + text("DigitalInput", "") +
                     text("RemainingStepsToSensor", "left")),
         "CCmdIOPStepperMoveToSensor", "Invalid Endcondition for stNeedle"},
        {element("CCmdIOPStepperExecuteMotion", text("StepperName", "stNeedle") +
                                                    text("Steps", "abc") +
                                                    text("MaxTimeUs", "1000")),
         "CCmdIOPStepperExecuteMotion", "Steps-Variable: abc not defined!"},
        {element("CCmdIOPStepperExecuteMotion",
                 text("StepperName", "stNeedle") + text("Steps", "5") + text("MaxTimeUs", "")),
         "CCmdIOPStepperExecuteMotion", "MaxTimeUs-Variable:  not defined!"},
        {element("CCmdIOPStepperExecuteMotion",
                 text("StepperName", "diSwitch") + text("Steps", "5") + text("MaxTimeUs", "1")),
         "CCmdIOPStepperExecuteMotion", "Invalid Stepper diSwitch"},
        {element("CCmdIOPStepperExecuteMotion",
                 text("StepperName", "stNeedle") + text("Steps", "5") + text("MaxTimeUs", "1")),
         "CCmdIOPStepperExecuteMotion", "doPrepareMotion for Stepper stNeedle failed"},
    };
    for (const CCase& c : cases)
    {
        // Created anew for each case, so a text traced by an earlier case cannot satisfy the
        // search.
        CTraceCapture traces;
        begin({c.command});
        EXPECT_EQ(outcome(), "=F") << c.trace;
        EXPECT_NE(traces.take(c.name).find(c.trace), std::string::npos) << c.trace;
        m_thread->run([this] { m_executer->terminate(); });
        m_executer = nullptr;
        OXF::waitAllIdle();
    }
    // The log is not emptied inside the loop, so this covers all cases together. rfind() with
    // position 0 matches only at the start of a call, which rules out both "execute" and
    // "executeToSensor".
    for (const std::string& call : stepper.takeLog())
        EXPECT_EQ(call.rfind("execute", 0), std::string::npos) << call;
}

TEST_F(IOPICommandTest, ExecuteMotionPassesStepsAndBudget)
{
    stepper.setRampStrategy(
        IOPI::IStepperRampStrategyPtr(new IOPI::CStepperRampStrategySimpleRamp()));
    // Steps is given as a literal and MaxTimeUs as the name of a variable, so both ways of passing
    // a number are covered. The direction lies in the sign of the steps.
    begin({setVar("budget", 250000),
           element("CCmdIOPStepperExecuteMotion", text("StepperName", "stNeedle") +
                                                      text("Steps", "-30") +
                                                      text("MaxTimeUs", "budget"))});
    EXPECT_EQ(outcome(), "=S");
    EXPECT_EQ(stepper.takeLog(), (Calls{"prepare -30 250000", "execute -30"}));
}

// The file name goes into quoted script text without escaping, so backslashes have to arrive here
// already doubled.
std::string setStrategy(const std::string& file, const std::string& name)
{
    return element("CCmdIOPStepperSetMotionStrategy", text("StepperName", "stNeedle") +
                                                          text("FileName", file) +
                                                          text("StrategyName", name));
}

TEST_F(IOPICommandTest, MotionStrategyComesFromTheFileOfDriveV)
{
    registerStrategiesOnce();
    CFileAccessScope fileAccess;
    const char* source = t52test::sourceRoot();
    // Has to come before the path is built, since a std::string must not be constructed from a
    // null pointer.
    ASSERT_NE(source, nullptr);
    ::setenv("T52_DRIVE_V", (std::string(source) + "/data/V").c_str(), 1);
    CTraceCapture traces;
    begin({setStrategy("StepperRampStrategies.xml", "Calibrate")});
    EXPECT_EQ(outcome(), "=S");
    // Stops the test if no strategy was set, because the next line goes through the pointer.
    ASSERT_FALSE(stepper.strategy.isNull());
    EXPECT_EQ(stepper.strategy->getStrategyName(), "Calibrate");
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;

    // File names as the script holds them (a backslash doubled inside a quoted text) and as
    // the command reads them.
    struct CRefusal
    {
        std::string inScript;
        std::string trace;
    };
    // The first entry names a file that exists, with a strategy that it lacks, and gets a text of
    // its own. The others are refused as files: paths that climb out of the drive (sub/.. returns
    // to its root, the next .. leaves it), a drive letter, a leading backslash, and a file that is
    // not there.
    const CRefusal refused[] = {{"StepperRampStrategies.xml", "Invalid Stepper Strategy Fast"},
                                {"..\\\\V\\\\StepperRampStrategies.xml",
                                 "Invalid Stepper StrategyFile ..\\V\\StepperRampStrategies.xml"},
                                {"sub/../../x.xml", "Invalid Stepper StrategyFile sub/../../x.xml"},
                                {"C:\\\\StepperRampStrategies.xml",
                                 "Invalid Stepper StrategyFile C:\\StepperRampStrategies.xml"},
                                {"\\\\StepperRampStrategies.xml",
                                 "Invalid Stepper StrategyFile \\StepperRampStrategies.xml"},
                                {"Missing.xml", "Invalid Stepper StrategyFile Missing.xml"}};
    for (const CRefusal& r : refused)
    {
        begin({setStrategy(r.inScript, "Fast")});
        EXPECT_EQ(outcome(), "=F") << r.inScript;
        const std::string traced = traces.take("CCmdIOPStepperSetMotionStrategy");
        EXPECT_NE(traced.find(r.trace), std::string::npos) << traced;
        m_thread->run([this] { m_executer->terminate(); });
        m_executer = nullptr;
    }
    ::unsetenv("T52_DRIVE_V");
    EXPECT_EQ(stepper.strategy->getStrategyName(), "Calibrate")
        << "refusals leave the stepper's strategy";
}

// The timeout follows the same pattern as in check(): above 0 it is a limit, 0 fails at once and
// -1 waits until the echo comes or the script is stopped.
std::string uartTest(const std::string& name, int32_t timeoutMs)
{
    return element("CCmdIOPTestUART", text("Name", name) + number("TimeoutMs", timeoutMs));
}

TEST_F(IOPICommandTest, UartTestPassesOnTheEchoAndFailsOnAnotherByte)
{
    uart.echo = true;
    begin({uartTest("uartEcho", 500)});
    // No time is stepped, so the success comes from the echo alone and well before the 500 ms.
    EXPECT_EQ(outcome(), "=S");
    EXPECT_EQ(uart.sent, "B");
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;
    OXF::waitAllIdle();
    EXPECT_EQ(uart.callback, nullptr) << "a stopped test leaves the point unbound";

    // The echo stays on but now brings back a different byte. The failure has to come without
    // stepping time, which tells it apart from a timeout.
    uart.corrupt = true;
    begin({uartTest("uartEcho", 500)});
    EXPECT_EQ(outcome(), "=F") << "at once when the wrong byte arrives";
}

TEST_F(IOPICommandTest, UartTestTimeouts)
{
    uart.echo = true;
    begin({uartTest("uartEcho", 0)});
    EXPECT_EQ(outcome(), "=F") << "0 fails at once though the echo comes";
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;

    uart.echo = false;
    begin({uartTest("uartEcho", -1)});
    OXF::stepMs(20000);
    EXPECT_EQ(outcome(), "") << "-1 waits until stopped";
    // Plays the late echo by hand. The test is still listening after 20 seconds and takes the byte
    // as its answer.
    uart.receive("B");
    OXF::waitAllIdle();
    EXPECT_EQ(outcome(), "=S");
    m_thread->run([this] { m_executer->terminate(); });
    m_executer = nullptr;

    begin({uartTest("uartEcho", 500)});
    // The limit is met exactly: still open at 490 ms, failed at 500 ms. The echo is still switched
    // off from above.
    OXF::stepMs(490);
    EXPECT_EQ(outcome(), "");
    OXF::stepMs(10);
    EXPECT_EQ(outcome(), "=F");
}

TEST_F(IOPICommandTest, UartTestOfAnotherKindOfPointFailsWithoutText)
{
    CTraceCapture traces;
    begin({uartTest("diSwitch", 500)});
    EXPECT_EQ(outcome(), "=F");
    const std::string traced = traces.take("CCmdIOPTestUART");
    // The script only sees the failure: unlike the other point commands tested here, this one
    // traces no "Invalid" text for a point of the wrong kind.
    EXPECT_EQ(traced.find("Invalid"), std::string::npos) << traced;
}

TEST_F(IOPICommandTest, ChannelTestOpensOnlyARealChannelAndAlwaysSucceeds)
{
    auto channelTest = [](const std::string& name) {
        return element("CCmdIOPTestCommunicationChannel",
                       text("Name", name) + text("Text", "hello") + number("TimeoutMs", 100));
    };
    // One real channel, one unregistered name and one point of another kind. The script succeeds
    // over all three, and the counters show that only the real channel was opened and that it was
    // not activated.
    begin({channelTest("comHost"), channelTest("comNowhere"), channelTest("diSwitch")});
    EXPECT_EQ(outcome(), "=S");
    EXPECT_EQ(channel.opens.load(), 1);
    EXPECT_EQ(channel.activations.load(), 0);
    EXPECT_EQ(input.opens.load(), 0);
}

// The executer stops its root when a script ends; the same script run again executes the
// stopped commands anew: new statecharts, the UART set up again and bound to its new context.
TEST_F(IOPICommandTest, StoppedCommandsRunAgain)
{
    uart.echo = true;
    begin({uartTest("uartEcho", 500), move(4, true)});
    EXPECT_EQ(outcome(), "=S");
    // The command has let go of the UART although the executer was not terminated; the end of the
    // script is enough.
    EXPECT_EQ(uart.callback, nullptr);
    stepper.takeLog();
    // Executes the loaded script again on the same executer. begin() would build a new one and so
    // would not show that stopped commands can start anew.
    m_thread->run([this] { m_executer->execute(&m_result, false); });
    OXF::waitAllIdle();
    EXPECT_EQ(outcome(), "=S");
    // The fake collects the bytes of both runs, one "B" from each.
    EXPECT_EQ(uart.sent, "BB");
    // Without a ramp strategy the move takes the stepwise path, which makes five calls; the first
    // run's calls were dropped above.
    EXPECT_EQ(stepper.takeLog().size(), 5u) << "the move made again";
}

} // namespace
