// The script command that waits for a service test response, run as XML scripts through the
// script executer on the virtual clock: the last delivered response decides at once, then
// "TimeoutMs" 0 fails, a positive one fails at its time, a negative one waits without limit;
// other responses never end it. The last test sends the response over the real bus and bridge.
#include "runtime/MSBI/CMsgSrcResponse.h"
#include "runtime/tests/MSBTestSupport.h"
#include "scripts/tests/CMDITestSupport.h"
#include "service_mode/SRCI/CMsgSRCTestResponse.h"
#include "service_mode/SRCI/SRCIRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using CMDITest::CLog;
using ResponseSender = SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender;

// The fixture runs check scripts on the virtual clock while a separate tester thread sends the
// responses. startCheck starts a script with one check command and respond sends one response;
// both wait until everything is idle, so a test can read the log straight afterwards. CLog::take
// empties the log and gives "=S" for a check that succeeded, "=F" for one that failed and nothing
// for one still waiting. The last delivered response belongs to the message class, not to the
// fixture, so it is reset before and after each test.
class SRCICheckTestResponse : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        SRCI::registerMessageCreators();
        SRCI::registerCommandCreators();
        SRCI::CMsgSRCTestResponse::resetLastResponse();
        m_tester = std::make_unique<MSGITest::CTestThread>("Tester", 5);
        // The sender is made on the tester thread and destroyed there in TearDown, so its whole
        // life stays on the thread that sends.
        m_tester->run([this] { m_sender = std::make_unique<ResponseSender>(); });
    }
    void TearDown() override
    {
        // Deliveries still under way finish first; then the sender goes while its thread can still
        // run the reset.
        OXF::waitAllIdle();
        m_tester->run([this] { m_sender.reset(); });
        m_tester.reset();
        CMDIFixture::TearDown();
        SRCI::CMsgSRCTestResponse::resetLastResponse();
    }

    void startCheck(int32_t response, int32_t timeoutMs)
    {
        const std::string body = "<TimeoutMs>" + std::to_string(timeoutMs) +
                                 "</TimeoutMs><Response>" + std::to_string(response) +
                                 "</Response>";
        // A failed ASSERT_NE leaves only this helper; the calling test still goes on to its own
        // checks.
        ASSERT_NE(nullptr,
                  start(CMDITest::script(CMDITest::element("CCmdSRCCheckTestResponse", body), 1)));
        OXF::waitAllIdle();
    }
    void respond(int32_t response)
    {
        m_tester->run([&] { m_sender->send(response); });
        // Without this wait a test could read the log before the response had been delivered.
        OXF::waitAllIdle();
    }

    std::unique_ptr<MSGITest::CTestThread> m_tester;
    std::unique_ptr<ResponseSender> m_sender;
};

// The rows share the class's last response, which is not reset between them, so the two rows
// without a delivery have to come first. There the state after the reset counts as "not yet
// started": a check for that value succeeds and one for Passed fails.
TEST_F(SRCICheckTestResponse, WithoutWaitingOnlyTheLastDeliveredResponseCounts)
{
    const struct
    {
        int32_t delivered; // -1: nothing delivered before the check
        int32_t expected;
        const char* outcome;
    } table[] = {
        {-1, SRCI::eSRCTestResponseNotYetStarted, "=S"},
        {-1, SRCI::eSRCTestResponsePassed, "=F"},
        {SRCI::eSRCTestResponsePassed, SRCI::eSRCTestResponsePassed, "=S"},
        {SRCI::eSRCTestResponseFailed, SRCI::eSRCTestResponsePassed, "=F"},
        {SRCI::eSRCTestResponseFailed, SRCI::eSRCTestResponseFailed, "=S"},
    };
    for (const auto& row : table)
    {
        SCOPED_TRACE(std::to_string(row.delivered) + " then " + std::to_string(row.expected));
        if (row.delivered >= 0)
            respond(row.delivered);
        startCheck(row.expected, 0);
        EXPECT_EQ(row.outcome, CLog::take());
    }
    // A check decided at once leaves no receiver registered.
    EXPECT_EQ(0, SRCI::CMsgSRCTestResponse::getReceiverCount());
}

TEST_F(SRCICheckTestResponse, WithoutLimitItWaitsForTheResponseThroughOthers)
{
    startCheck(SRCI::eSRCTestResponsePassed, -1);
    // Ten minutes of virtual time pass without ending the check, since a negative timeout sets no
    // limit.
    OXF::stepMs(600000);
    respond(SRCI::eSRCTestResponseFailed);
    respond(SRCI::eSRCTestResponseRunning);
    EXPECT_EQ("", CLog::take());
    respond(SRCI::eSRCTestResponsePassed);
    EXPECT_EQ("=S", CLog::take());
    EXPECT_EQ(0, SRCI::CMsgSRCTestResponse::getReceiverCount());
}

TEST_F(SRCICheckTestResponse, APositiveTimeoutFailsAtItsTimeUnlessTheResponseComesFirst)
{
    startCheck(SRCI::eSRCTestResponsePassed, 500);
    respond(SRCI::eSRCTestResponseFailed);
    // 490 ms is still short of the 500 ms limit; the next step reaches 510 ms and the check has
    // failed by then. The Failed response before it neither ended the check nor changed its limit.
    OXF::stepMs(490);
    EXPECT_EQ("", CLog::take());
    OXF::stepMs(20);
    EXPECT_EQ("=F", CLog::take());
    EXPECT_EQ(0, SRCI::CMsgSRCTestResponse::getReceiverCount());

    // The last response is still Failed from the first half, so this check has to wait for
    // Stepping.
    startCheck(SRCI::eSRCTestResponseStepping, 1000);
    OXF::stepMs(300);
    respond(SRCI::eSRCTestResponseStepping);
    EXPECT_EQ("=S", CLog::take());
    // The clock now stands 1300 ms after the start, past the 1000 ms limit: a check that has
    // succeeded logs no second outcome.
    OXF::stepMs(1000);
    EXPECT_EQ("", CLog::take());
}

TEST_F(SRCICheckTestResponse, BothAttributesAreNeeded)
{
    // Response is missing here, so no script is started and start returns null.
    EXPECT_EQ(nullptr,
              start(CMDITest::script(
                  CMDITest::element("CCmdSRCCheckTestResponse", "<TimeoutMs>0</TimeoutMs>"), 1)));
}

// The same command with the bus manager and its bridge running: the response comes from a bus
// client as MsgSrcResponse.
class SRCICheckTestResponseOverTheBus : public SRCICheckTestResponse
{
protected:
    void SetUp() override
    {
        SRCICheckTestResponse::SetUp();
        THM::CThreadMGR::createInstance();
        m_bus = new MSB::CMsgBusMGR();
        SYMI::registerThreadOwner(m_bus);
        MSBI::IMsgBusMGR::setInstance(m_bus);
        // The runner works on the bus manager's own thread, where both its start phases and its
        // termination are run.
        m_busThread = std::make_unique<MSBTest::CThreadRunner>(m_bus->getThread());
        m_busThread->run([this] {
            m_bus->doCreateSubSystem();
            m_bus->doInitialize(new SYMI::CStepToken(&m_busStep));
        });
        OXF::waitAllIdle();
        // The step callback counts failures, and it is read only after the idle wait, when work
        // begun by the initialization has ended.
        ASSERT_EQ(0, m_busStep.failed.load());
    }
    // Teardown reverses SetUp: the manager terminates on its own thread, the runner using that
    // thread goes next, and only then is the manager deleted. The base fixture comes last because
    // the bus was built on top of it.
    void TearDown() override
    {
        m_busThread->run([this] { m_bus->doTerminate(); });
        OXF::waitAllIdle();
        m_busThread.reset();
        delete m_bus;
        THM::CThreadMGR::deleteInstance();
        SRCICheckTestResponse::TearDown();
    }

    MSB::CMsgBus& bus() { return *static_cast<MSB::CMsgBus*>(m_bus->getMsgBus()); }

    MSB::CMsgBusMGR* m_bus = nullptr;
    std::unique_ptr<MSBTest::CThreadRunner> m_busThread;
    MSBTest::CStepCB m_busStep;
};

TEST_F(SRCICheckTestResponseOverTheBus, ABusResponseEndsAWaitingCheck)
{
    startCheck(SRCI::eSRCTestResponsePassed, -1);
    bus().sendMsg(new MSBI::CMsgSrcResponse(SRCI::eSRCTestResponseFailed));
    OXF::waitAllIdle();
    EXPECT_EQ("", CLog::take());
    bus().sendMsg(new MSBI::CMsgSrcResponse(SRCI::eSRCTestResponsePassed));
    OXF::waitAllIdle();
    EXPECT_EQ("=S", CLog::take());
    // A response from the bus also becomes the class's last response, just like one sent directly.
    EXPECT_EQ(SRCI::eSRCTestResponsePassed, SRCI::CMsgSRCTestResponse::getLastResponse());
}

} // namespace
