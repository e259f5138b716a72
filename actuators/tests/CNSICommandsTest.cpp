// The console stepper's messages and script commands, the commands run by the script engine in
// virtual time against a fake handler on its own thread that records each move request and
// answers it with a state report at its target (unless told not to). The three classes come
// from the message factory with pools of their own; a step text reads as a variable or the
// number it begins with and is sent at once; a move needs a calibrated report and succeeds at
// the reported position without a message; saved positions come back first in, first out, and
// a pop ends as its move ended.
#include "actuators/CNSI/CMsgCNSCalibrate.h"
#include "actuators/CNSI/CMsgCNSStateChanged.h"
#include "actuators/CNSI/CMsgCNSStepperMoveToPosition.h"
#include "actuators/CNSI/CNSIRegistration.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace CNSICommandsTest
{

using namespace CMDITest;
using CNSI::CMsgCNSStateChanged;
using Nullable = PARI::CNullableValue<int32_t>;

class CFakeHandler : public CNSI::CMsgCNSStepperMoveToPosition::CMsgCNSStepperMoveToPositionReceiver
{
public:
    void receive(const CNSI::CMsgCNSStepperMoveToPosition& m) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests += (m_requests.empty() ? "" : "; ") + std::to_string(m.getPositionSteps());
        }
        if (answers.load())
            report(Nullable(m.getPositionSteps()));
    }
    void report(const Nullable& position) { m_reports.send(position, 0, 1000); }
    std::string requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_requests, {});
    }

    std::atomic<bool> answers{true};

private:
    std::mutex m_mutex;
    std::string m_requests;
    CMsgCNSStateChanged::CMsgCNSStateChangedSender m_reports;
};

std::string moveTo(int32_t steps)
{
    return element("CCmdCNSStepperMoveToPosition",
                   "<PositionSteps>" + std::to_string(steps) + "</PositionSteps>");
}
std::string moveToVariable(const std::string& text)
{
    return element("CCmdCNSStepperMoveToVariable",
                   "<PositionSteps>\"" + text + "\"</PositionSteps>");
}
std::string push()
{
    return element("CCmdCNSStepperPushPosition", "");
}
std::string pop()
{
    return element("CCmdCNSStepperPopPosition", "");
}
std::string setVariable(const std::string& name, const std::string& value)
{
    return element("CCmdSetVariable", "<Name>\"" + name + "\"</Name><Value>" + value + "</Value>");
}

class CNSICommands : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        CNSI::registerMessageCreators();
        CNSI::registerCommandCreators();
        CMsgCNSStateChanged::resetLastMessage();
        m_cns = std::make_unique<MSGITest::CTestThread>("CNS", 1);
        m_cns->run([this] { m_handler = std::make_unique<CFakeHandler>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_cns->run([this] { m_handler.reset(); });
        m_cns.reset();
        CMsgCNSStateChanged::resetLastMessage();
        CMDIFixture::TearDown();
    }
    void report(const Nullable& position)
    {
        m_cns->run([&] { m_handler->report(position); });
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_cns;
    std::unique_ptr<CFakeHandler> m_handler;
};

TEST_F(CNSICommands, TheThreeClassesAreMadeByNameFromPoolsOfTheirOwn)
{
    for (const char* name :
         {"CMsgCNSCalibrate", "CMsgCNSStepperMoveToPosition", "CMsgCNSStateChanged"})
    {
        MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(name);
        ASSERT_NE(message, nullptr) << name;
        EXPECT_STREQ(message->getName(), name);
        message->addRef();
        message->release();
    }
    EXPECT_EQ(CNSI::CMsgCNSCalibrate::getMemoryPool().getCount(), 8);
    EXPECT_EQ(CMsgCNSStateChanged::getMemoryPool().getCount(), 8);
    report(Nullable(42));
    MSGI::CMsgPtr<CMsgCNSStateChanged> last;
    CMsgCNSStateChanged::getLastMessage(last);
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(last->getPositionSteps().getValue(), 42);
    EXPECT_EQ(last->getMaxSteps(), 1000);
}

TEST_F(CNSICommands, AStepTextIsSentAtOnceCutTowardZero)
{
    struct Case
    {
        const char* text;
        const char* outcome;
        const char* requests;
    };
    // Before any report, and without waiting for one.
    m_handler->answers = false;
    const Case cases[] = {{"250", "=S", "250"}, {"12.9", "=S", "12"}, {"-0.5", "=S", "0"},
                          {"abc", "=F", ""},    {"inf", "=F", ""},    {"-3e9", "=F", ""}};
    CTraceCapture traces;
    for (const Case& c : cases)
    {
        EXPECT_EQ(run(script(moveToVariable(c.text), 1)), c.outcome) << c.text;
        EXPECT_EQ(m_handler->requests(), c.requests) << c.text;
        EXPECT_EQ(traces.take("CCmdCNSStepperMoveToVariable"),
                  c.requests[0] != '\0' ? std::string()
                                        : std::string("2 CCmdCNSStepperMoveToVariable: "
                                                      "Position-Variable: ") +
                                              c.text + " not defined!")
            << c.text;
    }
    EXPECT_EQ(run(script(setVariable("250", "30") + moveToVariable("250"), 2)), "=S");
    EXPECT_EQ(m_handler->requests(), "30") << "a variable named 250 wins";
}

TEST_F(CNSICommands, AStepMoveNeedsACalibratedReportAndSucceedsAtTheReportedPosition)
{
    CTraceCapture traces;
    EXPECT_EQ(run(script(moveTo(100), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdCNSStepperMoveToPosition"),
              "2 CCmdCNSStepperMoveToPosition: CNS not yet initialized. Missing "
              "CMsgCNSStateChanged");
    report(Nullable());
    EXPECT_EQ(run(script(moveTo(100), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdCNSStepperMoveToPosition"),
              "2 CCmdCNSStepperMoveToPosition: CNS not yet initialized or calibrated. Missing "
              "CMsgCNSStateChanged");
    report(Nullable(100));
    EXPECT_EQ(run(script(moveTo(100), 1)), "=S");
    EXPECT_EQ(m_handler->requests(), "") << "at the reported position nothing is sent";
    EXPECT_EQ(run(script(moveTo(150), 1)), "=S");
    EXPECT_EQ(m_handler->requests(), "150");
}

TEST_F(CNSICommands, SavedPositionsComeBackInTheOrderTheyWereSaved)
{
    report(Nullable(0));
    CTraceCapture traces;
    EXPECT_EQ(run(script(moveTo(10) + push() + moveTo(20) + push() + pop() + pop() + pop(), 7)),
              "=F");
    EXPECT_EQ(m_handler->requests(), "10; 20; 10; 20");
    EXPECT_EQ(traces.take("CCmdCNSStepperPopPosition"),
              "2 CCmdCNSStepperPopPosition: No Position on Stack");
    EXPECT_EQ(run(script(pop(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdCNSStepperPopPosition"),
              "2 CCmdCNSStepperPopPosition: No Position-Context available. Missing "
              "CCmdCNSStepperPushPositionMm");
    // A push without a calibrated report.
    report(Nullable());
    EXPECT_EQ(run(script(push(), 1)), "=F");
    EXPECT_EQ(traces.take("CCmdCNSStepperPushPosition"),
              "2 CCmdCNSStepperPushPosition: CNS not yet initialized. Missing CMsgCNSStateChanged");
}

TEST_F(CNSICommands, APopWhoseMoveFailsFails)
{
    report(Nullable(10));
    // A report without a position sent after the push: the pop's move fails, and so does the pop.
    const std::string uncalibrated = element(
        "CCmdMsg", "<Message TYPE=\"CMsgCNSStateChanged\"><PositionSteps TYPE=\"NullableValue\">"
                   "<IsNull>1</IsNull></PositionSteps><MinSteps>0</MinSteps><MaxSteps>1000"
                   "</MaxSteps></Message>");
    EXPECT_EQ(run(script(push() + uncalibrated + pop() + step("after"), 4)), "=F");
    EXPECT_EQ(m_handler->requests(), "");
}

} // namespace CNSICommandsTest
