// The wireless foot control's writer and reader on their thread over a scripted fake channel:
// what reaches the channel (activations, receives, sends with their bytes) and what the
// requesters are told, as the test plays the channel's notifications from its own thread.
#include "io/IOPI/ICommunicationChannel.h"
#include "io/IOPI/ICommunicationChannelCB.h"
#include "persistence/FSAI/IEepromDevice.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "sensors_inputs/WFC/CChannelCB.h"
#include "sensors_inputs/WFC/CReadUniqueIdsFromAtmel.h"
#include "sensors_inputs/WFC/CSetUniqueIdsOnAtmel.h"
#include "sensors_inputs/WFC/CWFCReader.h"
#include "sensors_inputs/WFC/CWFCTransferCommands.h"
#include "sensors_inputs/WFC/CWFCWriter.h"
#include "sensors_inputs/WFC/ICommandExecutor.h"
#include "sensors_inputs/WFC/IWFCReaderCB.h"
#include "sensors_inputs/WFC/IWFCWriterCB.h"
#include "sensors_inputs/WFC/WFCTraceZone.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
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
    bool receive(char* buffer, uint32_t length) override
    {
        m_buffer = buffer;
        m_length = length;
        m_log.add("receive " + std::to_string(length));
        return true;
    }
    bool setCallback(IOPI::ICommunicationChannelCB*) override { return true; }
    bool send(const char* data, uint32_t length) override
    {
        std::string text;
        for (uint32_t i = 0; i < length; ++i)
        {
            const auto byte = static_cast<unsigned char>(data[i]);
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += std::isprint(byte) != 0 ? std::string(1, data[i]) : std::string(hex);
        }
        sent = std::string(data, length);
        m_log.add("send " + text);
        return true;
    }
    // The peer's bytes into the pending receive's buffer (at most its length).
    uint32_t deliver(const std::string& bytes)
    {
        const auto count = static_cast<uint32_t>(std::min<size_t>(bytes.size(), m_length));
        std::memcpy(m_buffer, bytes.data(), count);
        return count;
    }
    // Delivers what arrived (a receive takes fewer bytes than asked) when the test says so.
    bool configure(int32_t key, int32_t value) override
    {
        if (!whatArrived || key != IOPI::ICommunicationChannel::RECEIVE_WHAT_ARRIVED)
            return false;
        m_log.add("configure what arrived " + std::to_string(value));
        return true;
    }
    bool removeCallback(IOPI::ICommunicationChannelCB*) override { return true; }

    std::atomic<bool> activateResult{true};
    std::atomic<bool> whatArrived{false};
    std::string sent;

private:
    CLines& m_log;
    char* m_buffer = nullptr;
    uint32_t m_length = 0;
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

// While it lives, the lines the package traces, as they are written.
struct CWfcTraces : TCSI::CTraceZone::ISink
{
    explicit CWfcTraces(CLines& lines) : m_lines(lines) { TCSI::CTraceZone::setSink(this); }
    ~CWfcTraces() override { TCSI::CTraceZone::setSink(nullptr); }
    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int, int) override
    {
        if (&zone == &WFC::traceZone)
            out = RcPtr<BTI::ITypedWriter>(
                new CMDITest::CTextWriter([this](const std::string& text) { m_lines.add(text); }));
    }
    CLines& m_lines;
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

// A busy port refuses the activation: an error names the channel once, and the activation is
// asked for again every second (virtual time) until the port is free; the link then connects
// and reads.
TEST_F(WFCLinkTest, ARefusedActivationIsTriedAgainUntilTheChannelListens)
{
    m_channel.activateResult = false;
    CLines traces;
    CWfcTraces errors(traces);
    start();
    EXPECT_EQ(m_log.take(), Lines{"activate refused"});
    EXPECT_EQ(traces.take(), Lines{"channel \"ioWirelessData\" refused its activation; it is "
                                   "asked again every 1000 ms until it listens"});
    EXPECT_EQ(on([this] { m_reader->read(m_a.buffer, 3, &m_a); }), Lines{});
    EXPECT_EQ(states(), "disconnected/disconnected");
    OXF::stepMs(990);
    EXPECT_EQ(m_log.take(), Lines{});
    OXF::stepMs(20);
    EXPECT_EQ(m_log.take(), Lines{"activate refused"});
    EXPECT_EQ(traces.take(), Lines{}) << "said once";
    m_channel.activateResult = true;
    OXF::stepMs(1000);
    EXPECT_EQ(m_log.take(), Lines{"activate"});
    OXF::stepMs(3000);
    EXPECT_EQ(m_log.take(), Lines{}) << "listening: nothing more to ask";
    EXPECT_EQ(notify([](auto& cb) { cb.onConnected(); }), Lines{"receive 3"});
    EXPECT_EQ(notify([&](auto& cb) { cb.onDataReceived(m_channel.deliver("abc")); }),
              Lines{"A read 3"});
    EXPECT_EQ(std::string(m_a.buffer, 3), "abc");
    EXPECT_EQ(traces.take(), Lines{});
}

// Once the reader is asked to terminate, the channel's last disconnection (its user lets the
// receiver go before the callback) does not make it listen again.
TEST_F(WFCLinkTest, AfterThePrepareTerminateTheChannelIsNotActivatedAgain)
{
    start();
    m_log.take();
    notify([](auto& cb) { cb.onConnected(); });
    EXPECT_EQ(on([this] { m_reader->read(m_a.buffer, 3, &m_a); }), Lines{"receive 3"});
    CStep step;
    // As the controller ends: the channel let go (its disconnection posted), then the reader.
    m_wfc->run([&] {
        m_callback->onDisconnected();
        m_reader->prepareTerminate(SYMI::CStepTokenPtr(new SYMI::CStepToken(&step)));
    });
    OXF::waitAllIdle();
    EXPECT_EQ(m_log.take(), Lines{"A aborted"});
    OXF::stepMs(5000);
    EXPECT_EQ(m_log.take(), Lines{});
    EXPECT_EQ(step.done.load(), 1);
}

// Where the channel delivers what has arrived, the reader takes blocks and serves the reads
// from them: a one-byte read that waits for certain bytes skips the others, a whole block at a
// time, and ends empty when a block held none; the next reads take what is left first.
TEST_F(WFCLinkTest, InBlocksReadsAreServedFromWhatArrivedAndAByteAwaitedSkipsTheOthers)
{
    m_channel.whatArrived = true;
    start();
    EXPECT_EQ(m_log.take(), (Lines{"configure what arrived 1", "activate"}));
    notify([](auto& cb) { cb.onConnected(); });
    EXPECT_EQ(on([this] { m_reader->read(m_a.buffer, 1, &m_a, "Nf"); }), Lines{"receive 4096"});
    // Three bytes of junk, a packet announced by 'f', and an 'N'.
    const std::string bytes = std::string("xyzf") + "0123456789A" + "N";
    EXPECT_EQ(notify([&](auto& cb) { cb.onDataReceived(m_channel.deliver(bytes)); }),
              Lines{"A read 1"});
    EXPECT_EQ(m_a.buffer[0], 'f');
    // Served from the block, without a receive.
    EXPECT_EQ(on([this] { m_reader->read(m_b.buffer, 11, &m_b); }), Lines{"B read 11"});
    EXPECT_EQ(std::string(m_b.buffer, 11), "0123456789A");
    EXPECT_EQ(on([this] { m_reader->read(m_c.buffer, 1, &m_c, "Nf"); }), Lines{"C read 1"});
    EXPECT_EQ(m_c.buffer[0], 'N');
    // A block of junk: one receive, one empty read, every byte skipped.
    EXPECT_EQ(on([this] { m_reader->read(m_a.buffer, 1, &m_a, "Nf"); }), Lines{"receive 4096"});
    EXPECT_EQ(
        notify([&](auto& cb) { cb.onDataReceived(m_channel.deliver(std::string(4096, '\x7F'))); }),
        Lines{"A read 0"});
    // A read longer than what arrived takes it and receives the rest.
    EXPECT_EQ(on([this] { m_reader->read(m_b.buffer, 11, &m_b); }), Lines{"receive 4096"});
    EXPECT_EQ(notify([&](auto& cb) { cb.onDataReceived(m_channel.deliver("abcd")); }),
              Lines{"receive 4096"});
    EXPECT_EQ(notify([&](auto& cb) { cb.onDataReceived(m_channel.deliver("efghijkXYZ")); }),
              Lines{"B read 11"});
    EXPECT_EQ(std::string(m_b.buffer, 11), "abcdefghijk");
    std::string skipped;
    m_wfc->run([&] { skipped = std::to_string(m_reader->getSkippedBytes()); });
    EXPECT_EQ(skipped, "4099");
    // What the peer sent and nobody read goes with the peer.
    notify([](auto& cb) { cb.onDisconnected(); });
    notify([](auto& cb) { cb.onConnected(); });
    EXPECT_EQ(on([this] { m_reader->read(m_c.buffer, 3, &m_c); }), Lines{"receive 4096"});
}

// The channel serves one receiver at a time: one that sends nothing while its bytes are awaited
// is let go after five seconds (virtual time), so the next one is served. Bytes that arrive
// start the five seconds again.
TEST_F(WFCLinkTest, AReceiverSilentWhileItsBytesAreAwaitedIsLetGoForTheNextOne)
{
    CLines traces;
    CWfcTraces warnings(traces);
    start();
    m_log.take();
    notify([](auto& cb) { cb.onConnected(); });
    EXPECT_EQ(on([this] { m_reader->read(m_a.buffer, 3, &m_a); }), Lines{"receive 3"});
    OXF::stepMs(4000);
    EXPECT_EQ(notify([](auto& cb) { cb.onDataReceived(3); }), Lines{"A read 3"});
    EXPECT_EQ(on([this] { m_reader->read(m_a.buffer, 1, &m_a); }), Lines{"receive 1"});
    OXF::stepMs(4990);
    EXPECT_EQ(m_log.take(), Lines{}) << "still within its five seconds";
    OXF::stepMs(20);
    EXPECT_EQ(m_log.take(), Lines{"deactivate"});
    EXPECT_EQ(traces.take(), Lines{"the receiver on channel \"ioWirelessData\" sent nothing for "
                                   "5000 ms while its bytes were awaited: it is let go, so that "
                                   "the next receiver is served"});
    // The channel reports the peer gone: the read is released and the next peer awaited.
    EXPECT_EQ(notify([](auto& cb) { cb.onDisconnected(); }), (Lines{"A aborted", "activate"}));
    EXPECT_EQ(states(), "disconnected/disconnected");
}

// The executor's reports, and the message boxes asked for.
class CExecutor : public WFC::ICommandExecutor,
                  public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver
{
public:
    explicit CExecutor(CLines& log) : m_log(log) {}
    void onCommandExecuted() override { m_log.add("executed"); }
    void onCommandExecutionFailed() override { m_log.add("failed"); }
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;
    void receive(const UICI::CMsgUICMessageBoxShow& m) override
    {
        m_log.add("box " + std::to_string(m.getBoxType()) + " " + m.getText());
    }

private:
    CLines& m_log;
};

// The EEPROM's machine record: bytes 2 to 6 are the machine id.
class CEeprom : public FSAI::IEepromDevice
{
public:
    explicit CEeprom(std::string record) : m_record(std::move(record)) {}
    bool readHeaderWord(int, int&) override { return false; }
    bool readParamData(std::string&) override { return false; }
    bool readServiceData(int, std::string&, int) override { return false; }
    bool readCounters(FSAI::CMachineCounters&) override { return false; }
    bool readUniqueId(std::string& id) override
    {
        id = m_record;
        return true;
    }
    bool writeHeaderWord(int, int) override { return false; }
    bool writeParamData(const std::string&) override { return false; }
    bool writeServiceData(int, const std::string&) override { return false; }
    bool writeCounters(const FSAI::CMachineCounters&) override { return false; }

private:
    std::string m_record;
};

std::string record(const std::string& machineId)
{
    return std::string(2, '\0') + machineId + std::string(9, '\0');
}

class WFCCommandTest : public WFCLinkTest
{
protected:
    void SetUp() override
    {
        WFCLinkTest::SetUp();
        start();
        notify([](auto& cb) { cb.onConnected(); });
        m_log.take();
        m_wfc->run([this] {
            m_executor = std::make_unique<CExecutor>(m_log);
            m_readIds = std::make_unique<WFC::CReadUniqueIdsFromAtmel>();
            m_setIds = std::make_unique<WFC::CSetUniqueIdsOnAtmel>(*m_readIds);
            for (WFC::IWFCCommand* command :
                 std::initializer_list<WFC::IWFCCommand*>{m_readIds.get(), m_setIds.get()})
            {
                command->setExecutor(m_executor.get());
                command->setReader(m_reader.get());
                command->setWriter(m_writer.get());
            }
        });
    }

    void TearDown() override
    {
        m_wfc->run([this] {
            m_setIds.reset();
            m_readIds.reset();
            m_executor.reset();
        });
        if (FSAI::IEepromDevice::hasInstance())
            FSAI::IEepromDevice::deleteInstance();
        WFCLinkTest::TearDown();
    }

    // The writer's send completes.
    Lines sent()
    {
        return notify([](auto& cb) { cb.onDataSent(1); });
    }
    // The peer answers the pending receive.
    Lines answer(const std::string& bytes)
    {
        const uint32_t count = m_channel.deliver(bytes);
        return notify([count](auto& cb) { cb.onDataReceived(count); });
    }

    std::unique_ptr<CExecutor> m_executor;
    std::unique_ptr<WFC::CReadUniqueIdsFromAtmel> m_readIds;
    std::unique_ptr<WFC::CSetUniqueIdsOnAtmel> m_setIds;
};

const std::string kIds = "m\x01\x02\x03\x04\x05\x0A\x0B\x0C\x0D\x0E";

// 'M', "ACK", then 'm' with the machine id 0102030405 and the foot control's 0A0B0C0D0E; the
// EEPROM's machine id is the same, so no box.
TEST_F(WFCCommandTest, ReadIdsTakesTheIdsAnsweredAfterTheAcknowledge)
{
    FSAI::IEepromDevice::setInstance(new CEeprom(record("\x01\x02\x03\x04\x05")));
    EXPECT_EQ(on([this] { m_readIds->executeCommand(); }), Lines{"send M"});
    EXPECT_EQ(sent(), Lines{"receive 3"});
    EXPECT_EQ(answer("ACK"), Lines{"receive 11"});
    EXPECT_EQ(answer(kIds), Lines{"executed"});
    EXPECT_EQ(WFC::toHex(m_readIds->getMachineId()), "0102030405");
    EXPECT_EQ(WFC::toHex(m_readIds->getFootControlId()), "0A0B0C0D0E");
    EXPECT_FALSE(m_readIds->pairingRequired());
}

// Five bad answers in a row restart the request with 'M'; the sixth fails the command.
TEST_F(WFCCommandTest, FiveBadAnswersRestartTheRequestAndTheSixthFails)
{
    EXPECT_EQ(on([this] { m_readIds->executeCommand(); }), Lines{"send M"});
    for (int attempt = 1; attempt <= 6; ++attempt)
    {
        EXPECT_EQ(sent(), Lines{"receive 3"}) << attempt;
        EXPECT_EQ(answer("NAK"), attempt <= 5 ? Lines{"send M"} : Lines{"failed"}) << attempt;
    }
    // An acknowledge followed by a wrong answer counts as a bad answer too.
    EXPECT_EQ(on([this] { m_readIds->executeCommand(); }), Lines{"send M"});
    sent();
    EXPECT_EQ(answer("ACK"), Lines{"receive 11"});
    EXPECT_EQ(answer("x0123456789"), Lines{"send M"});
    EXPECT_EQ(m_readIds->getRetryCount(), 1);
}

// Machine id five 0xFF: pairing required, no box; a machine id of another machine: no pairing
// required, and the box.
TEST_F(WFCCommandTest, TheReceiversMachineIdDecidesPairingAndTheBox)
{
    FSAI::IEepromDevice::setInstance(new CEeprom(record("\x11\x22\x33\x44\x55")));
    const struct
    {
        std::string ids;
        bool pairingRequired;
        Lines reports;
    } rows[] = {
        {"m\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", true, {"executed"}},
        {kIds,
         false,
         {"executed", "box 1 WirelessCard belongs to another Sewingmachine. Please unpair!"}},
    };
    for (const auto& row : rows)
    {
        on([this] { m_readIds->executeCommand(); });
        sent();
        answer("ACK");
        EXPECT_EQ(answer(row.ids), row.reports);
        EXPECT_EQ(m_readIds->pairingRequired(), row.pairingRequired);
    }
}

// No machine id in the EEPROM (five 0xFF): the id sent is the time's microseconds (below
// 1 000 000, low byte first) and a 0; on "ACK" the read-ids command holds the ids sent.
TEST_F(WFCCommandTest, PairingWithoutAMachineIdSendsOneMadeFromTheTime)
{
    FSAI::IEepromDevice::setInstance(new CEeprom(record("\xFF\xFF\xFF\xFF\xFF")));
    m_wfc->run([this] {
        m_setIds->setPair(true);
        m_setIds->setFootControlId({0xAA, 0xBB, 0xCC, 0xDD, 0xEE});
        m_setIds->executeCommand();
    });
    OXF::waitAllIdle();
    m_log.take();
    const std::string packet = m_channel.sent;
    ASSERT_EQ(packet.size(), 11u);
    EXPECT_EQ(packet[0], 'N');
    uint32_t micros = 0;
    for (int i = 3; i >= 0; --i)
        micros = micros << 8 | static_cast<unsigned char>(packet[1 + i]);
    EXPECT_LT(micros, 1000000u);
    EXPECT_EQ(packet[5], '\0');
    EXPECT_EQ(packet.substr(6), "\xAA\xBB\xCC\xDD\xEE");
    EXPECT_EQ(sent(), Lines{"receive 3"});
    EXPECT_EQ(answer("ACK"), Lines{"executed"});
    EXPECT_EQ(m_readIds->getMachineId(), m_setIds->getMachineId());
    EXPECT_EQ(WFC::toHex(m_readIds->getFootControlId()), "AABBCCDDEE");
    EXPECT_FALSE(m_readIds->pairingRequired());
}

TEST_F(WFCCommandTest, UnpairingSendsTenFFAndLeavesNoIds)
{
    m_wfc->run([this] { m_readIds->setIds({1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}); });
    EXPECT_EQ(on([this] { m_setIds->executeCommand(); }),
              Lines{"send N\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF"});
    sent();
    EXPECT_EQ(answer("NAK"), Lines{"failed"}) << "no acknowledge";
    EXPECT_EQ(WFC::toHex(m_readIds->getMachineId()), "0102030405");
    on([this] { m_setIds->executeCommand(); });
    sent();
    EXPECT_EQ(answer("ACK"), Lines{"executed"});
    EXPECT_EQ(WFC::toHex(m_readIds->getMachineId()), "FFFFFFFFFF");
    EXPECT_EQ(WFC::toHex(m_readIds->getFootControlId()), "FFFFFFFFFF");
    EXPECT_TRUE(m_readIds->pairingRequired());
}

// The commands never selected write or read their fixed lengths and report executed.
TEST_F(WFCCommandTest, TheUnselectedCommandsMoveTheirLengthsAndReportExecuted)
{
    WFC::CSendData sendData;
    WFC::CReceiveData receiveData;
    WFC::CGetModeInfo getModeInfo;
    WFC::CAtmelModeInfo atmelModeInfo;
    WFC::CFootControlProcessorModeInfo processorModeInfo;
    for (WFC::IWFCCommand* command : std::initializer_list<WFC::IWFCCommand*>{
             &sendData, &receiveData, &getModeInfo, &atmelModeInfo, &processorModeInfo})
    {
        m_wfc->run([&] {
            command->setExecutor(m_executor.get());
            command->setReader(m_reader.get());
            command->setWriter(m_writer.get());
        });
    }
    on([&] { sendData.executeCommand(); });
    EXPECT_EQ(m_channel.sent.size(), 82u);
    EXPECT_EQ(m_channel.sent.substr(0, 4), "TN\x03\x04");
    EXPECT_EQ(m_channel.sent[79], '\x50');
    EXPECT_EQ(sent(), Lines{"executed"});
    EXPECT_EQ(on([&] { getModeInfo.executeCommand(); }), Lines{"send \\x00"});
    EXPECT_EQ(sent(), Lines{"executed"});
    for (auto [command, length] : {std::pair<WFC::IWFCCommand*, int>{&receiveData, 13},
                                   {&atmelModeInfo, 7},
                                   {&processorModeInfo, 5}})
    {
        EXPECT_EQ(on([&] { command->executeCommand(); }),
                  Lines{"receive " + std::to_string(length)});
        EXPECT_EQ(answer(std::string(static_cast<size_t>(length), 'x')), Lines{"executed"});
    }
}

} // namespace WFCLink
