// The wireless foot control's controller on its thread over a scripted receiver channel
// ("ioWirelessData" in the point registry), with a scripted wired pedal and recording peers of
// the machine controller, the user interface and the parameters: the distribution of the
// receiver's bytes, pairing in virtual time, the battery warnings, and the record.
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/ICommunicationChannel.h"
#include "io/IOPI/ICommunicationChannelCB.h"
#include "io/IOPI/IDigitalInput.h"
#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "machine_control/MACI/CMsgMACLockSystemMode.h"
#include "machine_control/MACI/CMsgMACRequestedSystemModeNotSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "machine_control/MACI/CMsgMACUnlockAndChangeToPreviousSystemMode.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/SYMI/CStepToken.h"
#include "runtime/SYMI/ERunModes.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "sensors_inputs/WFC/CFootControlDataChanged.h"
#include "sensors_inputs/WFC/CReadUniqueIdsFromAtmel.h"
#include "sensors_inputs/WFC/CWirelessFootControl.h"
#include "sensors_inputs/WFC/CWirelessFootControlInput.h"
#include "sensors_inputs/WFC/WFCTraceZone.h"
#include "sensors_inputs/WFCI/CMsgWFCAcceptNewFootControl.h"
#include "sensors_inputs/WFCI/CMsgWFCNewFootControlDetected.h"
#include "sensors_inputs/WFCI/CMsgWFCNewFootControlPedalPressed.h"
#include "sensors_inputs/WFCI/CMsgWFCRejectAllFeetControls.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"
#include "serialisation/SERI/CXmlScanner.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace WFCController
{

using Lines = std::vector<std::string>;
using SensorsInputsTest::CLines;

// The receiver's channel: what the controller sends and asks to receive; the test answers.
class CReceiverChannel : public IOPI::ICommunicationChannel
{
public:
    explicit CReceiverChannel(CLines& log) : m_log(log) {}
    bool deactivate() override
    {
        m_log.add("deactivate");
        return true;
    }
    bool activate() override { return true; }
    bool open() override { return true; }
    bool receive(char* buffer, uint32_t length) override
    {
        m_buffer = buffer;
        m_length = length;
        m_log.add("receive " + std::to_string(length));
        return true;
    }
    bool setCallback(IOPI::ICommunicationChannelCB* callback) override
    {
        this->callback = callback;
        return true;
    }
    bool send(const char* data, uint32_t length) override
    {
        std::string text = "send ";
        for (uint32_t i = 0; i < length; ++i)
        {
            const auto byte = static_cast<unsigned char>(data[i]);
            if (byte >= 0x20 && byte < 0x7F)
                text += static_cast<char>(byte);
            else
            {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                text += hex;
            }
        }
        m_log.add(text);
        return true;
    }
    bool configure(int32_t, int32_t) override { return false; }
    bool removeCallback(IOPI::ICommunicationChannelCB*) override { return true; }

    uint32_t deliver(const std::string& bytes)
    {
        const auto count = static_cast<uint32_t>(std::min<size_t>(bytes.size(), m_length));
        std::memcpy(m_buffer, bytes.data(), count);
        return count;
    }

    IOPI::ICommunicationChannelCB* callback = nullptr;

private:
    CLines& m_log;
    char* m_buffer = nullptr;
    uint32_t m_length = 0;
};

// The wired foot control: the pedal's value as the test sets it, always plugged in.
class CWiredPedal : public IOPI::IAnalogInput
{
public:
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override
    {
        ++opened;
        return true;
    }
    uint32_t getRangeMin() override { return 0; }
    uint32_t getRangeMax() override { return 185; }
    bool read(int& v, uint16_t) override
    {
        v = value.load();
        return true;
    }
    std::atomic<int> value{0};
    std::atomic<int> opened{0};
};

class CWiredConnection : public IOPI::IDigitalInput
{
public:
    bool deactivate() override { return true; }
    bool activate() override { return true; }
    bool open() override { return true; }
    uint32_t getRangeMin() override { return 0; }
    uint32_t getRangeMax() override { return 1; }
    bool read(int& v) override
    {
        v = 1;
        return true;
    }
    bool setInterruptCB(IOPI::IInterruptCB*) override { return false; }
};

// The machine controller, the user interface and the parameter cache as the wireless foot
// control's peers: one line per message that reaches them.
class CPeers
    : public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
      public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver,
      public MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
          CMsgMACUnlockAndChangeToPreviousSystemModeReceiver,
      public WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedReceiver,
      public WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedReceiver,
      public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender,
      public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetSender,
      public WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender,
      public WFCI::CMsgWFCRejectAllFeetControls::CMsgWFCRejectAllFeetControlsSender
{
public:
    explicit CPeers(CLines& log) : m_log(log) { subscribe(PARI::TAV_WIRELESS_AVAILABLE, true); }

    void receive(const MACI::CMsgMACChangeSystemMode& m) override
    {
        m_log.add("change " + std::to_string(m.getRunMode()) + "/" +
                  std::to_string(m.getSubMode()));
    }
    void receive(const MACI::CMsgMACLockSystemMode& m) override
    {
        m_log.add(m.getLock() ? "lock" : "unlock only");
    }
    void receive(const MACI::CMsgMACUnlockAndChangeToPreviousSystemMode&) override
    {
        m_log.add("unlock and previous");
    }
    void receive(const WFCI::CMsgWFCNewFootControlDetected& m) override
    {
        m_log.add("detected " + m.getID());
    }
    void receive(const WFCI::CMsgWFCNewFootControlPedalPressed& m) override
    {
        m_log.add("pedal pressed " + m.getID());
    }
    void receive(const UICI::CMsgUICMessageBoxShow& m) override
    {
        m_log.add("box " + std::to_string(m.getBoxType()) + " " + m.getText());
    }
    void receive(const PARI::CMsgPARParameterChanged& m) override
    {
        const PARI::CParameterPtr p = m.getParameter();
        if (p->getId() == PARI::TAV_WIRELESS_AVAILABLE)
            m_log.add(std::string("available ") +
                      (p->getValue(PARI::TEMP, true)->getBool() ? "true" : "false"));
    }
    using MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver::receive;
    using MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeReceiver::receive;
    using MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
        CMsgMACUnlockAndChangeToPreviousSystemModeReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;
    using WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedReceiver::receive;
    using WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedReceiver::
        receive;

private:
    CLines& m_log;
};

// Every line traced in the zone "WFC" while it lives, whatever its level.
class CZoneLines : public TCSI::CTraceZone::ISink
{
public:
    CZoneLines() { TCSI::CTraceZone::setSink(this); }
    ~CZoneLines() override { TCSI::CTraceZone::setSink(nullptr); }
    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int, int) override
    {
        if (&zone == &WFC::traceZone)
            out = RcPtr<BTI::ITypedWriter>(
                new CMDITest::CTextWriter([this](const std::string& text) { m_lines.add(text); }));
    }
    Lines take() { return m_lines.take(); }

private:
    CLines m_lines;
};

// Pairing minima 20 measurements and 40 %, battery empty at 2100 and low at 2300, the wireless
// forward range 300..700 read as 80..181.
const char* const kRecord = R"(<OBJECT>
<WFC_CWirelessFootControl ID="1 " VERSION="0 ">
  <FootControlTimeout>10000 </FootControlTimeout>
  <Timeout>10000 </Timeout>
  <PairingMeasurementsMin>20 </PairingMeasurementsMin>
  <PairingPercentMin>40 </PairingPercentMin>
  <BatteryEmpty>2100 </BatteryEmpty>
  <BatteryEmptyGUI>"empty"</BatteryEmptyGUI>
  <BatteryLow>2300 </BatteryLow>
  <BatteryLowGUI>"low"</BatteryLowGUI>
  <WirelessBackward>200 </WirelessBackward>
  <FCBackward>48 </FCBackward>
  <WirelessDelta>400 </WirelessDelta>
  <WirelessOffset>300 </WirelessOffset>
  <WirelessOffsetDelta>50 </WirelessOffsetDelta>
  <FCOffset>80 </FCOffset>
</WFC_CWirelessFootControl>
</OBJECT>
)";

bool readRecord(const std::string& xml, SERI::IComplexType& object)
{
    SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
    SERI::CXmlScanner scanner(reader);
    if (!scanner.readObjectStart())
        return false;
    SERI::CXML2ObjStreamer streamer(&reader, nullptr);
    streamer.readComplexType(object);
    return streamer.isOk();
}

const std::string kMachine = "\x01\x02\x03\x04\x05";
const std::string kNoId = "\xFF\xFF\xFF\xFF\xFF";
const std::string kFootF = "FOOTF";
const std::string kFootG = "FOOTG";

// An 11-byte data packet: id, position and battery low byte first, mode, a spare byte.
std::string packet(const std::string& id, uint32_t position, uint8_t mode, uint16_t battery = 3000)
{
    std::string p = id;
    p += static_cast<char>(position & 0xFF);
    p += static_cast<char>(position >> 8 & 0xFF);
    p += static_cast<char>(mode);
    p += static_cast<char>(battery & 0xFF);
    p += static_cast<char>(battery >> 8);
    p += '\0';
    return p;
}

struct CStep : SYMI::IManagerCB
{
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

class WFCControllerTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
        IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
        if (withChannel())
            points->registerIOPoint("ioWirelessData", &m_channel);
        points->registerIOPoint("aiFootControl", &m_pedal);
        points->registerIOPoint("diFootControlConnection", &m_connection);
        m_peerThread = std::make_unique<MSGITest::CTestThread>("Peers", 12);
        m_peerThread->run([this] { m_peers = std::make_unique<CPeers>(m_messages); });
        m_wfc = std::make_unique<MSGITest::CTestThread>("WFC", 11);
        m_wfc->run([this] {
            m_control = std::make_unique<WFC::CWirelessFootControl>(m_wfc->get());
            m_control->resolveRelations();
            ASSERT_TRUE(readRecord(kRecord, *m_control));
            m_control->configurationRead();
            SYMI::CStepTokenPtr token(new SYMI::CStepToken(&m_step));
            m_control->initialize(token);
        });
        OXF::waitAllIdle();
        ASSERT_EQ(m_step.done.load(), 1);
        ASSERT_EQ(m_channel.callback != nullptr, withChannel());
        // The machine sews in its default sub-mode.
        peers([](CPeers& p) {
            p.MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender::send(
                int32_t(SYMI::Sewing), int32_t(SYMI::Default));
        });
    }

    virtual bool withChannel() const { return true; }

    void TearDown() override
    {
        m_wfc->run([this] { m_control.reset(); });
        m_peerThread->run([this] { m_peers.reset(); });
        OXF::waitAllIdle();
        m_wfc.reset();
        m_peerThread.reset();
        IOPI::IIOPointMGR::deleteInstance();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        CMessagingFixture::TearDown();
    }

    // What reached the channel while the peer's bytes were taken.
    Lines answer(const std::string& bytes)
    {
        const uint32_t count = m_channel.deliver(bytes);
        m_channel.callback->onDataReceived(count);
        OXF::waitAllIdle();
        return m_wire.take();
    }
    Lines sent()
    {
        m_channel.callback->onDataSent(1);
        OXF::waitAllIdle();
        return m_wire.take();
    }
    Lines connect()
    {
        m_channel.callback->onConnected();
        OXF::waitAllIdle();
        return m_wire.take();
    }
    // The receiver goes; the next one is asked for its ids and gives them; the one after that is
    // not asked.
    void expectTheIdsAskedUntilGiven()
    {
        m_channel.callback->onDisconnected();
        OXF::waitAllIdle();
        m_wire.take();
        connectWithIds(kMachine, kFootF);
        EXPECT_EQ(state(), "idle");
        m_channel.callback->onDisconnected();
        OXF::waitAllIdle();
        m_wire.take();
        EXPECT_EQ(connect(), Lines{"receive 1"}) << "not asked once given";
    }
    // The read-ids exchange of the first connection: the receiver holds machine and foot.
    void connectWithIds(const std::string& machine, const std::string& foot)
    {
        ASSERT_EQ(connect(), Lines{"send M"});
        ASSERT_EQ(sent(), Lines{"receive 3"});
        ASSERT_EQ(answer("ACK"), Lines{"receive 11"});
        ASSERT_EQ(answer("m" + machine + foot), Lines{"receive 1"});
    }
    // A data packet announced with 'f', as the wired pedal stands at wired.
    Lines data(const std::string& bytes, int wired = 0)
    {
        m_pedal.value = wired;
        EXPECT_EQ(answer("f"), Lines{"receive 11"});
        return answer(bytes);
    }
    // What fn answers, asked on the wireless foot control's thread.
    template <class F> auto onWfc(F&& fn)
    {
        decltype(fn()) result{};
        m_wfc->run([&] { result = fn(); });
        return result;
    }
    template <class F> void peers(F&& fn)
    {
        m_peerThread->run([&] { fn(*m_peers); });
        OXF::waitAllIdle();
    }
    std::string state()
    {
        std::string name;
        m_wfc->run([&] { name = m_control->getCurrentStateName(); });
        return name;
    }
    int inputValue()
    {
        int v = -1;
        EXPECT_TRUE(m_input().read(v, 1));
        return v;
    }
    WFC::CWirelessFootControlInput& m_input() { return m_control->getInput(); }

    CLines m_wire;
    CLines m_messages;
    CReceiverChannel m_channel{m_wire};
    CWiredPedal m_pedal;
    CWiredConnection m_connection;
    CStep m_step;
    std::unique_ptr<MSGITest::CTestThread> m_peerThread;
    std::unique_ptr<CPeers> m_peers;
    std::unique_ptr<MSGITest::CTestThread> m_wfc;
    std::unique_ptr<WFC::CWirelessFootControl> m_control;
};

// The first connection asks for the ids, then one distribution byte at a time: 'f' reads a
// packet, any other byte or an empty read reads the next byte. Availability is true while
// connected; a disconnection drops the pedal to 0 and leaves the ids alone.
TEST_F(WFCControllerTest, TheReceiversBytesAreDistributedOneCommandAtATime)
{
    connectWithIds(kMachine, kFootF);
    EXPECT_EQ(m_messages.take(), Lines{"available true"});
    EXPECT_EQ(state(), "idle");
    EXPECT_EQ(answer("x"), Lines{"receive 1"});
    EXPECT_EQ(answer(""), Lines{"receive 1"});
    EXPECT_EQ(data(packet(kFootF, 500, 1)), Lines{"receive 1"});
    // 80 + trunc(200 x 101 / 400)
    EXPECT_EQ(inputValue(), 130);
    m_channel.callback->onDisconnected();
    OXF::waitAllIdle();
    EXPECT_EQ(state(), "state_16");
    EXPECT_EQ(inputValue(), 0);
    EXPECT_EQ(m_messages.take(), Lines{"available false"});
    // A second connection reads distribution bytes at once: the ids are known.
    EXPECT_EQ(connect(), Lines{"receive 1"});
    EXPECT_EQ(m_messages.take(), Lines{"available true"});
}

// Normal operation: only the paired foot control moves the input, and only with a mode other
// than 0; another foot control is traced once and moves nothing.
TEST_F(WFCControllerTest, OnlyThePairedFootControlDrivesTheInput)
{
    SensorsInputsTest::CWarningCapture warnings("WFC");
    connectWithIds(kMachine, kFootF);
    data(packet(kFootF, 400, 0));
    EXPECT_EQ(inputValue(), 0) << "mode 0: not paired on the foot's side";
    data(packet(kFootG, 700, 1));
    data(packet(kFootG, 700, 1));
    EXPECT_EQ(inputValue(), 0);
    data(packet(kFootF, 400, 1));
    // 80 + trunc(100 x 101 / 400)
    EXPECT_EQ(inputValue(), 105);
    const Lines traced = warnings.take();
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("464F4F5447"), std::string::npos) << traced[0];
}

// A battery at "BatteryEmpty" blocks that position and asks for the empty box; from then on
// positions pass and no box follows. A battery above it and at or below "BatteryLow" passes the
// position and asks for the low box once.
struct CBatteryRow
{
    uint16_t battery;
    uint32_t position;
    int value;
    Lines boxes;
};

class WFCBatteryTest : public WFCControllerTest,
                       public ::testing::WithParamInterface<std::vector<CBatteryRow>>
{
};

TEST_P(WFCBatteryTest, BatteryWarningsBoxOnceAndAnEmptyBatteryBlocksOnePosition)
{
    connectWithIds(kMachine, kFootF);
    m_messages.take();
    for (const CBatteryRow& row : GetParam())
    {
        m_wfc->run([this] { m_input().resetPosition(); });
        data(packet(kFootF, row.position, 1, row.battery));
        EXPECT_EQ(inputValue(), row.value) << row.battery;
        EXPECT_EQ(m_messages.take(), row.boxes) << row.battery;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WFCBatteryTest,
    ::testing::Values(
        std::vector<CBatteryRow>{
            {2100, 400, 0, {"box 1 empty"}}, {2100, 500, 130, {}}, {2000, 400, 105, {}}},
        std::vector<CBatteryRow>{
            {2300, 400, 105, {"box 1 low"}}, {2200, 500, 130, {}}, {2000, 400, 105, {}}},
        std::vector<CBatteryRow>{{2301, 400, 105, {}}, {2100, 500, 0, {"box 1 empty"}}}));

class WFCPairingTest : public WFCControllerTest
{
protected:
    // The receiver holds no ids; foot F is seen released, then pressed: it is announced, and
    // sub-mode 151 of the current run mode is asked for; once the machine is there, the lock.
    void startPairing()
    {
        connectWithIds(kNoId, kNoId);
        m_messages.take();
        data(packet(kFootF, 0, 0));
        EXPECT_EQ(m_messages.take(), Lines{}) << "released: not announced";
        data(packet(kFootF, 300, 0));
        EXPECT_EQ(m_messages.take(), (Lines{"detected FOOTF", "change 0/151"}));
        peers([](CPeers& p) {
            p.MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender::send(
                int32_t(SYMI::Sewing), int32_t(SYMI::PairingWirelessFootControl));
        });
        EXPECT_EQ(m_messages.take(), Lines{"lock"});
        m_wfc->run([this] { m_control->enterPairingMode(); });
        EXPECT_EQ(m_pedal.opened.load(), 1);
    }

    // Packets 3 to 14 of foot F with the wired pedal rising by 12 a packet (36 at packet 3) and
    // the wireless one by 20 (300 + 20 k), except two dips of 50 at packets 7 and 10. The wired
    // value of a packet is compared with the next packet's wireless one, and a measurement needs
    // the two wired values before it, so packets 5..14 are the ten measurements: 8 rising, the
    // two dips others, 80 % at the tenth.
    void followTheWiredPedal(const std::string& foot = kFootF)
    {
        uint32_t previous = 0;
        for (int k = 3; k <= 14; ++k)
        {
            uint32_t w = 300 + 20 * static_cast<uint32_t>(k);
            if (k == 7 || k == 10)
                w = previous - 50;
            previous = w;
            data(packet(foot, w, 0), 12 * k);
            if (k == 13)
            {
                EXPECT_EQ(m_messages.take(), Lines{}) << "nine measurements";
            }
        }
    }
};

TEST_F(WFCPairingTest, AFootThatFollowsTheWiredPedalIsAnnouncedAcceptedAndPaired)
{
    startPairing();
    followTheWiredPedal();
    EXPECT_EQ(m_messages.take(), Lines{"pedal pressed FOOTF"});
    EXPECT_EQ(onWfc([this] {
                  const auto& candidates = m_control->getDataCommand().getCandidates();
                  return candidates.size() == 1 ? candidates[0]->percent : 0u;
              }),
              80u);
    data(packet(kFootF, 600, 0), 150);
    EXPECT_EQ(m_messages.take(), Lines{}) << "reported once";

    // An ID of no candidate changes nothing; the candidate's is taken, a second one is not.
    peers([](CPeers& p) {
        p.WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender::send(
            std::string("OTHER"), true);
    });
    EXPECT_EQ(data(packet(kFootF, 600, 0), 150), Lines{"receive 1"});
    peers([](CPeers& p) {
        p.WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender::send(
            std::string("FOOTF"), true);
    });
    // The next packet pairs: 'N', a machine id made from the time, the foot's id.
    m_pedal.value = 150;
    EXPECT_EQ(answer("f"), Lines{"receive 11"});
    const Lines request = answer(packet(kFootF, 600, 0));
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].substr(0, 6), "send N");
    EXPECT_EQ(request[0].substr(request[0].size() - 5), "FOOTF");
    EXPECT_EQ(sent(), Lines{"receive 3"});
    EXPECT_EQ(answer("ACK"), Lines{"receive 1"});
    EXPECT_FALSE(onWfc([this] { return m_control->getReadIdsCommand().pairingRequired(); }));
    EXPECT_TRUE(onWfc([this] { return m_control->getDataCommand().isPairing(); }));
    // Another foot in paired mode does not end it; the paired foot's first packet does.
    data(packet(kFootG, 600, 1));
    EXPECT_EQ(m_messages.take(), Lines{});
    data(packet(kFootF, 600, 1));
    EXPECT_EQ(m_messages.take(), Lines{"unlock and previous"});
    EXPECT_FALSE(onWfc([this] { return m_control->getDataCommand().isPairing(); }));
    EXPECT_TRUE(onWfc([this] { return m_control->getDataCommand().getCandidates().empty(); }));
    data(packet(kFootF, 500, 1));
    EXPECT_EQ(inputValue(), 130);
}

// Ever new foot ids while pairing are each a candidate, and each the news of a foot control
// heard: both are bounded (they grew the machine by 80 MB in 20 s until a message pool ran
// empty), the oldest candidate going first; those past the bound are measured, not announced.
TEST_F(WFCPairingTest, CandidatesAndTheirAnnouncementsAreBoundedWhateverTheIdsHeard)
{
    startPairing();
    const size_t bound = WFC::CFootControlDataChanged::MAX_FOOT_CONTROLS;
    const uint64_t poolBefore =
        WFCI::CMsgWFCNewFootControlDetected::getMemoryPool().getHeapAllocationCount();
    size_t announced = 0;
    for (uint32_t i = 0; i < 2000; ++i)
    {
        std::string id = "ID";
        id += static_cast<char>(i & 0xFF);
        id += static_cast<char>(i >> 8 & 0xFF);
        id += static_cast<char>(0x80 | (i * 37 & 0x7F));
        data(packet(id, 300 + i % 100, 0), 40);
        for (const std::string& line : m_messages.take())
            announced += line.rfind("detected ", 0) == 0 ? 1 : 0;
    }
    // FOOTF, announced when the pairing started, and seven of the others: no more than the
    // announcement's pool holds.
    EXPECT_EQ(announced, WFC::CFootControlDataChanged::MAX_ANNOUNCED - 1);
    EXPECT_EQ(WFC::CFootControlDataChanged::MAX_ANNOUNCED,
              WFCI::CMsgWFCNewFootControlDetected::getMemoryPool().getCount());
    EXPECT_EQ(onWfc([this] { return m_control->getDataCommand().getCandidates().size(); }), bound);
    EXPECT_EQ(WFCI::CMsgWFCNewFootControlDetected::getMemoryPool().getHeapAllocationCount(),
              poolBefore);
    EXPECT_TRUE(onWfc([this] { return m_control->getDataCommand().isPairing(); }));
}

// With two candidates one passes when the other's agreement is smaller and it has the full
// minima (20 measurements, 40 %): F follows (100 %), G about half of the time.
TEST_F(WFCPairingTest, OfTwoCandidatesTheOneThatFollowsBetterPasses)
{
    startPairing();
    data(packet(kFootG, 300, 0));
    EXPECT_EQ(m_messages.take(), Lines{"detected FOOTG"}) << "one pairing procedure";
    Lines reported;
    int measurementsOfF = 0;
    for (int k = 3; k <= 40 && reported.empty(); ++k)
    {
        // F moves with the wired pedal (its steps count as held: 4 and 10 are within the
        // tolerances), G jumps between 200 and 600 and agrees only on its rising steps.
        const uint32_t w = 300 + 10 * static_cast<uint32_t>(k);
        data(packet(kFootF, w, 0), 4 * k + 30);
        if (k >= 5)
            ++measurementsOfF;
        data(packet(kFootG, k % 2 == 0 ? 200 : 600, 0), 4 * k + 30);
        reported = m_messages.take();
    }
    EXPECT_EQ(reported, Lines{"pedal pressed FOOTF"});
    EXPECT_EQ(measurementsOfF, 20);
}

// The pairing ends without pairing: a refused set-ids unlocks; an acceptance with Accept false
// unlocks and unpairs; a refused mode request only stops. A new one starts only once the pause
// after the last start has passed.
TEST_F(WFCPairingTest, APairingThatFailsEndsAndUnlocks)
{
    startPairing();
    followTheWiredPedal();
    m_messages.take();
    peers([](CPeers& p) {
        p.WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender::send(
            std::string("FOOTF"), true);
    });
    answer("f");
    answer(packet(kFootF, 600, 0));
    sent();
    EXPECT_EQ(answer("NAK"), Lines{"receive 1"});
    EXPECT_EQ(m_messages.take(), Lines{"unlock and previous"});
    EXPECT_FALSE(onWfc([this] { return m_control->getDataCommand().isPairing(); }));
    EXPECT_TRUE(onWfc([this] { return m_control->getReadIdsCommand().pairingRequired(); }));

    // A receiver that goes on announcing does not start the next procedure at its rate: only
    // once the pause since the last start has passed.
    data(packet(kFootF, 0, 0));
    data(packet(kFootF, 300, 0));
    EXPECT_EQ(m_messages.take(), Lines{}) << "within the pause";
    OXF::stepMs(WFC::CFootControlDataChanged::PAIRING_RESTART_MS);
    OXF::waitAllIdle();

    // A new procedure, declined: unlock, then the receiver is told to forget its ids.
    data(packet(kFootF, 0, 0));
    data(packet(kFootF, 300, 0));
    EXPECT_EQ(m_messages.take(), (Lines{"detected FOOTF", "change 0/151"}))
        << "the procedure starts again with a new candidate";
    peers([](CPeers& p) {
        p.WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender::send(
            std::string("FOOTF"), false);
    });
    EXPECT_EQ(m_messages.take(), Lines{"unlock and previous"});
    EXPECT_FALSE(onWfc([this] { return m_control->getDataCommand().isPairing(); }));
    // The unpair runs through the controller once the distribution byte that its read waits
    // for has been taken (the receiver's answer must not go to that read).
    EXPECT_EQ(m_wire.take(), Lines{});
    EXPECT_EQ(answer("x"), Lines{"send N\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF"});
    EXPECT_EQ(sent(), Lines{"receive 3"});
    EXPECT_EQ(answer("ACK"), Lines{"receive 1"});

    // A third procedure, refused by the machine controller: it stops without an unlock.
    OXF::stepMs(WFC::CFootControlDataChanged::PAIRING_RESTART_MS);
    OXF::waitAllIdle();
    data(packet(kFootF, 0, 0));
    data(packet(kFootF, 300, 0));
    EXPECT_EQ(m_messages.take(), (Lines{"detected FOOTF", "change 0/151"}));
    peers([](CPeers& p) {
        p.MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetSender::send(
            int32_t(SYMI::Sewing), int32_t(SYMI::PairingWirelessFootControl));
    });
    EXPECT_FALSE(onWfc([this] { return m_control->getDataCommand().isPairing(); }));
    EXPECT_EQ(m_messages.take(), Lines{});
}

// A receiver that does not answer the request for its ids keeps every other out while it
// stays: after the last retry it is let go, and the next one is asked for its ids.
TEST_F(WFCControllerTest, AReceiverThatFailsTheHandshakeIsLetGoAndTheNextIsAskedAgain)
{
    ASSERT_EQ(connect(), Lines{"send M"});
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        ASSERT_EQ(sent(), Lines{"receive 3"}) << attempt;
        ASSERT_EQ(answer("XYZ"), Lines{"send M"}) << attempt;
    }
    ASSERT_EQ(sent(), Lines{"receive 3"});
    EXPECT_EQ(answer("XYZ"), (Lines{"deactivate", "receive 1"}));
    // The channel reports the receiver gone; the next one to connect is asked.
    expectTheIdsAskedUntilGiven();
}

// A receiver that drops after the machine's 'M' has not given the ids: the next connection is
// asked for them again, and once they were read a further connection is not asked.
TEST_F(WFCControllerTest, AReceiverThatDropsBeforeItsIdsLeavesThemToTheNextConnection)
{
    ASSERT_EQ(connect(), Lines{"send M"});
    expectTheIdsAskedUntilGiven();
}

// The reject-all message while a distributed command runs is kept and started at the next
// idle, not beside it (two writes at once would end the process).
TEST_F(WFCControllerTest, RejectAllWhileACommandRunsUnpairsAfterIt)
{
    connectWithIds(kMachine, kFootF);
    EXPECT_EQ(answer("f"), Lines{"receive 11"});
    EXPECT_EQ(state(), "init");
    peers([](CPeers& p) {
        p.WFCI::CMsgWFCRejectAllFeetControls::CMsgWFCRejectAllFeetControlsSender::send();
    });
    EXPECT_EQ(m_wire.take(), Lines{});
    EXPECT_EQ(answer(packet(kFootF, 400, 1)),
              Lines{"send N\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF\\xFF"});
    EXPECT_EQ(state(), "executingCmd");
    EXPECT_EQ(sent(), Lines{"receive 3"});
    EXPECT_EQ(answer("ACK"), Lines{"receive 1"});
    EXPECT_TRUE(onWfc([this] { return m_control->getReadIdsCommand().pairingRequired(); }));
}

// Keys missing from the record are named; those without a default read 0.
TEST_F(WFCControllerTest, KeysMissingFromTheRecordAreNamedAndReadZero)
{
    std::string record = kRecord;
    for (const char* key : {"  <BatteryLow>2300 </BatteryLow>\n", "  <Timeout>10000 </Timeout>\n"})
        record.erase(record.find(key), std::strlen(key));
    CZoneLines errors;
    m_wfc->run([&] {
        EXPECT_TRUE(readRecord(record, *m_control));
        m_control->configurationRead();
    });
    EXPECT_EQ(m_control->getMissingKeys(), (Lines{"Timeout", "BatteryLow"}));
    EXPECT_EQ(m_control->getBatteryLow(), 0);
    EXPECT_EQ(m_control->getDataCommand().Timeout, 10000);
    EXPECT_EQ(errors.take(),
              (Lines{"WFC_CWirelessFootControl: key \"Timeout\" is missing from the record",
                     "WFC_CWirelessFootControl: key \"BatteryLow\" is missing from the record"}));
}

// Without the channel nothing starts: the phases complete, the points are registered all the
// same, and nothing is sent.
class WFCPassiveTest : public WFCControllerTest
{
protected:
    bool withChannel() const override { return false; }
};

TEST_F(WFCPassiveTest, WithoutTheChannelThePhasesCompleteAndTheSubsystemStaysPassive)
{
    EXPECT_FALSE(m_control->isHardwarePresent());
    EXPECT_EQ(m_channel.callback, nullptr);
    EXPECT_NE(IOPI::IIOPointMGR::getInstance()->getIOPoint("aiWirelessFootControl"), nullptr);
    EXPECT_NE(IOPI::IIOPointMGR::getInstance()->getIOPoint("diWirelessFootControlConnection"),
              nullptr);
    EXPECT_EQ(m_wire.take(), Lines{});
    EXPECT_EQ(m_messages.take(), Lines{});
}

} // namespace WFCController
