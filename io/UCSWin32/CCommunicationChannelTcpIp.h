// The host channel "comHostViaTcpIp": a TCP server on the loopback address through which a
// program on the same PC exchanges raw bytes with the machine, one peer per activation.
//
//     0 closed ──activate──▶ 1 listening ──peer accepted──▶ 2 connected
//     2 ─receive▶ 3, 2 ─send▶ 4, 3 ─send▶ 5, 4 ─receive▶ 5; completions go back 3→2, 5→4 (receive)
//     and 4→2, 5→3 (send); deactivate, or a lost peer in 2..5, ▶ 0
//
// Two worker statecharts on threads of their own do the blocking socket calls, without the
// lock: the accept worker accepts, the receive worker receives, the send worker sends. Every
// state change and every callback runs under the channel's lock. One peer at a time: while one
// is connected the channel goes on listening, and a newcomer is let in only when the peer has
// been connected HANDSHAKE_MS without the user's handshake (notePeerEstablished); the peer is
// then dropped and the newcomer is the next activation's peer. Any other newcomer is closed at
// once, so a peer that completed the handshake keeps the channel while it stays, idle or not. A
// peer that closes or fails deactivates the channel (onDisconnected). A port that cannot be
// listened on is said once until it is won. Every activation has a number that its requests
// carry: a completion that a deactivation overtook finds another number and is dropped (a socket
// accepted too late is closed). The bytes the peer sends are the peer's business: the channel
// only counts them into the user's buffer, all of a receive's length or, once configured with
// RECEIVE_WHAT_ARRIVED, the first that arrive. Deactivation shuts the sockets down, which returns
// the blocked worker at once; a socket closes when its last request has let it go.
#pragma once

#include "io/IOPI/CCommunicationChannelAbstract.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OMThread;
class WinSocket;

namespace UCSWin32
{

class CCommunicationChannelTcpIp : public IOPI::CCommunicationChannelAbstract
{
public:
    static constexpr const char* kName = "comHostViaTcpIp";
    static constexpr uint16_t kPort = 58099;
    static constexpr const char* kAddress = "127.0.0.1";
    // How long a peer has for the user's handshake before a newcomer may take its place.
    static constexpr uint64_t HANDSHAKE_MS = 10000;

    // The process's channel on the configured port; a second one is a broken invariant.
    static void createInstance();
    // kPort, or the port the setting T52_HOST_PORT names (0: the system picks one); a value
    // that is no port is reported and kPort taken.
    static uint16_t getConfiguredPort();
    // None is a broken invariant.
    static void deleteInstance();
    static CCommunicationChannelTcpIp* getInstance();

    // Registers the point under name (a registry must be installed) and starts both workers.
    // Port 0 lets the system pick one at the first activation, kept from then on (tests read it
    // with getBoundPort).
    CCommunicationChannelTcpIp(const char* name, uint16_t port);
    // Closes the sockets, stops and deletes the workers and their threads, then unregisters.
    ~CCommunicationChannelTcpIp() override;

    // The state (0..5, see above).
    int getState();
    // The port the current or last listening socket was bound to.
    uint16_t getBoundPort();
    const char* getPointName() const { return m_name; }

    class CHelper;
    // The workers' completions, on their threads.
    void onAccepted(uint32_t activation, std::shared_ptr<WinSocket> socket,
                    const std::string& error);
    // Copies count received bytes to the user's buffer at offset; false when the request is
    // stale (the worker stops).
    bool onBytesReceived(uint32_t activation, char* buffer, uint32_t offset, const char* bytes,
                         uint32_t count);
    // All count bytes arrived (complete), or the peer was lost (why).
    void onReceived(uint32_t activation, bool complete, uint32_t count, const std::string& why);
    void onSent(uint32_t activation, bool complete, uint32_t count, const std::string& why);

protected:
    void doDeactivate() override;
    bool doActivate() override;
    void doReceive(char* buffer, uint32_t length) override;
    void doSend(const char* data, uint32_t length) override;
    // RECEIVE_WHAT_ARRIVED only.
    bool doConfigure(int32_t key, int32_t value) override;

public:
    void notePeerEstablished() override;

private:
    enum EState
    {
        eClosed = 0,
        eListening = 1,
        eConnected = 2,
        eReceiving = 3,
        eSending = 4,
        eReceivingAndSending = 5
    };

    // Shuts both sockets down and lets them go; a new activation number makes every request
    // still under way stale.
    void closeSockets();
    // Lost peer or failed transfer: traced, then the channel closes and reports it.
    void losePeer(const std::string& why);
    // A newcomer accepted while a peer is connected: it takes the peer's place or is closed.
    void admitNewcomer(std::shared_ptr<WinSocket> socket);

    const char* m_name;
    uint16_t m_port;
    uint16_t m_boundPort = 0;
    std::shared_ptr<WinSocket> m_connection;
    std::shared_ptr<WinSocket> m_listening;
    int m_state = eClosed;
    uint32_t m_activation = 0;
    bool m_receiveWhatArrived = false;
    // The boot log said the port once.
    bool m_portSaid = false;
    // A refused listen was said; said again only after the port was won.
    bool m_listenRefusalSaid = false;
    // The connected peer completed the user's handshake; when it connected (virtual ms).
    bool m_peerEstablished = false;
    uint64_t m_connectedAtMs = 0;
    // The newcomer that took a dropped peer's place, for the next activation.
    std::shared_ptr<WinSocket> m_nextPeer;
    std::unique_ptr<OMThread> m_acceptThread;
    std::unique_ptr<CHelper> m_acceptWorker;
    std::unique_ptr<OMThread> m_receiveThread;
    std::unique_ptr<OMThread> m_sendThread;
    std::unique_ptr<CHelper> m_receiveWorker;
    std::unique_ptr<CHelper> m_sendWorker;
};

} // namespace UCSWin32
