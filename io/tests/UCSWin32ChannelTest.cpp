// The host channel against a real host: a python3 client (host_client.py) on the loopback
// address, one scenario per run, and a test user of the channel that records what it hears and,
// as an echo peer, reads length-prefixed frames and sends them back. Sockets run in real time,
// so every wait is bounded; the channel's port is the system's choice, except in the one test of
// the fixed port, which holds a lock file so that no other test process binds it meanwhile.
#include "cmake/TestSourceRoot.h"
#include "io/IOP/CIOPointMGR.h"
#include "io/IOPI/ICommunicationChannelCB.h"
#include "io/IOPI/IIOPointMGR.h"
#include "io/UCSWin32/CCommunicationChannelTcpIp.h"
#include "platform/win/WinSocket.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using UCSWin32::CCommunicationChannelTcpIp;

// Runs a scenario of the python client in the background; result() is its exit code, reason()
// what it wrote on stderr (why it failed), for the failure message.
class CHostClient
{
public:
    CHostClient(const std::string& scenario, uint16_t port, const std::string& args = "")
    {
        const char* source = t52test::sourceRoot();
        const std::string script =
            std::string(source != nullptr ? source : ".") + "/io/tests/host_client.py";
        // The system's python3: a version manager's wrapper in the path can take seconds.
        const std::string python =
            ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
        std::string path =
            (std::filesystem::temp_directory_path() / "t52-host-client-XXXXXX").string();
        const int fd = ::mkstemp(path.data());
        if (fd >= 0)
        {
            ::close(fd);
            m_stderr = path;
        }
        const std::string command = "timeout 120 " + python + " " + script + " " + scenario + " " +
                                    std::to_string(port) + " " + args +
                                    (m_stderr.empty() ? "" : " 2>" + m_stderr);
        m_result =
            std::async(std::launch::async, [command] { return std::system(command.c_str()); });
    }
    ~CHostClient()
    {
        if (m_result.valid())
            m_result.wait();
        if (!m_stderr.empty())
            ::unlink(m_stderr.c_str());
    }
    int result() { return m_result.get(); }
    std::string reason() const
    {
        std::ifstream in(m_stderr);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::future<int> m_result;
    std::string m_stderr;
};

// The channel's user: records every report as a line; as an echo peer it reads a 4-byte
// little-endian length and that many bytes, and sends the frame back. A length above kMaxFrame
// is refused: the user says so and drops the peer.
class CHostUser : public IOPI::ICommunicationChannelCB
{
public:
    static constexpr uint32_t kMaxFrame = 1024;

    explicit CHostUser(IOPI::ICommunicationChannel& channel, bool echo = false)
        : m_channel(channel), m_echo(echo)
    {
    }

    void onConnected() override
    {
        add("connected");
        if (m_echo)
            readHeader();
    }
    void onDisconnected() override
    {
        add("disconnected");
        if (m_reactivate)
        {
            EXPECT_TRUE(m_channel.activate());
        }
    }
    void onDataReceived(uint32_t count) override
    {
        add("received " + std::to_string(count));
        if (!m_echo)
            return;
        if (m_inHeader)
        {
            uint32_t length;
            std::memcpy(&length, m_frame.data(), 4);
            if (length > kMaxFrame)
            {
                add("refused frame of " + std::to_string(length) + " bytes");
                m_channel.deactivate();
                return;
            }
            m_frame.resize(4 + length);
            m_inHeader = false;
            // The body, when there is one; 0 bytes complete at once.
            EXPECT_TRUE(m_channel.receive(m_frame.data() + 4, length));
            return;
        }
        EXPECT_TRUE(m_channel.send(m_frame.data(), static_cast<uint32_t>(m_frame.size())));
    }
    void onDataSent(uint32_t count) override
    {
        add("sent " + std::to_string(count));
        if (m_echo)
            readHeader();
    }
    void onChannelClosed() override {}

    void setReactivate(bool on) { m_reactivate.store(on); }

    // Waits up to 60 s for the line to have been recorded: a bound for a host that hangs,
    // wide enough for a machine busy with other work.
    bool waitFor(const std::string& line)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] {
            for (const std::string& l : m_lines)
                if (l == line)
                    return true;
            return false;
        });
    }
    // As waitFor, for the line recorded times times.
    bool waitForCount(const std::string& line, size_t times)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] {
            return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line)) >= times;
        });
    }
    size_t count(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const std::string& l : m_lines)
            n += l == line;
        return n;
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    void readHeader()
    {
        m_frame.resize(4);
        m_inHeader = true;
        EXPECT_TRUE(m_channel.receive(m_frame.data(), 4));
    }
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
        m_changed.notify_all();
    }

    IOPI::ICommunicationChannel& m_channel;
    bool m_echo;
    std::atomic<bool> m_reactivate{false};
    bool m_inHeader = true;
    std::vector<char> m_frame;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

// Trace texts of the "UCSWin32" zone.
class CUcsTraces : public TCSI::CTraceZone::ISink
{
public:
    CUcsTraces() { TCSI::CTraceZone::setSink(this); }
    ~CUcsTraces() override { TCSI::CTraceZone::setSink(nullptr); }
    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int, int) override
    {
        if (std::string(zone.getName()) != "UCSWin32")
            return;
        out = RcPtr<BTI::ITypedWriter>(new CMDITest::CTextWriter([this](const std::string& text) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(text);
        }));
    }
    size_t count(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(), [&](auto& line) {
            return line.find(part) != std::string::npos;
        }));
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class UCSWin32Channel : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        m_ownRegistry = IOPI::IIOPointMGR::getInstance() == nullptr;
        if (m_ownRegistry)
            IOPI::IIOPointMGR::setInstance(new IOP::CIOPointMGR());
    }
    void TearDown() override
    {
        m_channel.reset();
        if (m_ownRegistry)
            IOPI::IIOPointMGR::deleteInstance();
        MSGITest::CMessagingFixture::TearDown();
    }
    CCommunicationChannelTcpIp& make(uint16_t port = 0)
    {
        m_channel = std::make_unique<CCommunicationChannelTcpIp>("hostChannelUnderTest", port);
        return *m_channel;
    }

    std::unique_ptr<CCommunicationChannelTcpIp> m_channel;
    bool m_ownRegistry = false;
};

TEST_F(UCSWin32Channel, RegistersByNameAndListensOnlyWithACallback)
{
    CCommunicationChannelTcpIp& channel = make();
    EXPECT_EQ(&channel, IOPI::IIOPointMGR::getInstance()->getIOPoint("hostChannelUnderTest"));
    CHostUser user(channel);
    EXPECT_FALSE(channel.activate());
    EXPECT_EQ(0, channel.getState());
    ASSERT_TRUE(channel.setCallback(&user));
    EXPECT_FALSE(channel.setCallback(&user));
    EXPECT_FALSE(channel.configure(1, 2));
    ASSERT_TRUE(channel.activate());
    EXPECT_FALSE(channel.activate());
    EXPECT_EQ(1, channel.getState());
    EXPECT_FALSE(channel.configure(1, 2));
    char byte;
    EXPECT_FALSE(channel.receive(&byte, 1)) << "no peer yet";

    // Deactivated while it waits: the blocked accept returns, nothing is reported, and it
    // listens again at the next activation.
    EXPECT_TRUE(channel.deactivate());
    EXPECT_FALSE(channel.deactivate());
    CHostClient refused("refused", channel.getBoundPort());
    EXPECT_EQ(0, refused.result()) << refused.reason();
    OXF::waitAllIdle();
    EXPECT_EQ(user.take(), std::vector<std::string>{}) << "a channel that only listened";
    ASSERT_TRUE(channel.activate());
    CHostClient basic("basic", channel.getBoundPort());
    ASSERT_TRUE(user.waitFor("connected"));
    EXPECT_TRUE(channel.deactivate());
    EXPECT_TRUE(user.waitFor("disconnected"));
    EXPECT_NE(0, basic.result()) << "the client saw its peer go";
    EXPECT_TRUE(channel.removeCallback(&user));
    m_channel.reset();
    EXPECT_EQ(nullptr, IOPI::IIOPointMGR::getInstance()->getIOPoint("hostChannelUnderTest"));
}

TEST_F(UCSWin32Channel, OneReceiveTakesItsBytesAcrossPiecesAndASendArrivesExactly)
{
    CCommunicationChannelTcpIp& channel = make();
    CHostUser user(channel);
    ASSERT_TRUE(channel.setCallback(&user));
    ASSERT_TRUE(channel.activate());
    CHostClient client("basic", channel.getBoundPort());
    ASSERT_TRUE(user.waitFor("connected"));
    // The client sends nothing before it has the "!".
    char buffer[10] = {0};
    ASSERT_TRUE(channel.receive(buffer, 10));
    EXPECT_FALSE(channel.receive(buffer, 10)) << "one receive at a time";
    EXPECT_EQ(3, channel.getState());
    ASSERT_TRUE(channel.send("!", 1)) << "a send beside the receive";
    ASSERT_TRUE(user.waitFor("received 10"));
    EXPECT_EQ(std::string(buffer, 10), "abcdefghij");
    EXPECT_EQ(2, channel.getState());

    ASSERT_TRUE(channel.send("hello", 5));
    ASSERT_TRUE(user.waitFor("sent 5"));
    EXPECT_EQ(0, client.result()) << client.reason();

    // The client closes after reading: the next receive finds the peer gone.
    ASSERT_TRUE(channel.receive(buffer, 1));
    ASSERT_TRUE(user.waitFor("disconnected"));
    EXPECT_FALSE(channel.isActive());
    EXPECT_EQ(0, channel.getState());
    EXPECT_EQ(user.take(), (std::vector<std::string>{"connected", "sent 1", "received 10", "sent 5",
                                                     "disconnected"}));
}

// A user that ends lets its callback go while its receive and send are out (the wireless foot
// control at the machine's end, while its receiver sends): the completions find no callback and
// are dropped, where they once ended the process on an assertion. The channel is whole after.
TEST_F(UCSWin32Channel, CompletionsAfterTheCallbackWentAreDropped)
{
    CCommunicationChannelTcpIp& channel = make();
    CHostUser user(channel);
    ASSERT_TRUE(channel.setCallback(&user));
    ASSERT_TRUE(channel.activate());
    CHostClient client("basic", channel.getBoundPort());
    ASSERT_TRUE(user.waitFor("connected"));
    char buffer[10] = {0};
    ASSERT_TRUE(channel.receive(buffer, 10));
    ASSERT_TRUE(channel.removeCallback(&user));
    // The greeting makes the client send its ten bytes: both requests complete without a user.
    ASSERT_TRUE(channel.send("!", 1));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (channel.getState() != 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(2, channel.getState()) << "connected, nothing out";
    EXPECT_EQ(std::string(buffer, 10), "abcdefghij");
    EXPECT_EQ(user.take(), std::vector<std::string>{"connected"});
    EXPECT_TRUE(channel.deactivate());
    EXPECT_EQ(0, channel.getState());
    EXPECT_NE(0, client.result()) << "the client saw its peer go before its answer";
    EXPECT_EQ(user.take(), std::vector<std::string>{}) << "nobody is told";
}

TEST_F(UCSWin32Channel, ZeroBytesCompleteAtOnceAndOneSendAtATimeTakesAllItsBytes)
{
    CCommunicationChannelTcpIp& channel = make();
    CHostUser user(channel);
    ASSERT_TRUE(channel.setCallback(&user));
    ASSERT_TRUE(channel.activate());
    constexpr uint32_t kSize = 8 * 1024 * 1024;
    CHostClient client("sink", channel.getBoundPort(), std::to_string(kSize));
    ASSERT_TRUE(user.waitFor("connected"));
    EXPECT_TRUE(channel.receive(nullptr, 0));
    EXPECT_TRUE(channel.send(nullptr, 0));
    EXPECT_EQ(user.take(), (std::vector<std::string>{"connected", "received 0", "sent 0"}));
    // More than the socket buffers hold: the send goes on while the client reads.
    std::vector<char> blob(kSize);
    for (uint32_t i = 0; i < kSize; ++i)
        blob[i] = static_cast<char>(i % 251);
    ASSERT_TRUE(channel.send(blob.data(), kSize));
    EXPECT_FALSE(channel.send("x", 1)) << "one send at a time";
    ASSERT_TRUE(user.waitFor("sent " + std::to_string(kSize)));
    EXPECT_EQ(0, client.result()) << client.reason();
}

TEST_F(UCSWin32Channel, FramesOfGarbageInRandomChunksComeBackUnchanged)
{
    CCommunicationChannelTcpIp& channel = make();
    CHostUser user(channel, true);
    ASSERT_TRUE(channel.setCallback(&user));
    ASSERT_TRUE(channel.activate());
    for (int seed : {1, 2})
    {
        CHostClient client("echo", channel.getBoundPort(), std::to_string(seed));
        EXPECT_EQ(0, client.result()) << "seed " << seed << ": " << client.reason();
        ASSERT_TRUE(user.waitFor("disconnected"));
        user.take();
        ASSERT_TRUE(channel.activate());
    }
}

TEST_F(UCSWin32Channel, AnOversizedFrameDropsThePeerAndTheChannelListensAgainWhenAsked)
{
    CCommunicationChannelTcpIp& channel = make();
    CHostUser user(channel, true);
    ASSERT_TRUE(channel.setCallback(&user));
    ASSERT_TRUE(channel.activate());
    CHostClient client("oversized", channel.getBoundPort());
    EXPECT_EQ(0, client.result()) << client.reason();
    ASSERT_TRUE(user.waitFor("disconnected"));
    EXPECT_EQ(1u, user.count("refused frame of 2147483647 bytes"));
    EXPECT_FALSE(channel.isActive());
}

TEST_F(UCSWin32Channel, APeerLostMidFrameIsADisconnectAndTheClosedPortRefuses)
{
    struct
    {
        const char* scenario;
    } cases[] = {{"half_close"}, {"reset"}};
    CCommunicationChannelTcpIp& channel = make();
    CHostUser user(channel);
    ASSERT_TRUE(channel.setCallback(&user));
    for (const auto& c : cases)
    {
        ASSERT_TRUE(channel.activate()) << c.scenario;
        CHostClient client(c.scenario, channel.getBoundPort());
        ASSERT_TRUE(user.waitFor("connected")) << c.scenario;
        char buffer[10];
        ASSERT_TRUE(channel.receive(buffer, 10));
        ASSERT_TRUE(user.waitFor("disconnected")) << c.scenario;
        EXPECT_EQ(0, client.result()) << c.scenario << ": " << client.reason();
        EXPECT_FALSE(channel.isActive()) << c.scenario;
        CHostClient refused("refused", channel.getBoundPort());
        EXPECT_EQ(0, refused.result()) << c.scenario << ": " << refused.reason();
        EXPECT_EQ(user.take(), (std::vector<std::string>{"connected", "disconnected"}))
            << c.scenario;
    }
}

// A newcomer is turned away while the peer is within its handshake time, and for good once the
// peer has done its handshake (the channel's user said so), however long it then stays idle.
TEST_F(UCSWin32Channel, ASecondClientIsTurnedAwayWhileThePeerHoldsTheChannel)
{
    for (const bool established : {false, true})
    {
        CCommunicationChannelTcpIp& channel = make();
        CHostUser user(channel);
        ASSERT_TRUE(channel.setCallback(&user));
        ASSERT_TRUE(channel.activate());
        CHostClient client("second_client", channel.getBoundPort());
        // The client tries the second connection once it has heard from the first.
        ASSERT_TRUE(user.waitFor("connected"));
        if (established)
        {
            channel.notePeerEstablished();
            OXF::stepMs(CCommunicationChannelTcpIp::HANDSHAKE_MS * 3);
        }
        ASSERT_TRUE(channel.send("!", 1));
        EXPECT_EQ(0, client.result()) << established << ": " << client.reason();
        EXPECT_EQ(1u, user.count("connected")) << established;
        EXPECT_EQ(0u, user.count("disconnected")) << established;
        EXPECT_TRUE(channel.deactivate());
        EXPECT_TRUE(channel.removeCallback(&user));
        m_channel.reset();
    }
}

// A peer without its handshake for the handshake time gives way to a newcomer, who is the
// channel's next peer as soon as the user listens again.
TEST_F(UCSWin32Channel, APeerWithoutItsHandshakeGivesWayToANewcomerAfterItsTime)
{
    CCommunicationChannelTcpIp& channel = make();
    CHostUser user(channel);
    user.setReactivate(true);
    ASSERT_TRUE(channel.setCallback(&user));
    ASSERT_TRUE(channel.activate());
    CHostClient client("takeover", channel.getBoundPort());
    ASSERT_TRUE(user.waitFor("connected"));
    OXF::stepMs(CCommunicationChannelTcpIp::HANDSHAKE_MS);
    // The greeting tells the client its time is up: it sends the newcomer in.
    ASSERT_TRUE(channel.send("!", 1));
    ASSERT_TRUE(user.waitFor("disconnected"));
    ASSERT_TRUE(user.waitForCount("connected", 2));
    user.setReactivate(false);
    // The greeting's report may come after the takeover, which the client starts as soon as it
    // reads the greeting: a report of the activation before is not given.
    const size_t sentBefore = user.count("sent 1");
    ASSERT_TRUE(channel.send("?", 1));
    EXPECT_EQ(0, client.result()) << client.reason();
    // The channel tells the user of its last send on its own thread: the user outlives that.
    EXPECT_TRUE(user.waitForCount("sent 1", sentBefore + 1));
}

TEST_F(UCSWin32Channel, ABusyPortIsRefusedWithoutEndingTheProcess)
{
    std::string error;
    std::shared_ptr<WinSocket> other = WinSocket::listenTcp("127.0.0.1", 0, 1, error);
    ASSERT_NE(nullptr, other) << error;
    CCommunicationChannelTcpIp& channel = make(other->getLocalPort());
    CHostUser user(channel);
    ASSERT_TRUE(channel.setCallback(&user));
    CUcsTraces traces;
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_FALSE(channel.activate());
    EXPECT_FALSE(channel.isActive());
    EXPECT_EQ(0, channel.getState());
    EXPECT_EQ(1u, traces.count("cannot listen")) << "said once while the port stays busy";
    other.reset();
    EXPECT_TRUE(channel.activate()) << "free again";
    // Won and lost again: said again, once.
    EXPECT_TRUE(channel.deactivate());
    other = WinSocket::listenTcp("127.0.0.1", channel.getBoundPort(), 1, error);
    ASSERT_NE(nullptr, other) << error;
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_FALSE(channel.activate());
    EXPECT_EQ(2u, traces.count("cannot listen"));
}

TEST_F(UCSWin32Channel, ConnectGarbageAndDisconnectOverAndOver)
{
    CCommunicationChannelTcpIp& channel = make();
    CHostUser user(channel, true);
    user.setReactivate(true);
    ASSERT_TRUE(channel.setCallback(&user));
    ASSERT_TRUE(channel.activate());
    CHostClient client("cycles", channel.getBoundPort(), "7 25");
    EXPECT_EQ(0, client.result()) << client.reason();
    user.setReactivate(false);
    channel.deactivate();
    EXPECT_GE(user.count("connected"), 1u);
}

// T52_HOST_PORT chooses the port: unset the machine's own, a number that port (0: the
// system's pick), anything else the machine's own again (said in an error trace, which needs the
// fixture's services).
TEST_F(UCSWin32Channel, TheSettingChoosesThePort)
{
    const char* before = std::getenv("T52_HOST_PORT");
    const std::string saved = before != nullptr ? before : "";
    const struct
    {
        const char* setting;
        uint16_t port;
    } rows[] = {{nullptr, 58099}, {"0", 0},      {"58123", 58123}, {"65535", 65535},
                {"65536", 58099}, {"-1", 58099}, {"", 58099},      {"12ab", 58099}};
    for (const auto& row : rows)
    {
        if (row.setting == nullptr)
            ::unsetenv("T52_HOST_PORT");
        else
            ::setenv("T52_HOST_PORT", row.setting, 1);
        EXPECT_EQ(CCommunicationChannelTcpIp::getConfiguredPort(), row.port)
            << (row.setting != nullptr ? row.setting : "unset");
    }
    if (before != nullptr)
        ::setenv("T52_HOST_PORT", saved.c_str(), 1);
    else
        ::unsetenv("T52_HOST_PORT");
}

// The machine's own channel on its fixed port; a lock file keeps other test processes off it.
// While another program holds the port (the test plays that program when the port is free) the
// channel is refused, asked again and refused, said once; once the port is freed it listens there
// and a host reaches it. A program outside the test that holds the port shows the first half.
TEST_F(UCSWin32Channel, TheMachinesChannelListensOnItsPortOnLoopback)
{
    const int lock = ::open("/tmp/t52-host-channel-58099.lock", O_CREAT | O_RDWR, 0666);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(0, ::flock(lock, LOCK_EX));
    std::string error;
    std::shared_ptr<WinSocket> holder = WinSocket::listenTcp("127.0.0.1", 58099, 1, error);
    CCommunicationChannelTcpIp::createInstance();
    CCommunicationChannelTcpIp* channel = CCommunicationChannelTcpIp::getInstance();
    ASSERT_NE(nullptr, channel);
    EXPECT_EQ(channel, IOPI::IIOPointMGR::getInstance()->getIOPoint("comHostViaTcpIp"));
    CHostUser user(*channel);
    ASSERT_TRUE(channel->setCallback(&user));
    {
        CUcsTraces traces;
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_FALSE(channel->activate()) << "the port is held";
        EXPECT_EQ(1u, traces.count("cannot listen on 127.0.0.1:58099"))
            << "said once while the port stays held";
    }
    if (holder)
    {
        holder.reset();
        ASSERT_TRUE(channel->activate()) << "the port is free again";
        EXPECT_EQ(58099, channel->getBoundPort());
        std::shared_ptr<WinSocket> host = WinSocket::connectTcp("127.0.0.1", 58099, error);
        ASSERT_NE(nullptr, host) << error;
        EXPECT_TRUE(user.waitFor("connected"));
    }
    CCommunicationChannelTcpIp::deleteInstance();
    EXPECT_EQ(nullptr, CCommunicationChannelTcpIp::getInstance());
    ::flock(lock, LOCK_UN);
    ::close(lock);
}

} // namespace
