// The needle position's script commands, run by the script engine in virtual time against a
// fake handler on its own thread: it records each move request and answers it with a state
// report at the requested target (256 steps per mm), as the handler does once the stepper has
// got there. Saved positions come back first in, first out; a pop ends as its inner move ended;
// a target already reported is reached without a message; variables are cut toward zero and
// refused when no step count or float holds them.
#include "NPXTestSupport.h"

#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionSteps.h"
#include "actuators/NPXI/NPXIRegistration.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace NPXICommandsTest
{

using namespace CMDITest;
using NPXI::CMsgNPXStateChanged;
using Nullable = PARI::CNullableValue<int32_t>;

// The handler's side: requests as text, each answered by a report at its target.
class CFakeHandler : public NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver,
                     public NPXI::CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsReceiver
{
public:
    using NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver::receive;
    using NPXI::CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsReceiver::receive;

    // Records the request as "mm <target> <behavior>", then answers at the target converted to
    // steps.
    void receive(const NPXI::CMsgNPXMoveToPositionMm& m) override
    {
        char text[48];
        std::snprintf(text, sizeof text, "mm %g %d", static_cast<double>(m.getMm()),
                      m.getBehavior());
        // The conversion takes no mapping argument, so it relies on the last state report: after
        // report() 1.5 mm gives 384 steps. A null result is still recorded but gets no answer.
        take(text, CMsgNPXStateChanged::convertMmToSteps(m.getMm()));
    }
    void receive(const NPXI::CMsgNPXMoveToPositionSteps& m) override
    {
        take("steps " + std::to_string(m.getPositionSteps()) + " " +
                 std::to_string(m.getBehavior()),
             Nullable(m.getPositionSteps()));
    }

    // A report at position (null: none) with the machine's mapping.
    void report(const Nullable& position)
    {
        // 1792 steps over 7 mm give the 256 steps per mm on which the expected numbers below rest.
        m_reports.send(position, -896, 896, -3.5f, 3.5f, 0, 0.0f);
    }

    // Returns the requests since the last call and empties the record, so a later check sees new
    // ones alone. The lock is needed because the test reads while the handler's thread may write.
    std::string requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

    // Atomic because a test switches it from its own thread while the handler's thread reads it.
    // When false, requests are recorded but the test has to send the reports itself.
    std::atomic<bool> answers{true};

private:
    void take(const std::string& text, const Nullable& target)
    {
        {
            // The lock ends with this block, so the mutex is not held while the report is sent.
            // The text is stored before the answer, so a script that goes on after the report
            // finds its request already recorded.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests += (m_requests.empty() ? "" : "; ") + text;
        }
        if (answers.load() && !target.isNull())
            report(target);
    }

    std::mutex m_mutex;
    std::string m_requests;
    CMsgNPXStateChanged::CMsgNPXStateChangedSender m_reports;
};

std::string moveMm(float mm, int32_t behavior = 0)
{
    char text[96];
    // Nine significant digits bring any finite float back unchanged, so the target the command
    // reads is exactly the one the test gave.
    std::snprintf(text, sizeof text, "<Mm>%.9g</Mm><Behavior>%d</Behavior>",
                  static_cast<double>(mm), behavior);
    return element("CCmdNPXMoveToPositionMm", text);
}
std::string push()
{
    return element("CCmdNPXPushPositionMm", "");
}
std::string pop()
{
    // Behavior 0 reappears as the last number of the inner move's request, as in "mm 1 0".
    return element("CCmdNPXPopPositionMm", "<Behavior>0</Behavior>");
}
std::string setVariable(const std::string& name, const std::string& value)
{
    // The value goes in without quotes and unchecked, so tests can also pass texts such as "inf"
    // or "1e300".
    return element("CCmdSetVariable", "<Name>\"" + name + "\"</Name><Value>" + value + "</Value>");
}
std::string checkVariable(const std::string& name, const std::string& value)
{
    return element("CCmdCheckVariable", "<TimeoutMs>0</TimeoutMs><Name>\"" + name +
                                            "\"</Name><Value>" + value + "</Value>");
}
// Serves both the steps and the millimetre command, which take the same two elements; type chooses
// between them.
std::string toVariable(const std::string& type, const std::string& name, int32_t behavior)
{
    return element(type, "<Variable>\"" + name + "\"</Variable><Behavior>" +
                             std::to_string(behavior) + "</Behavior>");
}

// Runs scripts against the fake handler, which shares the "NPX" thread with a probe listing the
// reported positions. Tests usually call report() first, because millimetre moves need its
// mapping.
class NPXICommands : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        NPXI::registerMessageCreators();
        NPXI::registerCommandCreators();
        // The last report is static and outlives a test. Without this reset a test that expects no
        // report could find the mapping of the one before.
        CMsgNPXStateChanged::resetLastMessage();
        m_npx = std::make_unique<MSGITest::CTestThread>("NPX", 1);
        // Receivers and senders are made on the thread that is to use them, and TearDown destroys
        // them there too.
        m_npx->run([this] {
            m_handler = std::make_unique<CFakeHandler>();
            m_observer = std::make_unique<NPXTest::CStateProbe>();
        });
    }
    void TearDown() override
    {
        // Messages still under way are handled first, while their receivers exist; the thread
        // itself may go only after the objects living on it.
        OXF::waitAllIdle();
        m_npx->run([this] {
            m_handler.reset();
            m_observer.reset();
        });
        m_npx.reset();
        CMsgNPXStateChanged::resetLastMessage();
        CMDIFixture::TearDown();
    }

    // Sends from the handler's thread and waits until all threads are idle, so a script started
    // next finds this position as the last report.
    void report(const Nullable& position)
    {
        m_npx->run([&] { m_handler->report(position); });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_npx;
    std::unique_ptr<CFakeHandler> m_handler;
    std::unique_ptr<NPXTest::CStateProbe> m_observer;
};

TEST_F(NPXICommands, SavedPositionsComeBackInTheOrderTheyWereSaved)
{
    report(Nullable(0));
    CTraceCapture traces;
    // The moves reach 256 and 512 steps, and each is saved. Two pops return to 1 mm and then 2 mm;
    // the third finds nothing left and fails the script.
    EXPECT_EQ(run(script(moveMm(1.0f) + push() + moveMm(2.0f) + push() + pop() + pop() + pop(), 7)),
              "=F");
    // Last in, first out would give "mm 1 0; mm 2 0; mm 1 0" instead: the first pop would already
    // stand at 2 mm and send nothing.
    EXPECT_EQ(m_handler->requests(), "mm 1 0; mm 2 0; mm 1 0; mm 2 0");
    EXPECT_EQ(traces.take("CCmdNPXPopPositionMm"), "2 CCmdNPXPopPositionMm: No Position on Stack");
    EXPECT_EQ(m_observer->take(), "0 256 512 256 512");
}

TEST_F(NPXICommands, APopWithoutAPushInItsSessionFails)
{
    // With a position known, the failure can come only from the missing push.
    report(Nullable(256));
    CTraceCapture traces;
    EXPECT_EQ(run(script(pop(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdNPXPopPositionMm"),
              "2 CCmdNPXPopPositionMm: No Position-Context available. Missing "
              "CCmdNPXPushPositionMm");
    // A push without a known position saves nothing and says nothing.
    report(Nullable());
    // The push passes without a trace, so the failure is the pop's.
    EXPECT_EQ(run(script(push() + pop(), 2)), "=F");
    EXPECT_EQ(traces.take("CCmdNPXPushPositionMm"), "");
    EXPECT_EQ(m_handler->requests(), "");
}

TEST_F(NPXICommands, APopWhoseInnerMoveFailsFails)
{
    report(Nullable(256));
    // A script sends a report that maps nothing after the push: the inner move has no target.
    const std::string broken = element(
        "CCmdMsg", "<Message TYPE=\"CMsgNPXStateChanged\"><PositionSteps TYPE=\"NullableValue\">"
                   "<IsNull>0</IsNull><Value>256</Value></PositionSteps><MinSteps>0</MinSteps>"
                   "<MaxSteps>1024</MaxSteps><MinMm>1.0</MinMm><MaxMm>1.0</MaxMm>"
                   "<MappingStepOrg>0</MappingStepOrg><MappingMmOrg>0.0</MappingMmOrg></Message>");
    CTraceCapture traces;
    // A bare "=F" also shows that the step "after" did not run once the pop had failed.
    EXPECT_EQ(run(script(push() + broken + pop() + step("after"), 4)), "=F");
    // The trace carries the inner move's name, since that is where the error arises. Equal MinMm
    // and MaxMm leave no scale to convert the saved position with.
    EXPECT_EQ(traces.take("CCmdNPXMoveToPositionMm"),
              "2 CCmdNPXMoveToPositionMm: NPX not yet initialized. Missing CMsgNPXStateChanged");
    EXPECT_EQ(m_handler->requests(), "");
}

TEST_F(NPXICommands, ATargetAlreadyReportedIsReachedWithoutAMessage)
{
    report(Nullable(384));
    // 1.5 mm is 384 steps, the reported position, so the first move ends without a request and the
    // missing variable fails the second.
    EXPECT_EQ(run(script(moveMm(1.5f) + toVariable("CCmdNPXMoveToVariableSteps", "s", 0), 2)), "=F")
        << "no variable s";
    EXPECT_EQ(m_handler->requests(), "");
    // Both variables name the reported position, and behavior 1 does not force a message either.
    EXPECT_EQ(
        run(script(setVariable("m", "1.5") + toVariable("CCmdNPXMoveToVariableMm", "m", 1) +
                       setVariable("s", "384") + toVariable("CCmdNPXMoveToVariableSteps", "s", 1),
                   4)),
        "=S");
    EXPECT_EQ(m_handler->requests(), "");
}

TEST_F(NPXICommands, VariablesAreCutTowardZeroAndRefusedWhenNoCountHoldsThem)
{
    report(Nullable(0));
    EXPECT_EQ(
        run(script(setVariable("v", "-2.9") + toVariable("CCmdNPXMoveToVariableSteps", "v", 1) +
                       setVariable("v", "2.9") + toVariable("CCmdNPXMoveToVariableSteps", "v", 0) +
                       setVariable("w", "-1.0") + toVariable("CCmdNPXMoveToVariableMm", "w", 0),
                   6)),
        "=S");
    // Rounding would give -3 and 3, and rounding down -3 for the first. The millimetre variable
    // command sends its target in steps: -1.0 mm arrives as -256, not as an "mm" request.
    EXPECT_EQ(m_handler->requests(), "steps -2 1; steps 2 0; steps -256 0");

    CTraceCapture traces;
    // Two finite values outside the int32_t range, the second just one below its minimum, and two
    // that are no finite number.
    for (const char* value : {"1e10", "-2147483649", "inf", "nan"})
    {
        EXPECT_EQ(
            run(script(setVariable("v", value) + toVariable("CCmdNPXMoveToVariableSteps", "v", 0),
                       2)),
            "=F")
            << value;
        // A value that does not fit is reported with the same text as a missing variable. The
        // command's name stands twice, once as the trace's source and once in the text.
        EXPECT_EQ(traces.take("CCmdNPXMoveToVariableSteps"),
                  "2 CCmdNPXMoveToVariableSteps: CCmdNPXMoveToVariableSteps: Variable not found "
                  "in Context")
            << value;
    }
    // A double holds 1e300, but a float ends near 3.4e38.
    EXPECT_EQ(
        run(script(setVariable("v", "1e300") + toVariable("CCmdNPXMoveToVariableMm", "v", 0), 2)),
        "=F");
    EXPECT_EQ(traces.take("CCmdNPXMoveToVariableMm"),
              "2 CCmdNPXMoveToVariableMm: CCmdNPXMoveToVariableMm: Variable not found in Context");
    EXPECT_EQ(m_handler->requests(), "");
}

TEST_F(NPXICommands, WithoutAReportMillimetresHaveNoTarget)
{
    CTraceCapture traces;
    EXPECT_EQ(run(script(moveMm(1.0f), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdNPXMoveToPositionMm"),
              "2 CCmdNPXMoveToPositionMm: NPX not yet initialized. Missing CMsgNPXStateChanged");
    // The variable exists here, so it is the missing mapping that fails the command.
    EXPECT_EQ(run(script(setVariable("m", "1") + toVariable("CCmdNPXMoveToVariableMm", "m", 0), 2)),
              "=F");
    EXPECT_EQ(traces.take("CCmdNPXMoveToVariableMm"),
              "2 CCmdNPXMoveToVariableMm: NPX not yet initialized. Missing CMsgNPXStateChanged");
    EXPECT_EQ(run(script(element("CCmdNPXPositionMmToVariable", "<Variable>\"x\"</Variable>"), 1)),
              "=F");
    EXPECT_EQ(traces.take("CCmdNPXPositionMmToVariable"),
              "2 CCmdNPXPositionMmToVariable: NPX not yet initialized. Missing "
              "CMsgNPXStateChanged");
    EXPECT_EQ(m_handler->requests(), "");
}

TEST_F(NPXICommands, ThePositionGoesIntoAVariableInMillimetres)
{
    // -640 steps / 256 = -2.5 mm, the value the script checks.
    report(Nullable(-640));
    EXPECT_EQ(run(script(element("CCmdNPXPositionMmToVariable", "<Variable>\"x\"</Variable>") +
                             checkVariable("x", "-2.5"),
                         2)),
              "=S");
    CTraceCapture traces;
    EXPECT_EQ(run(script(element("CCmdNPXPositionMmToVariable", "<Variable>\"\"</Variable>"), 1)),
              "=F")
        << "an empty name, although a position is known";
    EXPECT_EQ(traces.take("CCmdNPXPositionMmToVariable"),
              "2 CCmdNPXPositionMmToVariable: NPX not yet initialized. Missing "
              "CMsgNPXStateChanged");
}

TEST_F(NPXICommands, AMoveWaitsForAReportOfItsTarget)
{
    report(Nullable(0));
    // From here the reports come from the test alone, so it decides when the move ends.
    m_handler->answers = false;
    // Started without waiting for its end, because the reports the script needs are sent while it
    // runs.
    CMDI::CCmdExecuter* executer = start(script(moveMm(1.5f, 1) + step("after"), 2));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    EXPECT_EQ(m_handler->requests(), "mm 1.5 1");
    // One step beside the target 384: being close does not end the move.
    report(Nullable(383)); // another position
    report(Nullable());    // none
    OXF::stepMs(1000);
    EXPECT_EQ(CLog::take(), "") << "still waiting, without a time limit";
    report(Nullable(384));
    EXPECT_EQ(CLog::take(), "after =S");
    // A receiver still listening would react to this second report of the target and add to the
    // log.
    report(Nullable(384));
    EXPECT_EQ(CLog::take(), "") << "the receiver left with the target";
}

} // namespace NPXICommandsTest
