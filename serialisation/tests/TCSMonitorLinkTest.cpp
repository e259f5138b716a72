// The trace controller and its monitor link, in virtual time, over the in-memory serial
// protocol: the test plays the monitor, delivering requests on channel 81 and reading the
// answers and trace records its writers flushed; the controller runs on the trace-control
// manager's thread in a fresh data folder.
#include "serialisation/tests/TCSMemoryProtocol.h"

#include "io/SPDI/ISerialProtokollMGR.h"
#include "platform/oxf/OXF.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/tests/MSGITestSupport.h"
#include "serialisation/SERI/CBinaryBufferReader.h"
#include "serialisation/SERI/CBinaryBufferWriter.h"
#include "serialisation/TCS/CTraceControlMGR.h"
#include "serialisation/TCS/CTraceController.h"
#include "serialisation/TCS/TCSEvents.h"
#include "serialisation/TCS/TCSRegistration.h"
#include "serialisation/TCSI/CNullWriter.h"
#include "serialisation/TCSI/CStdOutWriter.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/ITraceController.h"
#include "serialisation/tests/SERIFilesTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace TCSTest
{

// Drives the controller from the monitor's end and checks what comes back. A request is a row of
// 32-bit values, its code first, delivered through ask, which returns only when the controller has
// gone idle, so answers can be taken at once. Channel 81 carries the requests and answers, channel
// 80 the fetched log. The fixture starts the parts in dependency order and takes them down in
// reverse, and time moves only when a test steps it. Where a test blocks the controller or a
// caller on purpose, it must release it before waiting for idle or joining.
std::string request(std::initializer_list<uint32_t> values)
{
    std::string bytes;
    {
        SERI::CBinaryBufferWriter writer(&bytes);
        for (uint32_t v : values)
            writer.write(v);
        writer.flush();
    }
    return bytes;
}

uint32_t codeOf(const std::string& message)
{
    SERI::CBinaryBufferReader reader(message.data(), static_cast<int>(message.size()));
    // Starts at a value that no test expects as an answer code, so a message too short to fill it
    // does not pass for a real answer.
    uint32_t code = 0xFFFFFFFF;
    reader.read(code);
    return code;
}

std::vector<uint32_t> codes(const std::vector<std::string>& messages)
{
    std::vector<uint32_t> out;
    for (const std::string& m : messages)
        out.push_back(codeOf(m));
    return out;
}

// The manager with its controller on the thread manager's "TCS" thread, over the in-memory
// protocol, messaging on the virtual clock.
class TCSMonitorLink : public SERIFilesTest::FilesFixture
{
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
        THM::CThreadMGR::createInstance();
        m_protocol = new CMemoryProtocol();
        // The protocol has to be installed before the control manager is created, because creating
        // the manager opens channels 81 and 80 on it; the lookups below rely on that.
        SPDI::ISerialProtokollMGR::setInstance(m_protocol);
        TCS::CTraceControlMGR::createInstance();
        m_controller =
            dynamic_cast<TCS::CTraceController*>(TCS::CTraceControlMGR::getTraceController());
        ASSERT_NE(nullptr, m_controller);
        m_monitor = m_protocol->find(81);
        m_trace = m_protocol->find(80);
        ASSERT_NE(nullptr, m_monitor);
        ASSERT_NE(nullptr, m_trace);
        // Lets the controller finish its start-up messages, so each test begins from a settled
        // state.
        OXF::waitAllIdle();
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        // The manager goes first, while the protocol is still there to take its channels back.
        // From here on m_controller, m_monitor and m_trace dangle.
        TCS::CTraceControlMGR::deleteInstance();
        if (SPDI::ISerialProtokollMGR::hasInstance())
            SPDI::ISerialProtokollMGR::deleteInstance();
        THM::CThreadMGR::deleteInstance();
        OXF::end();
        FilesFixture::TearDown();
    }

    void ask(std::initializer_list<uint32_t> values)
    {
        // The delivery only hands the request over; the controller works on its own thread, so the
        // wait makes its state and answers ready to check.
        m_monitor->deliver(request(values));
        OXF::waitAllIdle();
    }
    std::string state() { return m_controller->getCurrentStateName(); }

    CMemoryProtocol* m_protocol = nullptr;
    TCS::CTraceController* m_controller = nullptr;
    CMemoryChannel* m_monitor = nullptr;
    CMemoryChannel* m_trace = nullptr;
};

TEST_F(TCSMonitorLink, WithoutAMonitorItSettlesDisconnectedAfter2000MsWithLevelsReset)
{
    TCSI::CTraceZone zone("MonitorTestZone", TCSI::eWarning);
    EXPECT_EQ(TCSI::ITraceController::getInstance(), m_controller);
    EXPECT_EQ("newStarting", state());
    // Raises the zone above its configured eWarning, so that the later fall back to eWarning shows
    // that the levels were reset.
    m_controller->getZoneControl().setLevel(zone.getId(), TCSI::eInfo);
    EXPECT_TRUE(zone.isEnabled(TCSI::eInfo));
    // 1990 ms is just short of the limit and must change nothing; the 10 ms step below makes it
    // 2000.
    OXF::stepMs(1990);
    EXPECT_EQ("newStarting", state());
    EXPECT_TRUE(m_controller->isTraceActive());
    OXF::stepMs(10);
    OXF::waitAllIdle();
    EXPECT_EQ("Disconnected", state());
    EXPECT_FALSE(zone.isEnabled(TCSI::eInfo));
    EXPECT_TRUE(zone.isEnabled(TCSI::eWarning));
    EXPECT_FALSE(m_controller->isTraceActive());
    // Must return at once, as the controller is already disconnected; if it waited, the test would
    // hang here.
    m_controller->waitForDisconnect();
    RcPtr<BTI::ITypedWriter> writer;
    m_controller->getTraceWriter(writer);
    EXPECT_NE(nullptr, dynamic_cast<TCSI::CNullWriter*>(writer.get()));
}

TEST_F(TCSMonitorLink, RequestsAreAnsweredAsFlushedMessages)
{
    TCSI::CTraceZone zone("MonitorTestZone", TCSI::eWarning);
    ask({0});
    EXPECT_EQ("Connected", state());
    const std::vector<std::string> identity = m_monitor->takeSent();
    ASSERT_EQ(codes(identity), (std::vector<uint32_t>{1, 2, 3}));
    SERI::CBinaryBufferReader reader(identity[0].data(), static_cast<int>(identity[0].size()));
    uint32_t code = 0;
    std::string version;
    reader.read(code).read(version);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and any text may follow.
    EXPECT_EQ(0u, version.rfind("EmulatorKR7_V28.45.90", 0)) << version;

    // Levels: one zone, all zones, back to the configured ones; an unknown zone changes nothing.
    ask({3, zone.getId(), TCSI::eInfo});
    EXPECT_TRUE(zone.isEnabled(TCSI::eInfo));
    ask({5});
    EXPECT_FALSE(zone.isEnabled(TCSI::eInfo));
    ask({4, 5});
    EXPECT_TRUE(zone.isEnabled(5));
    // The zone stays at level 5 from the request before; had the unknown number touched it, level
    // 1 would have shown here.
    ask({3, 12345, 1});
    EXPECT_TRUE(zone.isEnabled(5));
    EXPECT_TRUE(m_monitor->takeSent().empty());

    ask({1});
    ask({2});
    ask({8});
    // One answer for each request, in order: 1 gives 3, 2 gives 4 and 8 gives 6.
    EXPECT_EQ(codes(m_monitor->takeSent()), (std::vector<uint32_t>{3, 4, 6}));
}

TEST_F(TCSMonitorLink, UnknownOrTruncatedRequestsAreIgnoredAndTheLinkStays)
{
    TCSI::CTraceZone zone("MonitorTestZone", TCSI::eWarning);
    // Request 5 connects the link without causing an answer, so the queue is empty when the bad
    // requests begin.
    ask({5});
    // Two unknown codes, then requests cut short: 3 without zone and level, 3 with a zone but no
    // level, and 4 without its level.
    for (auto values :
         {request({9}), request({0xFFFFFFFF}), request({3}), request({3, 7}), request({4})})
    {
        m_monitor->deliver(values);
        OXF::waitAllIdle();
        EXPECT_EQ("Connected", state());
    }
    EXPECT_TRUE(m_monitor->takeSent().empty());
    EXPECT_TRUE(zone.isEnabled(TCSI::eWarning));
    EXPECT_FALSE(zone.isEnabled(TCSI::eInfo));
    // An empty message reads as identify.
    m_monitor->deliver(std::string());
    OXF::waitAllIdle();
    EXPECT_EQ(codes(m_monitor->takeSent()), (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(TCSMonitorLink, AtMostTenConnectionFailuresWaitWhileTheControllerIsBusy)
{
    ask({5});
    MSGITest::CThreadRunner tcs(m_controller->getThread());
    std::promise<void> gate;
    // Holds the controller's thread inside this job, so reported failures can only pile up. The
    // shared future keeps the lambda copyable, which a plain future would not.
    tcs.post([released = gate.get_future().share()] { released.wait(); });
    for (int i = 0; i < 11; ++i)
        m_monitor->reportFailure();
    // Eleven reports leave ten events in use: the eleventh adds none.
    EXPECT_EQ(10, TCS::evTCSConnectionFailed::getPoolUsedCount());
    RcPtr<BTI::ITypedWriter> writer;
    m_controller->getTraceWriter(writer);
    EXPECT_NE(nullptr, dynamic_cast<TCSI::CNullWriter*>(writer.get()))
        << "traces are dropped while failures wait";
    // Must come before the wait, since the controller cannot go idle while its thread is held.
    gate.set_value();
    OXF::waitAllIdle();
    EXPECT_EQ(0, TCS::evTCSConnectionFailed::getPoolUsedCount());
    EXPECT_EQ("Disconnected", state());
}

TEST_F(TCSMonitorLink, AnAssertionWhileConnectedIsAcknowledgedOnlyOnceMessage5IsSent)
{
    ask({5});
    std::atomic<bool> returned{false};
    // assertionFailed blocks its caller until the report is sent, so it needs a thread of its own
    // while the test plays the monitor.
    std::thread failing([&] {
        m_controller->assertionFailed(77, "failing.cpp", 12);
        returned = true;
    });
    // The report is handled on the controller's thread; the failing thread waits for it.
    std::vector<std::string> sent;
    // Real time, not the virtual clock: the failing thread may not have reported yet, when waiting
    // for idle would return too soon. The limit keeps a missing report from looping forever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sent.empty() && std::chrono::steady_clock::now() < deadline)
    {
        sent = m_monitor->takeSent();
        std::this_thread::yield();
    }
    OXF::waitAllIdle();
    ASSERT_EQ(1u, sent.size());
    SERI::CBinaryBufferReader reader(sent[0].data(), static_cast<int>(sent[0].size()));
    uint32_t code = 0, thread = 0;
    std::string file;
    int32_t line = 0;
    reader.read(code).read(thread).read(file).read(line);
    EXPECT_EQ(5u, code);
    EXPECT_EQ(77u, thread);
    EXPECT_EQ("failing.cpp", file);
    EXPECT_EQ(12, line);
    EXPECT_EQ("AssertionFailed", state());
    // The report is queued but not yet confirmed, so the caller must still be blocked; reportSent
    // below frees it, and only then can the join end.
    EXPECT_FALSE(returned);
    m_monitor->reportSent();
    failing.join();
    EXPECT_TRUE(returned);
    OXF::waitAllIdle();
    EXPECT_EQ("Connected", state());
    EXPECT_NE(std::string::npos, folder.read("AppData/logData.log").find("failing.cpp"));
}

TEST_F(TCSMonitorLink, TheLogIsFetchedBetweenItsFramesEvenWithoutLogFiles)
{
    ask({7});
    const std::vector<std::string> sent = m_trace->takeSent();
    // The two frames are the least that can arrive; records may stand between them.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_NE(std::string::npos, sent.front().find("*** Trace Log File"));
    EXPECT_NE(std::string::npos, sent.back().find("*** Trace Log End"));
    EXPECT_TRUE(m_monitor->takeSent().empty());
}

TEST_F(TCSMonitorLink, TheManagerGivesBothChannelsBackWhenItGoes)
{
    TCS::CTraceControlMGR::deleteInstance();
    EXPECT_EQ(nullptr, TCSI::ITraceController::getInstance());
    // The protocol outlives the manager and still holds the release list. TearDown deletes the
    // manager a second time, so that call has to accept that none is left.
    EXPECT_EQ(m_protocol->released(), (std::vector<int>{81, 80}));
}

TEST(TCSStdOutWriter, OneWriterIsOneLine)
{
    testing::internal::CaptureStdout();
    {
        TCSI::CStdOutWriter writer;
        writer.write("zone ")
            .write(static_cast<int32_t>(-3))
            .write(' ')
            .write(true)
            .write(static_cast<uint32_t>(7));
        // Nothing here writes a line end, yet one is expected. The block destroys the writer
        // before the captured text is read, so whatever it puts out at its end is included. The 17
        // is true written as 1, followed by 7.
        writer.writeBytes("!!", 2);
    }
    EXPECT_EQ("zone -3 17!!\n", testing::internal::GetCapturedStdout());
}

} // namespace TCSTest
