// The thread tension's messages and script commands, the commands run by the script engine in
// virtual time against a fake handler on its own thread: it records each request and answers a
// move with state reports (first 8 steps below the target when told to approach, as the handler
// approaches a tension from below), and a tension state code with a report of that state. The
// eight classes come from the message factory with pools of their own; a step text reads as a
// variable or the number it begins with; a move waits for its own target; saved positions come
// back first in, first out, and a pop ends as its move ended; the tension state command's
// time-out.
#include "TTATestSupport.h"

#include "actuators/TTAI/CMsgTTAResetNoTension.h"
#include "actuators/TTAI/CMsgTTASetNoTension.h"
#include "actuators/TTAI/CMsgTTASetTension.h"
#include "actuators/TTAI/CMsgTTAStepperCalibrate.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToPosition.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToRegulatorPosition.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToTension.h"
#include "actuators/TTAI/TTAIRegistration.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace TTAICommandsTest
{

using namespace CMDITest;
using Nullable = PARI::CNullableValue<int32_t>;
using TTAI::CMsgTTAStepperStateChanged;

// The handler's side: requests as text, each answered by reports.
class CFakeHandler
    : public TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionReceiver,
      public TTAI::CMsgTTASetTension::CMsgTTASetTensionReceiver
{
public:
    using TTAI::CMsgTTASetTension::CMsgTTASetTensionReceiver::receive;
    using TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionReceiver::receive;

    void receive(const TTAI::CMsgTTAStepperMoveToPosition& m) override
    {
        add("move " + std::to_string(m.getPositionSteps()));
        if (approach.load())
            report(Nullable(m.getPositionSteps() - 8));
        if (answers.load())
            report(Nullable(m.getPositionSteps()));
    }
    void receive(const TTAI::CMsgTTASetTension& m) override
    {
        add("code " + std::to_string(m.getThreadTension()));
        if (answers.load())
            report(Nullable(100), m.getThreadTension());
    }

    void report(const Nullable& position, int32_t state = -1)
    {
        m_reports.send(position, 0, 900, state);
    }
    std::string requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

    std::atomic<bool> answers{true};
    std::atomic<bool> approach{false};

private:
    void add(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests += (m_requests.empty() ? "" : "; ") + text;
    }

    std::mutex m_mutex;
    std::string m_requests;
    CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender m_reports;
};

std::string moveTo(int32_t steps)
{
    return element("CCmdTTAStepperMoveToPosition",
                   "<PositionSteps>" + std::to_string(steps) + "</PositionSteps>");
}
std::string moveToVariable(const std::string& text)
{
    return element("CCmdTTAStepperMoveToVariable",
                   "<PositionSteps>\"" + text + "\"</PositionSteps>");
}
std::string setTension(int32_t code, int32_t timeOut)
{
    return element("CCmdTTASetThreadTension", "<ThreadTension>" + std::to_string(code) +
                                                  "</ThreadTension><TimeOut>" +
                                                  std::to_string(timeOut) + "</TimeOut>");
}
std::string push()
{
    return element("CCmdTTAStepperPushPosition", "");
}
std::string pop()
{
    return element("CCmdTTAStepperPopPosition", "");
}
std::string setVariable(const std::string& name, const std::string& value)
{
    return element("CCmdSetVariable", "<Name>\"" + name + "\"</Name><Value>" + value + "</Value>");
}

class TTAICommands : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        TTAI::registerMessageCreators();
        TTAI::registerCommandCreators();
        CMsgTTAStepperStateChanged::resetLastMessage();
        m_tta = std::make_unique<MSGITest::CTestThread>("TTA", 1);
        m_tta->run([this] { m_handler = std::make_unique<CFakeHandler>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_tta->run([this] { m_handler.reset(); });
        m_tta.reset();
        CMsgTTAStepperStateChanged::resetLastMessage();
        CMDIFixture::TearDown();
    }

    void report(const Nullable& position)
    {
        m_tta->run([&] { m_handler->report(position); });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_tta;
    std::unique_ptr<CFakeHandler> m_handler;
};

TEST_F(TTAICommands, TheEightClassesAreMadeByNameFromPoolsOfTheirOwn)
{
    for (const char* name : {"CMsgTTAStepperStateChanged", "CMsgTTAStepperMoveToTension",
                             "CMsgTTAStepperMoveToRegulatorPosition",
                             "CMsgTTAStepperMoveToPosition", "CMsgTTAStepperCalibrate",
                             "CMsgTTASetTension", "CMsgTTAResetNoTension", "CMsgTTASetNoTension"})
    {
        MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(name);
        ASSERT_NE(message, nullptr) << name;
        EXPECT_STREQ(message->getName(), name);
        message->addRef();
        message->release();
    }
    EXPECT_EQ(TTAI::CMsgTTASetNoTension::getMemoryPool().getCount(), 8);
    EXPECT_STREQ(TTAI::CMsgTTAStepperMoveToTension::getMemoryPool().getName(),
                 "CMsgTTAStepperMoveToTension");
    EXPECT_EQ(CMsgTTAStepperStateChanged::getMemoryPool().getCount(), 8);

    // The last delivered report is kept; a reference taken earlier keeps the one it had.
    MSGI::CMsgPtr<CMsgTTAStepperStateChanged> last;
    CMsgTTAStepperStateChanged::getLastMessage(last);
    EXPECT_TRUE(last.isNull());
    report(Nullable());
    CMsgTTAStepperStateChanged::getLastMessage(last);
    ASSERT_FALSE(last.isNull());
    EXPECT_TRUE(last->getPositionSteps().isNull());
    EXPECT_EQ(last->getMaxSteps(), 900);
    report(Nullable(250));
    EXPECT_TRUE(last->getPositionSteps().isNull());
    CMsgTTAStepperStateChanged::getLastMessage(last);
    EXPECT_EQ(last->getPositionSteps().getValue(), 250);
}

TEST_F(TTAICommands, AStepTextIsAVariableOrTheNumberItBeginsWithCutTowardZero)
{
    struct Case
    {
        const char* text;
        const char* outcome;
        const char* requests;
    };
    // Before any report the move is sent all the same.
    const Case cases[] = {
        {"250.9", "=S", "move 250"}, {"12abc", "=S", "move 12"}, {"-2.9", "=S", "move -2"},
        {"v", "=S", "move 17"},      {"abc", "=F", ""},          {"inf", "=F", ""},
        {"nan", "=F", ""},           {"3e9", "=F", ""},
    };
    CTraceCapture traces;
    for (const Case& c : cases)
    {
        EXPECT_EQ(run(script(setVariable("v", "17.8") + moveToVariable(c.text), 2)), c.outcome)
            << c.text;
        EXPECT_EQ(m_handler->requests(), c.requests) << c.text;
        EXPECT_EQ(traces.take("CCmdTTAStepperMoveToVariable"),
                  c.requests[0] != '\0' ? std::string()
                                        : std::string("2 CCmdTTAStepperMoveToVariable: "
                                                      "Position-Variable: ") +
                                              c.text + " not defined!")
            << c.text;
    }
    // A variable named like a number wins over the number.
    EXPECT_EQ(run(script(setVariable("250", "30") + moveToVariable("250"), 2)), "=S");
    EXPECT_EQ(m_handler->requests(), "move 30");
}

TEST_F(TTAICommands, AMoveWaitsForItsOwnTargetThroughTheApproachReport)
{
    report(Nullable(500));
    m_handler->approach = true;
    m_handler->answers = false;
    CMDI::CCmdExecuter* executer = start(script(moveToVariable("400") + step("after"), 2));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    EXPECT_EQ(m_handler->requests(), "move 400");
    EXPECT_EQ(CLog::take(), "") << "the approach report at 392 is not the target";
    report(Nullable());
    OXF::stepMs(1000);
    EXPECT_EQ(CLog::take(), "") << "still waiting, without a time limit";
    report(Nullable(400));
    EXPECT_EQ(CLog::take(), "after =S");

    // The step move goes out also when the last report shows the target: the handler answers
    // it with a report.
    m_handler->approach = false;
    m_handler->answers = true;
    EXPECT_EQ(run(script(moveTo(400), 1)), "=S");
    EXPECT_EQ(m_handler->requests(), "move 400");
}

TEST_F(TTAICommands, AStepMoveBeforeAnyReportFailsAndAfterTheFirstOneIsSent)
{
    CTraceCapture traces;
    EXPECT_EQ(run(script(moveTo(300), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdTTAStepperMoveToPosition"), "") << "it fails without a text";
    EXPECT_EQ(m_handler->requests(), "");
    report(Nullable());
    EXPECT_EQ(run(script(moveTo(300), 1)), "=S");
    EXPECT_EQ(m_handler->requests(), "move 300");
}

TEST_F(TTAICommands, SavedPositionsComeBackInTheOrderTheyWereSaved)
{
    report(Nullable(0));
    CTraceCapture traces;
    EXPECT_EQ(run(script(moveTo(100) + push() + moveTo(200) + push() + pop() + pop() + pop(), 7)),
              "=F");
    EXPECT_EQ(m_handler->requests(), "move 100; move 200; move 100; move 200");
    EXPECT_EQ(traces.take("CCmdTTAStepperPopPosition"),
              "2 CCmdTTAStepperPopPosition: No Position on Stack");
    EXPECT_EQ(run(script(pop(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdTTAStepperPopPosition"),
              "2 CCmdTTAStepperPopPosition: No Position-Context available. Missing "
              "CCmdTTAStepperPushPosition");
}

TEST_F(TTAICommands, APushNeedsAReportedPosition)
{
    CTraceCapture traces;
    EXPECT_EQ(run(script(push(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdTTAStepperPushPosition"),
              "2 CCmdTTAStepperPushPosition: TTA Stepper not yet initialized");
    // Right after start-up the only report is the one after the configuration, without one.
    report(Nullable());
    EXPECT_EQ(run(script(push(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdTTAStepperPushPosition"),
              "2 CCmdTTAStepperPushPosition: Current Position is not available");
}

TEST_F(TTAICommands, APopEndsAsItsMoveEnded)
{
    report(Nullable(150));
    // Between the push and the pop the reports go (a new start of the handler): the pop's move
    // fails, and so does the pop.
    CMDI::CCmdExecuter* executer = start(script(push() + wait(100) + pop() + step("after"), 4));
    ASSERT_NE(executer, nullptr);
    OXF::waitAllIdle();
    CMsgTTAStepperStateChanged::resetLastMessage();
    OXF::stepMs(100);
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "=F");
    EXPECT_EQ(m_handler->requests(), "");
}

TEST_F(TTAICommands, TheTensionStateCommandWaitsForItsStateWithinItsTimeOut)
{
    // TimeOut 0 fails at once and sends nothing.
    EXPECT_EQ(run(script(setTension(0, 0), 1)), "=F");
    EXPECT_EQ(m_handler->requests(), "");
    EXPECT_EQ(run(script(setTension(10, 100), 1)), "=S");
    EXPECT_EQ(m_handler->requests(), "code 10");

    // Without the state's report: failed after 100 ms, not before.
    m_handler->answers = false;
    ASSERT_NE(start(script(setTension(-1, 100) + step("after"), 2)), nullptr);
    OXF::waitAllIdle();
    EXPECT_EQ(m_handler->requests(), "code -1");
    OXF::stepMs(90);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "=F");

    // A negative TimeOut waits without limit; another state does not end it.
    ASSERT_NE(start(script(setTension(0, -1) + step("after"), 2)), nullptr);
    OXF::waitAllIdle();
    m_tta->run([this] { m_handler->report(Nullable(20), 10); });
    OXF::stepMs(5000);
    EXPECT_EQ(CLog::take(), "");
    m_tta->run([this] { m_handler->report(Nullable(20), 0); });
    OXF::waitAllIdle();
    EXPECT_EQ(CLog::take(), "after =S");
}

} // namespace TTAICommandsTest
