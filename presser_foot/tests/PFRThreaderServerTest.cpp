// The threading-allowed answer: the server on a thread of its own takes the named value
// "getParamTAV_THREADING_ALLOWED" and publishes TAV_THREADING_ALLOWED from the last published
// foot parameters and positions. The thresholds are those of the shipped configuration: foot
// lowered below a stepper position of 3.0 mm, a darning foot at a position up to 1.5 mm.
#include "presser_foot/PFRKR7/CThreaderServer.h"
#include "presser_foot/tests/PFRTestSupport.h"
#include "runtime/MSGI/CMsgValue.h"
#include "runtime/tests/MSGITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace PFRThreader
{

using PFRTest::Lines;

// Lives on the "Peers" thread from construction to destruction. The log also listens for change
// requests of the foot name, so an unexpected one would appear as a "request" line and fail a test
// that compares whole line lists.
struct CPeers
{
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
    MSGI::CMsgValue::CMsgValueSender values;
    PFRTest::CLog log{PARI::TAV_THREADING_ALLOWED};
};

// One request's inputs: values not given are not published.
struct SCase
{
    const char* what;
    std::optional<std::string> name;
    std::optional<float> stepper;
    std::optional<float> position;
    std::optional<bool> darning;
    std::optional<bool> threading;
    std::optional<float> limit;
    // The published value: "1", "0" or "none".
    const char* expected;
};

// Sets the server and its peers on two threads, so a request and its answer cross event queues as
// they do between subsystems. The server starts without thresholds; a test that needs them calls
// setThresholds itself.
class PFRThreaderServerTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // The last published parameters are kept outside the fixture, so they are dropped before
        // the server exists and again after it has gone; otherwise one test's foot would answer
        // the next one's request.
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        m_thread = std::make_unique<MSGITest::CTestThread>("PFRKR7", 11);
        m_peer = std::make_unique<MSGITest::CTestThread>("Peers", 20);
        m_thread->run([this] { m_server = std::make_unique<PFRKR7::CThreaderServer>(); });
        m_peer->run([this] { m_peers = std::make_unique<CPeers>(); });
    }

    void TearDown() override
    {
        // Server and peers are destroyed on the threads that built them, which therefore have to
        // outlive them.
        m_thread->run([this] { m_server.reset(); });
        m_peer->run([this] { m_peers.reset(); });
        m_thread.reset();
        m_peer.reset();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CMessagingFixture::TearDown();
    }

    void setThresholds()
    {
        // Set on the server's own thread, so the change cannot overlap with the handling of a
        // request.
        m_thread->run([this] {
            m_server->setDarningFootThresholdWhileThreading(1.5f);
            m_server->setDarningFootDetectionPos(3.0f);
        });
    }

    void publish(int id, PARI::CVariant* value)
    {
        // The lambda refers to the arguments by reference, so this relies on run returning only
        // after the lambda has finished.
        m_peer->run([&] {
            m_peers->parameters.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        });
    }

    // Forgetting first makes an input that is not given really absent. The "no limit" case follows
    // one with limit 5.0: were that value kept, position 2.0 would lie within it and the answer
    // would be "1" instead of "none".
    void publishCase(const SCase& c)
    {
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        if (c.name)
            publish(PARI::TAV_PRESSER_FOOT_NAME, new PARI::CVariant(*c.name));
        if (c.stepper)
            publish(PARI::TAV_PRESSER_FOOT_STEPPER_POSITION, new PARI::CVariant(*c.stepper));
        if (c.position)
            publish(PARI::TAV_PRESSER_FOOT_POSITION, new PARI::CVariant(*c.position));
        if (c.darning)
            publish(PARI::TAV_PRESSER_FOOT_DARNING, new PARI::CVariant(*c.darning));
        if (c.threading)
            publish(PARI::TAV_PRESSER_FOOT_THREADING_ALLOWED, new PARI::CVariant(*c.threading));
        if (c.limit)
            publish(PARI::TAV_PRESSER_FOOT_THREADING_ALLOWED_FABRIC_THICKNESS,
                    new PARI::CVariant(*c.limit));
    }

    // Sends the named value, waits until the threads have nothing left to do, then takes what the
    // log collected. Without the wait the log could be read before the answer has crossed both
    // queues.
    Lines request(const std::string& name = PFRKR7::CThreaderServer::REQUEST_NAME)
    {
        m_peer->run([&] { m_peers->values.send(name, 1.0); });
        OXF::waitAllIdle();
        return m_peers->log.lines.take();
    }

    std::unique_ptr<MSGITest::CTestThread> m_thread;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<PFRKR7::CThreaderServer> m_server;
    std::unique_ptr<CPeers> m_peers;
};

// The cases pin down the edges. A stepper position of 2.0 counts as lowered, 3.0 does not. FAMILY7
// gets "1" at position 1.5 although threading is false, but "none" at 1.6. For 5E at position 2.0,
// limit 2.0 gives "1" and limit 1.9 gives "0". "none" is still one published line, of a parameter
// without a value.
TEST_F(PFRThreaderServerTest, AnswersFromTheFootAndItsPosition)
{
    setThresholds();
    const SCase cases[] = {
        {"nothing published", {}, {}, {}, {}, {}, {}, "none"},
        {"FAMILY7 lowered at the threshold", "FAMILY7", 2.0f, 1.5f, {}, false, {}, "1"},
        {"FAMILY7 raised", "FAMILY7", 3.0f, 1.5f, {}, false, 0.5f, "none"},
        {"FAMILY7 lowered on thick fabric", "FAMILY7", 2.0f, 1.6f, {}, false, 0.5f, "none"},
        {"darning foot over thick fabric", "7D", 2.0f, 2.0f, true, true, 5.0f, "none"},
        {"limit equal to the position", "5E", 2.0f, 2.0f, {}, true, 2.0f, "1"},
        {"matching darning value", "7D", 2.0f, 1.0f, true, true, 1.0f, "1"},
        {"limit below the position", "5E", 2.0f, 2.0f, false, true, 1.9f, "0"},
        {"threading not allowed", "5E", 2.0f, 2.0f, false, false, 5.0f, "0"},
        {"no limit", "5E", 2.0f, 2.0f, false, true, {}, "none"},
        {"stepper at the detection position", "5E", 3.0f, 2.0f, false, true, 5.0f, "none"},
        {"no stepper position", "5E", {}, 2.0f, false, true, 5.0f, "none"},
    };
    for (const SCase& c : cases)
    {
        publishCase(c);
        const std::string expected = std::string("TAV_THREADING_ALLOWED=") + c.expected;
        EXPECT_EQ(request(), Lines({expected})) << c.what;
    }
    // The last case's inputs still stand and would bring at least a "none" line, so an empty log
    // shows that the name alone decides.
    EXPECT_EQ(request("getParamSomethingElse"), Lines()) << "another name publishes nothing";
}

TEST_F(PFRThreaderServerTest, WithoutThresholdsThereIsNoAnswer)
{
    // Inputs that give "1" once the thresholds are set; the label and the expected text stay empty
    // because publishCase does not read them.
    publishCase({"", "5E", 2.0f, 2.0f, false, true, 5.0f, ""});
    EXPECT_EQ(request(), Lines({"TAV_THREADING_ALLOWED=none"}));
    // Nothing is published again, so the second answer shows that each request is worked out
    // afresh from the stored values and the current thresholds.
    setThresholds();
    EXPECT_EQ(request(), Lines({"TAV_THREADING_ALLOWED=1"}));
}

} // namespace PFRThreader
