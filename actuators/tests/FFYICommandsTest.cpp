// The fabric feed's script commands, run by the script engine in virtual time against a fake
// handler on its own thread: it records each work feed and step move and answers a step move
// with a state report at its target, as the handler does once the stepper has got there.
// Work feeds are read from a session variable or a number and sent without waiting; the reverse
// test reads the absolute step position; saved positions come back first in, first out, and a
// pop at the position already reported sends nothing.
#include "FFYTestSupport.h"

#include "actuators/FFYI/CMsgFFYMoveToPositionSteps.h"
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "actuators/FFYI/FFYIRegistration.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace FFYICommandsTest
{

using namespace CMDITest;
using FFYI::CMsgFFYWorkFeedStateChanged;
using Nullable = PARI::CNullableValue<int32_t>;

// Stands in for the fabric feed handler. The fixture makes and destroys it on the FFY thread,
// while the test thread reads its record through requests().
class CFakeHandler : public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver,
                     public FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsReceiver
{
public:
    using FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsReceiver::receive;
    using FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver::receive;

    // %g drops trailing zeros, so 1.5f is recorded as "feed 1.5" and 7 as "feed 7". A work feed
    // gets no state report, so the reported position stays as it was.
    void receive(const FFYI::CMsgFFYSetWorkFeedMm& m) override
    {
        char text[48];
        std::snprintf(text, sizeof text, "feed %g", static_cast<double>(m.getFeedMm()));
        add(text);
    }
    void receive(const FFYI::CMsgFFYMoveToPositionSteps& m) override
    {
        // The behavior is only recorded: 0 and 1 are both answered at once with the target as the
        // new position.
        add("steps " + std::to_string(m.getPositionSteps()) + " " +
            std::to_string(m.getBehavior()));
        report(Nullable(m.getPositionSteps()));
    }

    // A report at position (null: none) with the machine's mapping.
    void report(const Nullable& position)
    {
        // Only the step position varies. The millimetres stay null even when a position is given,
        // so a command tested here has to work from steps.
        m_reports.send(position, PARI::CNullableValue<double>(), -400, 400, -5.0f, 5.0f, 0, 0.0f);
    }

    // Hands over the record and empties it, so each check sees only what was sent since the one
    // before.
    std::string requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

private:
    // Entries are joined by "; " in order of arrival, so one string comparison checks both content
    // and order.
    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests += (m_requests.empty() ? "" : "; ") + text;
    }

    std::mutex m_mutex;
    std::string m_requests;
    CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender m_reports;
};

// The text goes in quoted whether it is a variable name or a number; the command itself decides
// which it is.
std::string moveTo(const std::string& positionMm)
{
    return element("CCmdFFYMoveToVariableMm", "<PositionMm>\"" + positionMm + "\"</PositionMm>");
}
std::string push()
{
    return element("CCmdFFYPushPosition", "");
}
std::string pop(int32_t behavior = 0)
{
    return element("CCmdFFYPopPosition", "<Behavior>" + std::to_string(behavior) + "</Behavior>");
}
std::string isReverse()
{
    return element("CCmdFFYIsReverseFeed", "");
}
// The name is quoted but the value goes in as it stands, so "7" arrives as a bare 7.
std::string setVariable(const std::string& name, const std::string& value)
{
    return element("CCmdSetVariable", "<Name>\"" + name + "\"</Name><Value>" + value + "</Value>");
}

class FFYICommands : public CMDIFixture
{
protected:
    // The last state report outlives a test, so it is reset here; otherwise a position from an
    // earlier test would still be known to the first command.
    void SetUp() override
    {
        CMDIFixture::SetUp();
        FFYI::registerMessageCreators();
        FFYI::registerCommandCreators();
        CMsgFFYWorkFeedStateChanged::resetLastMessage();
        m_ffy = std::make_unique<MSGITest::CTestThread>("FFY", 1);
        m_ffy->run([this] { m_handler = std::make_unique<CFakeHandler>(); });
    }
    // Messages still under way are let through before the handler goes. It must be destroyed on
    // its own thread, hence before that thread ends.
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_ffy->run([this] { m_handler.reset(); });
        m_ffy.reset();
        CMsgFFYWorkFeedStateChanged::resetLastMessage();
        CMDIFixture::TearDown();
    }

    // Waits until the report has been delivered, so a script started next already sees the
    // position.
    void report(const Nullable& position)
    {
        m_ffy->run([&] { m_handler->report(position); });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_ffy;
    std::unique_ptr<CFakeHandler> m_handler;
};

TEST_F(FFYICommands, AWorkFeedIsAVariableOrTheNumberItsTextStartsWith)
{
    struct Case
    {
        std::string commands;
        // Number of commands in the script, which script() needs beside their text.
        int count;
        const char* outcome;
        const char* sent;
    };
    const Case cases[] = {
        {moveTo("1.5"), 1, "=S", "feed 1.5"},
        {moveTo("2.5mm"), 1, "=S", "feed 2.5"},
        {moveTo("-0.25"), 1, "=S", "feed -0.25"},
        {setVariable("1.5", "7") + moveTo("1.5"), 2, "=S", "feed 7"}, // the variable wins
        {moveTo("abc"), 1, "=F", ""},
        {moveTo("1e60"), 1, "=F", ""}, // no float holds it
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(run(script(c.commands, c.count)), c.outcome) << c.commands;
        EXPECT_EQ(m_handler->requests(), c.sent) << c.commands;
    }
    // Made after the loop, so it holds only the trace of the run below and not those of the
    // failing cases above.
    CTraceCapture traces;
    EXPECT_EQ(run(script(moveTo("abc"), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdFFYMoveToVariableMm"),
              "2 CCmdFFYMoveToVariableMm: Position-Variable: abc not defined!");
}

TEST_F(FFYICommands, ReverseFeedIsANegativeAbsoluteStepPosition)
{
    CTraceCapture traces;
    // Must run before any report: no report at all and a report without a position fail with
    // different texts.
    EXPECT_EQ(run(script(isReverse(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdFFYIsReverseFeed"),
              "2 CCmdFFYIsReverseFeed: CCmdFFYIsReverseFeed: current position is unknown");
    EXPECT_EQ(run(script(push(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdFFYPushPosition"),
              "2 CCmdFFYPushPosition: CCmdFFYPushPosition: current position is unknown");
    report(Nullable());
    EXPECT_EQ(run(script(isReverse(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdFFYIsReverseFeed"),
              "2 CCmdFFYIsReverseFeed: CCmdFFYIsReverseFeed: no valid current position");
    EXPECT_EQ(run(script(push(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdFFYPushPosition"),
              "2 CCmdFFYPushPosition: CCmdFFYPushPosition: no valid current position");

    // The two sides of the limit: -1 is reverse, 0 already counts as forward. Forward and unknown
    // both end in "=F", so only the trace tells them apart.
    report(Nullable(-1));
    EXPECT_EQ(run(script(isReverse(), 1)), "=S");
    report(Nullable(0));
    EXPECT_EQ(run(script(isReverse(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdFFYIsReverseFeed"), "") << "a forward feed fails without a text";
}

TEST_F(FFYICommands, SavedPositionsComeBackInTheOrderTheyWereSavedWithoutWaiting)
{
    // Saved are 10, then 20 after the move. The first pop takes 10 while 20 is reported and sends
    // it; the second takes 20 while 10 is reported. Last in, first out would give 20 first, which
    // is the reported position, and send nothing.
    report(Nullable(10));
    // The fake answers each move with its report; the waits let that arrive before the next pop.
    ASSERT_NE(start(script(push() +
                               element("CCmdMsg", "<Message TYPE=\"CMsgFFYMoveToPositionSteps\">"
                                                  "<PositionSteps>20</PositionSteps><Behavior>1</"
                                                  "Behavior></Message>") +
                               wait(10) + push() + pop(1) + wait(10) + pop() + wait(10) + pop(),
                           9)),
              nullptr);
    // Five steps of 10 ms cover the script's three waits of 10 ms with some to spare.
    for (int i = 0; i < 5; ++i)
        OXF::stepMs(10);
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "=F") << "the third pop finds no position";
    EXPECT_EQ(m_handler->requests(), "steps 20 1; steps 10 1; steps 20 0");
}

TEST_F(FFYICommands, APopAtTheReportedPositionSendsNothingAndAPopWithoutAPushFails)
{
    report(Nullable(30));
    // 30 is saved and popped while 30 is still reported: the command succeeds without a move.
    EXPECT_EQ(run(script(push() + pop(), 2)), "=S");
    EXPECT_EQ(m_handler->requests(), "");
    CTraceCapture traces;
    // The push of the script before does not count here: a script without its own push has no
    // position context.
    EXPECT_EQ(run(script(pop(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdFFYPopPosition"),
              "2 CCmdFFYPopPosition: No Position-Context available. Missing "
              "CCmdFFYPushPositionMm");
    // Here the context exists but the first pop has emptied it, so the second fails with another
    // text.
    EXPECT_EQ(run(script(push() + pop() + pop(), 3)), "=F");
    EXPECT_EQ(traces.take("CCmdFFYPopPosition"),
              "2 CCmdFFYPopPosition: FFYPopPosition: No Position on Stack");
}

} // namespace FFYICommandsTest
