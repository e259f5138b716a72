#include "io/UCSWin32/CCommunicationChannelTcpIp.h"

#include "io/IOPI/IIOPointMGR.h"
#include "io/UCSWin32/UCSWin32Events.h"
#include "io/UCSWin32/UCSWin32TraceZone.h"
#include "platform/oxf/OMOutsideWait.h"
#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"
#include "platform/win/WinSocket.h"
#include "runtime/SYM/CBootLog.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace UCSWin32
{

namespace
{
std::atomic<CCommunicationChannelTcpIp*> s_instance{nullptr};
// The receive worker reads in pieces of this size, so the user's buffer is only written under
// the channel's lock.
constexpr uint32_t kReceiveChunk = 4096;
} // namespace

// One worker: a statechart whose one state does the blocking socket call of each event and
// hands the outcome to the channel. While it blocks on the peer it counts as idle, so that a
// machine on the virtual clock can be stepped while the channel listens or waits for bytes.
class CCommunicationChannelTcpIp::CHelper : public OMReactive
{
public:
    CHelper(CCommunicationChannelTcpIp* channel, OMThread* thread)
        : OMReactive(thread), m_channel(channel), m_chunk(kReceiveChunk)
    {
        setShouldDelete(false);
        OMOrState& top = root().orState("ROOT");
        OMLeafState& running = top.leaf("running");
        running.on<evUCSWin32Accept>([this](evUCSWin32Accept& e) { doAccept(e); })
            .on<evUCSWin32Receive>([this](evUCSWin32Receive& e) { doReceive(e); })
            .on<evUCSWin32Send>([this](evUCSWin32Send& e) { doSend(e); });
    }

    void post(OMEvent* event)
    {
        const bool queued = send(event);
        TCSI_ASSERT_TEXT(queued, "a worker of the host channel refused a request");
    }

private:
    void doAccept(evUCSWin32Accept& e)
    {
        std::string error;
        std::shared_ptr<WinSocket> peer = std::move(e.accepted);
        if (!peer)
        {
            OMOutsideWait waiting;
            peer = e.socket->accept(error);
        }
        m_channel->onAccepted(e.activation, std::move(peer), error);
    }

    void doReceive(evUCSWin32Receive& e)
    {
        uint32_t received = 0;
        std::string why;
        while (received < e.length)
        {
            const uint32_t want = std::min<uint32_t>(e.length - received, kReceiveChunk);
            long n = 0;
            {
                OMOutsideWait waiting;
                n = e.socket->receive(m_chunk.data(), want, why);
            }
            if (n <= 0)
            {
                if (n == 0)
                    why = "the peer closed the connection";
                break;
            }
            if (!m_channel->onBytesReceived(e.activation, e.buffer, received, m_chunk.data(),
                                            static_cast<uint32_t>(n)))
                return;
            received += static_cast<uint32_t>(n);
            if (e.whatArrived)
                break;
        }
        const bool complete = e.whatArrived ? received > 0 : received == e.length;
        m_channel->onReceived(e.activation, complete, complete ? received : e.length, why);
    }

    void doSend(evUCSWin32Send& e)
    {
        std::string why;
        bool complete = false;
        {
            OMOutsideWait waiting;
            complete = e.socket->sendAll(e.data.data(), e.data.size(), why);
        }
        m_channel->onSent(e.activation, complete, static_cast<uint32_t>(e.data.size()), why);
    }

    CCommunicationChannelTcpIp* m_channel;
    std::vector<char> m_chunk;
};

void CCommunicationChannelTcpIp::createInstance()
{
    TCSI_ASSERT_TEXT(s_instance.load() == nullptr, "second host channel");
    s_instance.store(new CCommunicationChannelTcpIp(kName, getConfiguredPort()));
}

uint16_t CCommunicationChannelTcpIp::getConfiguredPort()
{
    const char* setting = std::getenv("T52_HOST_PORT");
    if (setting == nullptr)
        return kPort;
    char* end = nullptr;
    errno = 0;
    const unsigned long port = std::strtoul(setting, &end, 10);
    if (*setting == '\0' || *end != '\0' || errno != 0 || port > 65535)
    {
        traceUCS(TCSI::eError, std::string("T52_HOST_PORT \"") + setting +
                                   "\" is no port (0..65535); " + std::to_string(kPort) + " taken");
        return kPort;
    }
    return static_cast<uint16_t>(port);
}

void CCommunicationChannelTcpIp::deleteInstance()
{
    CCommunicationChannelTcpIp* channel = s_instance.exchange(nullptr);
    TCSI_ASSERT_TEXT(channel != nullptr, "no host channel to delete");
    delete channel;
}

CCommunicationChannelTcpIp* CCommunicationChannelTcpIp::getInstance()
{
    return s_instance.load();
}

CCommunicationChannelTcpIp::CCommunicationChannelTcpIp(const char* name, uint16_t port)
    : m_name(name), m_port(port)
{
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(registry != nullptr, "the host channel needs the point registry");
    registry->registerIOPoint(name, this, false);

    m_acceptThread = std::make_unique<OMThread>(std::string(name) + "Accept");
    TCSI_ASSERT(m_acceptThread->start());
    m_acceptWorker = std::make_unique<CHelper>(this, m_acceptThread.get());
    TCSI_ASSERT(m_acceptWorker->startBehavior());
    m_receiveThread = std::make_unique<OMThread>(std::string(name) + "Receive");
    TCSI_ASSERT(m_receiveThread->start());
    m_receiveWorker = std::make_unique<CHelper>(this, m_receiveThread.get());
    TCSI_ASSERT(m_receiveWorker->startBehavior());
    m_sendThread = std::make_unique<OMThread>(std::string(name) + "Send");
    TCSI_ASSERT(m_sendThread->start());
    m_sendWorker = std::make_unique<CHelper>(this, m_sendThread.get());
    TCSI_ASSERT(m_sendWorker->startBehavior());
}

CCommunicationChannelTcpIp::~CCommunicationChannelTcpIp()
{
    // Blocked workers return once their sockets are shut down; then the threads can stop.
    {
        CMutexGuard guard(getLock());
        closeSockets();
        if (m_nextPeer)
            m_nextPeer->shutdown();
        m_nextPeer.reset();
        m_state = eClosed;
    }
    m_sendThread->stop();
    m_receiveThread->stop();
    m_acceptThread->stop();
    m_sendWorker.reset();
    m_sendThread.reset();
    m_receiveWorker.reset();
    m_receiveThread.reset();
    m_acceptWorker.reset();
    m_acceptThread.reset();
    IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(registry != nullptr, "the host channel needs the point registry");
    registry->unregisterIOPoint(m_name);
}

int CCommunicationChannelTcpIp::getState()
{
    CMutexGuard guard(getLock());
    return m_state;
}

uint16_t CCommunicationChannelTcpIp::getBoundPort()
{
    CMutexGuard guard(getLock());
    return m_boundPort;
}

void CCommunicationChannelTcpIp::closeSockets()
{
    ++m_activation;
    for (std::shared_ptr<WinSocket>* socket : {&m_connection, &m_listening})
    {
        if (*socket)
            (*socket)->shutdown();
        socket->reset();
    }
}

bool CCommunicationChannelTcpIp::doActivate()
{
    TCSI_ASSERT(m_state == eClosed);
    std::string error;
    std::shared_ptr<WinSocket> listening = WinSocket::listenTcp(kAddress, m_port, 1, error);
    if (!listening)
    {
        // The user tries again and again while the port is held: said once until it is won.
        if (!std::exchange(m_listenRefusalSaid, true))
            traceUCS(TCSI::eError, std::string(m_name) + ": cannot listen on " + kAddress + ":" +
                                       std::to_string(m_port) + ": " + error);
        return false;
    }
    m_listenRefusalSaid = false;
    m_listening = listening;
    m_boundPort = listening->getLocalPort();
    // A port the system picked is kept for the next activations, so a host finds it again; the
    // boot log says where a host program (a receiver) reaches the machine.
    if (!std::exchange(m_portSaid, true))
        SYM::CBootLog::write("UCS", (std::string(m_name) + " listens on " + kAddress + ":" +
                                     std::to_string(m_boundPort))
                                        .c_str());
    if (m_port == 0)
        m_port = m_boundPort;
    m_state = eListening;
    ++m_activation;
    m_acceptWorker->post(new evUCSWin32Accept(listening, m_activation, std::move(m_nextPeer)));
    m_nextPeer.reset();
    return true;
}

void CCommunicationChannelTcpIp::doDeactivate()
{
    TCSI_ASSERT(m_state != eClosed);
    const bool connected = m_state != eListening;
    closeSockets();
    m_state = eClosed;
    if (connected)
        notifyDisconnected();
}

void CCommunicationChannelTcpIp::doReceive(char* buffer, uint32_t length)
{
    TCSI_ASSERT(m_state == eConnected || m_state == eSending);
    m_state = m_state == eConnected ? eReceiving : eReceivingAndSending;
    m_receiveWorker->post(
        new evUCSWin32Receive(m_connection, buffer, length, m_activation, m_receiveWhatArrived));
}

bool CCommunicationChannelTcpIp::doConfigure(int32_t key, int32_t value)
{
    if (key != RECEIVE_WHAT_ARRIVED || (value != 0 && value != 1))
        return false;
    m_receiveWhatArrived = value != 0;
    return true;
}

void CCommunicationChannelTcpIp::doSend(const char* data, uint32_t length)
{
    TCSI_ASSERT(m_state == eConnected || m_state == eReceiving);
    m_state = m_state == eConnected ? eSending : eReceivingAndSending;
    m_sendWorker->post(new evUCSWin32Send(m_connection, data, length, m_activation));
}

void CCommunicationChannelTcpIp::onAccepted(uint32_t activation, std::shared_ptr<WinSocket> socket,
                                            const std::string& error)
{
    CMutexGuard guard(getLock());
    if (activation == m_activation && m_state != eListening && m_state != eClosed)
    {
        admitNewcomer(std::move(socket));
        return;
    }
    if (activation != m_activation || m_state != eListening)
    {
        // Deactivated meanwhile: a peer accepted too late is let go.
        if (socket)
            socket->shutdown();
        return;
    }
    if (!socket)
    {
        traceUCS(TCSI::eError, std::string(m_name) + ": waiting for a peer failed: " + error);
        closeSockets();
        m_state = eClosed;
        notifyDisconnected();
        return;
    }
    traceUCS(TCSI::eInfo, std::string(m_name) + ": peer " + socket->getPeerName() + " connected");
    m_connection = std::move(socket);
    m_state = eConnected;
    m_peerEstablished = false;
    m_connectedAtMs = OXF::getTicks() * OXF::getTickMs();
    // Listened on for a newcomer (admitNewcomer).
    m_acceptWorker->post(new evUCSWin32Accept(m_listening, m_activation));
    notifyConnected();
}

void CCommunicationChannelTcpIp::admitNewcomer(std::shared_ptr<WinSocket> socket)
{
    if (!socket)
        return; // the listening socket failed: newcomers wait for the next activation
    const uint64_t connectedMs = OXF::getTicks() * OXF::getTickMs() - m_connectedAtMs;
    if (m_peerEstablished || connectedMs < HANDSHAKE_MS)
    {
        traceUCS(TCSI::eInfo, std::string(m_name) + ": peer " + socket->getPeerName() +
                                  " refused: the connected peer holds the channel");
        socket->shutdown();
        m_acceptWorker->post(new evUCSWin32Accept(m_listening, m_activation));
        return;
    }
    const std::string newcomer = socket->getPeerName();
    m_nextPeer = std::move(socket);
    traceUCS(TCSI::eWarning, std::string(m_name) + ": peer " + m_connection->getPeerName() +
                                 " dropped: no handshake within " + std::to_string(HANDSHAKE_MS) +
                                 " ms while " + newcomer + " wants in");
    deactivate();
}

void CCommunicationChannelTcpIp::notePeerEstablished()
{
    CMutexGuard guard(getLock());
    if (m_state != eClosed && m_state != eListening)
        m_peerEstablished = true;
}

bool CCommunicationChannelTcpIp::onBytesReceived(uint32_t activation, char* buffer, uint32_t offset,
                                                 const char* bytes, uint32_t count)
{
    CMutexGuard guard(getLock());
    if (activation != m_activation || (m_state != eReceiving && m_state != eReceivingAndSending))
        return false;
    std::memcpy(buffer + offset, bytes, count);
    return true;
}

void CCommunicationChannelTcpIp::onReceived(uint32_t activation, bool complete, uint32_t count,
                                            const std::string& why)
{
    CMutexGuard guard(getLock());
    if (activation != m_activation)
        return;
    TCSI_ASSERT(m_state == eReceiving || m_state == eReceivingAndSending);
    if (!complete)
    {
        losePeer(why);
        return;
    }
    m_state = m_state == eReceiving ? eConnected : eSending;
    notifyDataReceived(count);
}

void CCommunicationChannelTcpIp::onSent(uint32_t activation, bool complete, uint32_t count,
                                        const std::string& why)
{
    CMutexGuard guard(getLock());
    if (activation != m_activation)
        return;
    TCSI_ASSERT(m_state == eSending || m_state == eReceivingAndSending);
    if (!complete)
    {
        losePeer(why);
        return;
    }
    m_state = m_state == eSending ? eConnected : eReceiving;
    notifyDataSent(count);
}

void CCommunicationChannelTcpIp::losePeer(const std::string& why)
{
    traceUCS(TCSI::eInfo, std::string(m_name) + ": peer lost: " + why);
    deactivate();
}

} // namespace UCSWin32
