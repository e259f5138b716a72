// The wireless foot control's writer and reader on their thread over a scripted fake channel:
// what reaches the channel (activations, receives, sends with their bytes) and what the
// requesters are told, as the test plays the channel's notifications from its own thread.
#include "io/IOPI/ICommunicationChannel.h"
#include "io/IOPI/ICommunicationChannelCB.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "sensors_inputs/WFC/CChannelCB.h"
#include "sensors_inputs/WFC/CWFCReader.h"
#include "sensors_inputs/WFC/CWFCWriter.h"
#include "sensors_inputs/WFC/IWFCReaderCB.h"
#include "sensors_inputs/WFC/IWFCWriterCB.h"
#include "sensors_inputs/WFC/WFCTraceZone.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace WFCLink
{

using SensorsInputsTest::CLines;

// Records what the link asks of it; answers activate as the test says.
class CFakeChannel : public IOPI::ICommunicationChannel
{
public:
    explicit CFakeChannel(CLines& log) : m_log(log) {}
    bool deactivate() override
    {
        m_log.add("deactivate");
        return true;
    }
    bool activate() override
    {
        m_log.add(activateResult ? "activate" : "activate refused");
        return activateResult.load();
    }
    bool open() override { return true; }
    bool receive(char*, uint32_t length) override
    {
        m_log.add("receive " + std::to_string(length));
        return true;
    }
    bool setCallback(IOPI::ICommunicationChannelCB*) override { return true; }
    bool send(const char* data, uint32_t length) override
    {
        m_log.add("send " + std::string(data, length));
        return true;
    }
    bool configure(int32_t, int32_t) override { return false; }
    bool removeCallback(IOPI::ICommunicationChannelCB*) override { return true; }

    std::atomic<bool> activateResult{true};

private:
    CLines& m_log;
};

// A requester of reads and writes that logs what it is told, under its name.
class CRequester : public WFC::IWFCReaderCB, public WFC::IWFCWriterCB
{
public:
    CRequester(const char* name, CLines& log) : m_name(name), m_log(log) {}
    void onReadAborted() override { m_log.add(m_name + " aborted"); }
    void onReadDone(int received) override
    {
        m_log.add(m_name + " read " + std::to_string(received));
    }
    void onWriteDone() override { m_log.add(m_name + " written"); }

    char buffer[16] = {};

private:
    std::string m_name;
    CLines& m_log;
};

struct CStep : SYMI::IManagerCB
{
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

class WFCLinkTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        m_wfc = std::make_unique<MSGITest::CTestThread>("WFC", 12);
    }

    void TearDown() override
    {
        m_wfc->run([this] {
            m_reader.reset();
            m_writer.reset();
        });
        m_wfc.reset();
        CMessagingFixture::TearDown();
    }

    // Makes and starts reader and writer on their thread; the start's activation is taken.
    void start()
    {
        CStep step;
        m_wfc->run([&] {
            m_reader = std::make_unique<WFC::CWFCReader>(m_wfc->get());
            m_writer = std::make_unique<WFC::CWFCWriter>(m_wfc->get());
            m_reader->setChannel(&m_channel, "ioWirelessData");
            m_writer->setChannel(&m_channel);
            SYMI::CStepTokenPtr token(new SYMI::CStepToken(&step));
            m_reader->initialize(token);
            m_writer->initialize(token);
        });
        OXF::waitAllIdle();
        EXPECT_EQ(step.done.load(), 1);
        m_callback = std::make_unique<WFC::CChannelCB>(*m_reader, *m_writer, nullptr);
    }

    // Runs fn on the link's thread and lets every event be taken; what was logged meanwhile.
    std::vector<std::string> on(const std::function<void()>& fn)
    {
        m_wfc->run(fn);
        OXF::waitAllIdle();
        return m_log.take();
    }
    // A notification of the channel, from the test's thread as from the channel's.
    std::vector<std::string> notify(const std::function<void(WFC::CChannelCB&)>& fn)
    {
        fn(*m_callback);
        OXF::waitAllIdle();
        return m_log.take();
    }

    std::string states()
    {
        std::string text;
        m_wfc->run([&] {
            text = std::string(m_reader->getCurrentStateName()) + "/" +
                   m_writer->getCurrentStateName();
        });
        return text;
    }

    using Lines = std::vector<std::string>;

    CLines m_log;
    CFakeChannel m_channel{m_log};
    CRequester m_a{"A", m_log};
    CRequester m_b{"B", m_log};
    CRequester m_c{"C", m_log};
    std::unique_ptr<MSGITest::CTestThread> m_wfc;
    std::unique_ptr<WFC::CWFCReader> m_reader;
    std::unique_ptr<WFC::CWFCWriter> m_writer;
    std::unique_ptr<WFC::CChannelCB> m_callback;
};

TEST_F(WFCLinkTest, TwoReadsInARowTheSecondStartsWhenTheFirstCompletesAndAThirdIsDropped)
{
    start();
    EXPECT_EQ(m_log.take(), Lines{"activate"}) << "the reader activates the channel as it starts";
    EXPECT_EQ(notify([](auto& cb) { cb.onConnected(); }), Lines{});
    EXPECT_EQ(states(), "idle/idle");
    EXPECT_EQ(on([this] {
                  m_reader->read(m_a.buffer, 3, &m_a);
                  m_reader->read(m_b.buffer, 2, &m_b);
                  m_reader->read(m_c.buffer, 5, &m_c);
              }),
              Lines{"receive 3"});
    EXPECT_EQ(notify([](auto& cb) { cb.onDataReceived(3); }), (Lines{"A read 3", "receive 2"}));
    EXPECT_EQ(notify([](auto& cb) { cb.onDataReceived(2); }), Lines{"B read 2"});
    EXPECT_EQ(states(), "idle/idle");
}

TEST_F(WFCLinkTest, ASentNotificationCompletesTheWriteAndTheNextIsAccepted)
{
    start();
    m_log.take();
    notify([](auto& cb) { cb.onConnected(); });
    EXPECT_EQ(on([this] { m_writer->write("M", 1, &m_a); }), Lines{"send M"});
    EXPECT_EQ(states(), "idle/writing");
    EXPECT_EQ(notify([](auto& cb) { cb.onDataSent(1); }), Lines{"A written"});
    EXPECT_EQ(on([this] { m_writer->write("ACK", 3, &m_b); }), Lines{"send ACK"});
    EXPECT_EQ(notify([](auto& cb) { cb.onDataSent(3); }), Lines{"B written"});
    EXPECT_EQ(states(), "idle/idle");
}

// Closed during a read: the requester is told, the channel is deactivated and activated again,
// and the queued read starts.
TEST_F(WFCLinkTest, AClosedChannelAbortsTheReadAndStartsTheQueuedOneOnTheActivatedChannel)
{
    start();
    m_log.take();
    notify([](auto& cb) { cb.onConnected(); });
    on([this] {
        m_reader->read(m_a.buffer, 3, &m_a);
        m_reader->read(m_b.buffer, 4, &m_b);
    });
    EXPECT_EQ(notify([](auto& cb) { cb.onChannelClosed(); }),
              (Lines{"A aborted", "deactivate", "activate", "receive 4"}));
    EXPECT_EQ(states(), "reading/idle");
    EXPECT_EQ(notify([](auto& cb) { cb.onDataReceived(4); }), Lines{"B read 4"});
}

// A disconnection in the middle of a write and a read: both requesters are released (the read's
// told), the channel is activated for the next peer, and after the reconnection a write and a
// read work as on the first connection.
TEST_F(WFCLinkTest, ADisconnectionReleasesBothRequestsSoAReconnectedLinkWorks)
{
    start();
    m_log.take();
    notify([](auto& cb) { cb.onConnected(); });
    EXPECT_EQ(on([this] {
                  m_writer->write("N", 1, &m_a);
                  m_reader->read(m_b.buffer, 3, &m_b);
                  m_reader->read(m_c.buffer, 2, &m_c);
              }),
              (Lines{"send N", "receive 3"}));
    EXPECT_EQ(notify([](auto& cb) { cb.onDisconnected(); }),
              (Lines{"B aborted", "C aborted", "activate"}));
    EXPECT_EQ(states(), "disconnected/disconnected");
    EXPECT_EQ(on([this] { m_writer->write("x", 1, &m_c); }), Lines{})
        << "a write while disconnected is dropped";
    notify([](auto& cb) { cb.onConnected(); });
    EXPECT_EQ(on([this] {
                  m_writer->write("M", 1, &m_a);
                  m_reader->read(m_b.buffer, 11, &m_b);
              }),
              (Lines{"send M", "receive 11"}));
    EXPECT_EQ(notify([](auto& cb) {
                  cb.onDataSent(1);
                  cb.onDataReceived(11);
              }),
              (Lines{"A written", "B read 11"}));
}

// A busy port refuses the activation: an error names the channel and the link stays passive.
TEST_F(WFCLinkTest, ARefusedActivationLeavesTheLinkPassiveWithAnError)
{
    m_channel.activateResult = false;
    CLines traces;
    struct CErrors : TCSI::CTraceZone::ISink
    {
        explicit CErrors(CLines& lines) : m_lines(lines) { TCSI::CTraceZone::setSink(this); }
        ~CErrors() override { TCSI::CTraceZone::setSink(nullptr); }
        void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int,
                       int) override
        {
            if (&zone == &WFC::traceZone)
                out = RcPtr<BTI::ITypedWriter>(new CMDITest::CTextWriter(
                    [this](const std::string& text) { m_lines.add(text); }));
        }
        CLines& m_lines;
    } errors(traces);
    start();
    EXPECT_EQ(m_log.take(), Lines{"activate refused"});
    EXPECT_EQ(traces.take(), Lines{"channel \"ioWirelessData\" refused its activation; the "
                                   "wireless link stays passive"});
    EXPECT_EQ(on([this] { m_reader->read(m_a.buffer, 3, &m_a); }), Lines{});
    EXPECT_EQ(states(), "disconnected/disconnected");
}

} // namespace WFCLink
