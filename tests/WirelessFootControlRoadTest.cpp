// The wireless foot control on the whole machine booted in this process on the virtual clock:
// a radio receiver played by an outside program (tests/wireless_receiver.py, python3's standard
// library only, written from data/README.md) connects to the host channel on 127.0.0.1, on the
// port the system picked for the test's machine (never the machine's fixed one, which another
// program may hold), answers the machine's request for the ids with this machine's id (the one
// in the data copy's EEPROM) and foot control F, and sends F's packets. The machine is set up
// for the wireless pedal as a technician sets it up: its foot control reads the wireless points
// ("MSS_ManualSpeedSensor" names "aiWirelessFootControl" and "diWirelessFootControlConnection").
// Nothing else plays a part of the machine: the pedal alone arms the emulated safety circuit
// and the booted sewing controller sews.
#include "cmake/TestSourceRoot.h"
#include "io/IOPI/IAnalogInput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/UCSWin32/CCommunicationChannelTcpIp.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/win/WinSocket.h"
#include "runtime/tests/MSGITestSupport.h"
#include "sensors_inputs/WFC/CFootControlDataChanged.h"
#include "sensors_inputs/WFC/CReadUniqueIdsFromAtmel.h"
#include "sensors_inputs/WFC/CWirelessFootControl.h"
#include "sensors_inputs/WFC/CWirelessFootControlMGR.h"
#include "sensors_inputs/WFCI/CMsgWFCNewFootControlDetected.h"
#include "tests/RoadTestSupport.h"
#include "tests/T52ProcessTools.h"
#include "ui_utilities/UICI/CMsgUICMessageBoxShow.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes its allocator has handed out and not taken back.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace WirelessFootControlRoad
{

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const char* const kMachineId = "1122334455";
const char* const kFootF = "464f4f5446"; // "FOOTF"
const char* const kFootG = "464f4f5447"; // "FOOTG"

// What the settings page and the message boxes would see.
class CProbe : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
               public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver
{
public:
    CProbe() { subscribe(PARI::TAV_WIRELESS_AVAILABLE, true); }

    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& m) override
    {
        const PARI::CParameterPtr p = m.getParameter();
        add(std::string("available ") +
            (p->getValue(PARI::TEMP, true)->getBool() ? "true" : "false"));
    }
    void receive(const UICI::CMsgUICMessageBoxShow& m) override { add("box " + m.getText()); }

    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    void add(std::string line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(std::move(line));
    }
    std::mutex m_mutex;
    Lines m_lines;
};

// The receiver program: orders on its stdin, "ok <order>" back on its stdout.
class CReceiverProgram
{
public:
    explicit CReceiverProgram(const std::string& port)
    {
        const char* source = t52test::sourceRoot();
        std::string script =
            std::string(source != nullptr ? source : ".") + "/tests/wireless_receiver.py";
        int in[2];
        int out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::string python = "python3";
        std::string portArg = port;
        char* argv[] = {python.data(), script.data(), portArg.data(), nullptr};
        if (::posix_spawnp(&m_pid, "python3", &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        m_in = in[1];
        m_out = out[0];
    }
    ~CReceiverProgram()
    {
        if (m_in >= 0)
        {
            static_cast<void>(::write(m_in, "quit\n", 5));
            ::close(m_in);
        }
        if (m_pid > 0)
        {
            int status = 0;
            for (int i = 0; i < 3000 && ::waitpid(m_pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (::waitpid(m_pid, &status, WNOHANG) == 0)
            {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
            }
        }
        if (m_out >= 0)
            ::close(m_out);
    }

    // Sends the order and returns the program's answer line ("" after 30 s without one).
    std::string order(const std::string& line)
    {
        const std::string text = line + "\n";
        if (m_pid <= 0 || ::write(m_in, text.data(), text.size()) != ssize_t(text.size()))
            return "not running";
        std::string answer;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            pollfd fd{m_out, POLLIN, 0};
            if (::poll(&fd, 1, 100) <= 0)
                continue;
            char c = 0;
            if (::read(m_out, &c, 1) != 1)
                break;
            if (c == '\n')
                return answer;
            answer += c;
        }
        return answer;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

// This machine's id in the data folder's EEPROM (the unique-id record, bytes 2 to 6 at 4080),
// and the foot control reading the wireless points.
void prepareData(const fs::path& data)
{
    std::string eeprom(4096, '\xFF');
    eeprom.replace(4082, 5, "\x11\x22\x33\x44\x55");
    std::ofstream(data / "EEPROM", std::ios::binary | std::ios::trunc) << eeprom;
    const fs::path mss = data / "V" / "MSS_ManualSpeedSensor1.xml";
    std::ifstream in(mss);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"\"diFootControlConnection\"",
                                              "\"diWirelessFootControlConnection\""},
          {"\"aiFootControl\"", "\"aiWirelessFootControl\""}})
    {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    std::ofstream(mss, std::ios::trunc) << text;
}

class WirelessFootControlRoad : public t52road::CProbedMachineTest<CProbe>
{
protected:
    void SetUp() override
    {
        // A receiver that closed leaves its pipe: an order then must not end the test.
        std::signal(SIGPIPE, SIG_IGN);
        // The machine's fixed port held by another program, as it may be on a developer's PC:
        // the road does not need it (taken here unless someone holds it already).
        std::string error;
        m_fixedPortHolder = WinSocket::listenTcp(
            "127.0.0.1", UCSWin32::CCommunicationChannelTcpIp::kPort, 1, error);
        prepareData(m_machine.dir / "AppData");
        CProbedMachineTest::SetUp();
        if (m_started)
            m_probe->take();
    }

    void TearDown() override
    {
        m_receiver.reset();
        CProbedMachineTest::TearDown();
    }

    // The port the machine's host channel listens on.
    static std::string port()
    {
        return std::to_string(UCSWin32::CCommunicationChannelTcpIp::getInstance()->getBoundPort());
    }

    // Waits (at most 20 s of real time: the receiver is a real program) until done says so.
    static bool waitFor(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            OXF::waitAllIdle();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // As waitFor, but the bound runs from the last change of progress: for a flood that the
    // machine reads for as long as its build takes (a checker's slowdown), not for a fault. A
    // machine that stops reading still ends the wait.
    template <typename Progress>
    static bool waitWhileProgressing(const std::function<bool()>& done, Progress progress)
    {
        auto mark = progress();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            OXF::waitAllIdle();
            if (done())
                return true;
            if (const auto now = progress(); now != mark)
            {
                mark = now;
                deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    static int wirelessInput()
    {
        auto* input = dynamic_cast<IOPI::IAnalogInput*>(
            IOPI::IIOPointMGR::getInstance()->getIOPoint("aiWirelessFootControl"));
        int value = -1;
        if (input == nullptr || !input->read(value, 1))
            return -1;
        return value;
    }

    // Waits until the wireless input reads value, then lets the foot control poll it.
    bool inputReads(int value)
    {
        const bool reached = waitFor([value] { return wirelessInput() == value; });
        if (!reached)
        {
            WFC::CWirelessFootControl* control =
                WFC::CWirelessFootControlMGR::getInstance()->getWirelessFootControl();
            ADD_FAILURE() << "reads " << wirelessInput() << " in " << control->getCurrentStateName()
                          << " foot " << WFC::toHex(control->getReadIdsCommand().getFootControlId())
                          << " machine " << WFC::toHex(control->getReadIdsCommand().getMachineId())
                          << " missing " << control->getMissingKeys().size() << " low "
                          << control->getBatteryLow();
        }
        OXF::stepMs(400);
        return reached;
    }

    // Steps the machine's time until the drive reports the state, at most maxMs.
    static bool driveReaches(int32_t state, int maxMs)
    {
        for (int ms = 0; ms < maxMs && UMSI::CMsgUMSDriveState::getLastState() != state; ms += 10)
            OXF::stepMs(10);
        return UMSI::CMsgUMSDriveState::getLastState() == state;
    }

    std::string packet(const char* foot, int position, int mode = 1)
    {
        return m_receiver->order("packet " + std::string(foot) + " " + std::to_string(position) +
                                 " " + std::to_string(mode) + " 3000");
    }

    std::unique_ptr<CReceiverProgram> m_receiver;
    std::shared_ptr<WinSocket> m_fixedPortHolder;
};

// Position 500 reads 80 + trunc(200 x 101 / 400) = 130 on the wired scale, forward; 510 reads
// 133. The pedal off its rest band activates the emulated safety circuit, the foot control's
// set (State 1) starts the booted sewing controller's upper shaft control and the shaft turns;
// released, the machine stops. Another foot control and bytes that are no command move
// nothing; a dropped link releases the pedal and is served again on the next connection.
TEST_F(WirelessFootControlRoad, TheWirelessPedalAloneSews)
{
    ASSERT_TRUE(m_started);
    WFC::CWirelessFootControlMGR* manager = WFC::CWirelessFootControlMGR::getInstance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->getWirelessFootControl(), nullptr);
    EXPECT_TRUE(manager->getWirelessFootControl()->isHardwarePresent())
        << "the host channel is the receiver's channel \"ioWirelessData\"";
    EXPECT_FALSE(USSI::CMsgUSSState::getLastActive());
    EXPECT_NE(UMSI::CMsgUMSDriveState::getLastState(), 1);

    m_receiver = std::make_unique<CReceiverProgram>(port());
    ASSERT_EQ(m_receiver->order("connect"), "ok connect");
    ASSERT_EQ(m_receiver->order("ids " + std::string(kMachineId) + " " + kFootF), "ok ids");
    Lines seen;
    EXPECT_TRUE(waitFor([&] {
        for (const std::string& line : m_probe->take())
            seen.push_back(line);
        return !seen.empty();
    }));
    EXPECT_EQ(seen, Lines{"available true"}) << "and no box: the receiver belongs to this machine";

    ASSERT_EQ(packet(kFootF, 0), "ok packet");
    EXPECT_TRUE(inputReads(0));
    OXF::stepMs(600);
    ASSERT_EQ(packet(kFootF, 500), "ok packet");
    EXPECT_TRUE(inputReads(130));
    EXPECT_TRUE(driveReaches(1, 3000)) << "the wireless pedal started the machine";
    EXPECT_TRUE(USSI::CMsgUSSState::getLastActive()) << "the pedal armed the circuit";
    OXF::stepMs(1000);
    EXPECT_GT(t52road::graph("aoMainMotor"), 0.0) << "the motor output drives";

    // Another foot control and bytes that are no command move nothing; F's next packet does.
    ASSERT_EQ(packet(kFootG, 700), "ok packet");
    ASSERT_EQ(m_receiver->order("raw 78797a0001"), "ok raw");
    ASSERT_EQ(packet(kFootF, 510), "ok packet");
    EXPECT_TRUE(inputReads(133));

    ASSERT_EQ(packet(kFootF, 0), "ok packet");
    EXPECT_TRUE(inputReads(0));
    EXPECT_TRUE(driveReaches(0, 5000)) << "the released pedal stopped the machine";

    // Pressed, then the receiver drops the link: released, not available; a second connection
    // is served without asking for the ids again.
    ASSERT_EQ(packet(kFootF, 500), "ok packet");
    EXPECT_TRUE(inputReads(130));
    ASSERT_EQ(m_receiver->order("close"), "ok close");
    seen.clear();
    EXPECT_TRUE(waitFor([&] {
        for (const std::string& line : m_probe->take())
            seen.push_back(line);
        return wirelessInput() == 0 &&
               std::find(seen.begin(), seen.end(), "available false") != seen.end();
    }));
    EXPECT_TRUE(driveReaches(0, 5000)) << "the dropped link stopped the machine";
    ASSERT_EQ(m_receiver->order("connect"), "ok connect");
    ASSERT_EQ(packet(kFootF, 510), "ok packet");
    EXPECT_TRUE(waitFor([] { return wirelessInput() == 133; }));
}

// The host channel serves one receiver at a time. One that connects, answers the ids and then
// says nothing is let go after five seconds (virtual time), so a second receiver is served: its
// packet moves the input.
TEST_F(WirelessFootControlRoad, ASilentReceiverIsLetGoSoTheNextOneIsServed)
{
    ASSERT_TRUE(m_started);
    m_receiver = std::make_unique<CReceiverProgram>(port());
    ASSERT_EQ(m_receiver->order("connect"), "ok connect");
    ASSERT_EQ(m_receiver->order("ids " + std::string(kMachineId) + " " + kFootF), "ok ids");
    EXPECT_TRUE(waitFor([this] {
        const Lines seen = m_probe->take();
        return std::find(seen.begin(), seen.end(), "available true") != seen.end();
    }));
    // Idle for ten seconds.
    OXF::stepMs(10000);
    EXPECT_TRUE(waitFor([] {
        return UCSWin32::CCommunicationChannelTcpIp::getInstance()->getState() == 1;
    })) << "listening for the next receiver";

    CReceiverProgram next(port());
    ASSERT_EQ(next.order("connect"), "ok connect");
    ASSERT_EQ(next.order("packet " + std::string(kFootF) + " 500 1 3000"), "ok packet");
    EXPECT_TRUE(inputReads(130));
}

// A receiver that never answers the request for its ids and sends one stray byte every 4 s, so
// that it is never silent long enough to be let go: once it has held the link 10 s, the next
// receiver takes its place (it once kept the next one out for 68 s).
TEST_F(WirelessFootControlRoad, AReceiverWithoutItsIdsGivesWayToTheNextAfterTenSeconds)
{
    ASSERT_TRUE(m_started);
    m_receiver = std::make_unique<CReceiverProgram>(port());
    ASSERT_EQ(m_receiver->order("connect"), "ok connect");
    ASSERT_EQ(m_receiver->order("request"), "ok request");
    for (int i = 0; i < 3; ++i)
    {
        OXF::stepMs(4000);
        ASSERT_EQ(m_receiver->order("raw 00"), "ok raw");
    }

    CReceiverProgram next(port());
    ASSERT_EQ(next.order("connect"), "ok connect");
    ASSERT_EQ(next.order("ids " + std::string(kMachineId) + " " + kFootF), "ok ids");
    ASSERT_EQ(next.order("packet " + std::string(kFootF) + " 500 1 3000"), "ok packet");
    EXPECT_TRUE(inputReads(130));
}

// A receiver that sends a megabyte of junk and closes: the bytes are read in blocks and skipped,
// so the link notices the close and serves the next receiver at once (it once stayed busy 39 s
// at a full core).
TEST_F(WirelessFootControlRoad, AMegabyteOfJunkThenACloseLeavesTheLinkToTheNextReceiver)
{
    ASSERT_TRUE(m_started);
    m_receiver = std::make_unique<CReceiverProgram>(port());
    ASSERT_EQ(m_receiver->order("connect"), "ok connect");
    ASSERT_EQ(m_receiver->order("ids " + std::string(kMachineId) + " " + kFootF), "ok ids");
    ASSERT_EQ(m_receiver->order("junk 1048576"), "ok junk");
    ASSERT_EQ(m_receiver->order("close"), "ok close");
    const auto closed = std::chrono::steady_clock::now();

    CReceiverProgram next(port());
    ASSERT_EQ(next.order("connect"), "ok connect");
    ASSERT_EQ(next.order("packet " + std::string(kFootF) + " 500 1 3000"), "ok packet");
    EXPECT_TRUE(inputReads(130));
    RecordProperty("servedAfterMs",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - closed)
                                        .count()));
}

// The memory the process holds, in KB: its peak resident size, or under AddressSanitizer (whose
// quarantine keeps freed blocks resident for a while) the bytes its allocator has handed out.
static long heldKB()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#endif
}

// A receiver without a machine id pairs; a hundred thousand packets of ever new foot controls
// make candidates and announcements that are bounded: the memory stays, and the message pool
// of the announcements never runs dry ("Memory Pool empty" once, at 110 MB).
TEST_F(WirelessFootControlRoad, AFloodOfEverNewFeetWhilePairingKeepsTheMachineBounded)
{
    ASSERT_TRUE(m_started);
    const long before = heldKB();
    const uint64_t pooled =
        WFCI::CMsgWFCNewFootControlDetected::getMemoryPool().getHeapAllocationCount();
    m_receiver = std::make_unique<CReceiverProgram>(port());
    ASSERT_EQ(m_receiver->order("connect"), "ok connect");
    ASSERT_EQ(m_receiver->order("ids ffffffffff ffffffffff"), "ok ids");
    ASSERT_EQ(m_receiver->order("flood 100000"), "ok flood");
    // The last foot control of the flood is the newest candidate once every packet was read.
    WFC::CWirelessFootControl* control =
        WFC::CWirelessFootControlMGR::getInstance()->getWirelessFootControl();
    const WFC::CUniqueId last{'F', 0x9F, 0x86, 0x01, 0x80};
    // The candidates change on the foot control's thread while the flood arrives: read there.
    MSGITest::CThreadRunner onControl(control->OMReactive::getThread());
    size_t count = 0;
    const auto lastIsNewest = [&] {
        bool newest = false;
        onControl.run([&] {
            const auto& candidates = control->getDataCommand().getCandidates();
            count = candidates.size();
            newest = !candidates.empty() && candidates.back()->uniqueId == last;
        });
        return newest;
    };
    // The flood is read as long as the newest candidate changes.
    WFC::CUniqueId newest{};
    const auto newestCandidate = [&] {
        onControl.run([&] {
            const auto& candidates = control->getDataCommand().getCandidates();
            if (!candidates.empty())
                newest = candidates.back()->uniqueId;
        });
        return newest;
    };
    EXPECT_TRUE(waitWhileProgressing(lastIsNewest, newestCandidate))
        << "the newest candidate stayed " << WFC::toHex(newest);
    EXPECT_EQ(count, WFC::CFootControlDataChanged::MAX_FOOT_CONTROLS);
    EXPECT_EQ(WFCI::CMsgWFCNewFootControlDetected::getMemoryPool().getHeapAllocationCount(),
              pooled);
    // Unbounded, the candidates alone took 2.4 KB each: 240 MB.
    EXPECT_LT(heldKB() - before, 40L * 1024) << "KB";
}

// A receiver that goes after the machine asked for its ids (before it answered) leaves them
// unread: the next receiver is asked, and its foot control drives the input (the ids were once
// asked only at the first connection, and no pedal drove the machine for the rest of the run).
TEST_F(WirelessFootControlRoad, AReceiverGoneBeforeItsIdsLeavesTheRequestToTheNext)
{
    ASSERT_TRUE(m_started);
    m_receiver = std::make_unique<CReceiverProgram>(port());
    ASSERT_EQ(m_receiver->order("connect"), "ok connect");
    ASSERT_EQ(m_receiver->order("request"), "ok request");
    ASSERT_EQ(m_receiver->order("close"), "ok close");
    EXPECT_TRUE(waitFor([] {
        return UCSWin32::CCommunicationChannelTcpIp::getInstance()->getState() == 1;
    })) << "listening for the next receiver";

    CReceiverProgram next(port());
    ASSERT_EQ(next.order("connect"), "ok connect");
    ASSERT_EQ(next.order("ids " + std::string(kMachineId) + " " + kFootF), "ok ids");
    ASSERT_EQ(next.order("packet " + std::string(kFootF) + " 500 1 3000"), "ok packet");
    EXPECT_TRUE(inputReads(130));
}

// The host channel's port held by another program when the machine boots: the link asks for it
// again every second and serves the receiver once the port is free (it once stayed silent for
// the whole run).
class WirelessFootControlBusyPort : public WirelessFootControlRoad
{
protected:
    WirelessFootControlBusyPort()
    {
        std::string error;
        m_holder = WinSocket::listenTcp("127.0.0.1", 0, 1, error);
        if (m_holder)
            m_busyPort = std::to_string(m_holder->getLocalPort());
    }
    const char* hostPort() const override { return m_busyPort.c_str(); }

    std::shared_ptr<WinSocket> m_holder;
    std::string m_busyPort = "0";
};

TEST_F(WirelessFootControlBusyPort, ThePortIsAskedForAgainUntilItIsFree)
{
    ASSERT_TRUE(m_started);
    ASSERT_NE(m_holder, nullptr);
    UCSWin32::CCommunicationChannelTcpIp* channel =
        UCSWin32::CCommunicationChannelTcpIp::getInstance();
    OXF::stepMs(3000);
    EXPECT_EQ(channel->getState(), 0) << "refused while the port is held";
    m_holder.reset();
    OXF::stepMs(1000);
    EXPECT_TRUE(waitFor([channel] { return channel->getState() == 1; })) << "listening";
    EXPECT_EQ(port(), m_busyPort);
    m_receiver = std::make_unique<CReceiverProgram>(port());
    ASSERT_EQ(m_receiver->order("connect"), "ok connect");
    ASSERT_EQ(m_receiver->order("ids " + std::string(kMachineId) + " " + kFootF), "ok ids");
    ASSERT_EQ(packet(kFootF, 500), "ok packet");
    EXPECT_TRUE(inputReads(130));
}

// SIGTERM to a machine whose receiver sends a packet every 10 ms: the wireless foot control lets
// the receiver go before its channel callback, so no receive completes without it, and the
// machine ends in order (it once aborted on the channel's assertion in 9 of 10 runs). The
// machine is a program of its own here, on a port the system picked, which its boot log names.
// Ten boots, so that a loaded machine runs them within the test's time.
TEST(WirelessFootControlEnd, ASigtermWhileTheReceiverSendsEndsTheMachineInOrder)
{
    std::signal(SIGPIPE, SIG_IGN);
    const std::string listens = "boot: UCS comHostViaTcpIp listens on 127.0.0.1:";
    for (int run = 0; run < 10; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        prepareData(machine.data());
        t52process::CMachineRun program;
        ASSERT_TRUE(program.start(machine.dir));
        ASSERT_TRUE(program.readUntil("boot: SYM started")) << program.text();
        const auto& lines = program.lines();
        const auto said = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(listens, 0) == 0;
        });
        ASSERT_NE(said, lines.end()) << program.text();
        CReceiverProgram receiver(said->substr(listens.size()));
        ASSERT_EQ(receiver.order("connect"), "ok connect");
        ASSERT_EQ(receiver.order("ids " + std::string(kMachineId) + " " + kFootF), "ok ids");
        ASSERT_EQ(receiver.order("stream " + std::string(kFootF) + " 0 10"), "ok stream");
        ASSERT_TRUE(program.signal(SIGTERM));
        EXPECT_EQ(program.waitForExit(), 0) << program.text();
        EXPECT_EQ(program.text().find("Assertion failed"), std::string::npos) << program.text();
    }
}

// A headless machine, a program of its own, under 100,000 pairing packets of ever new foot
// controls from a receiver that holds no machine id: the pairing is not restarted at the
// packets' rate and what the user interface cannot take in time is dropped, counted, so the
// machine never ends on a full queue (it did in 2 of 10 runs) and ends in order when asked.
// Ten boots.
TEST(WirelessFootControlEnd, AHundredThousandPairingPacketsNeverEndAHeadlessMachine)
{
    std::signal(SIGPIPE, SIG_IGN);
    const std::string listens = "boot: UCS comHostViaTcpIp listens on 127.0.0.1:";
    for (int run = 0; run < 10; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        t52process::CMachineCopy machine;
        ASSERT_FALSE(machine.dir.empty());
        prepareData(machine.data());
        t52process::CMachineRun program;
        ASSERT_TRUE(program.start(machine.dir, {"T52_HEADLESS=1"}));
        ASSERT_TRUE(program.readUntil("boot: SYM started")) << program.text();
        const auto& lines = program.lines();
        const auto said = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind(listens, 0) == 0;
        });
        ASSERT_NE(said, lines.end()) << program.text();
        CReceiverProgram receiver(said->substr(listens.size()));
        ASSERT_EQ(receiver.order("connect"), "ok connect");
        ASSERT_EQ(receiver.order("ids ffffffffff ffffffffff"), "ok ids");
        ASSERT_EQ(receiver.order("flood 100000"), "ok flood");
        // The machine still serves its receiver after the flood: a packet of a foot control
        // goes through, and the link ends in order.
        ASSERT_EQ(receiver.order("packet " + std::string(kFootF) + " 300 0 3000"), "ok packet");
        ASSERT_TRUE(program.signal(SIGTERM));
        EXPECT_EQ(program.waitForExit(), 0) << program.text();
        EXPECT_EQ(program.text().find("Assertion failed"), std::string::npos) << program.text();
    }
}

} // namespace WirelessFootControlRoad
