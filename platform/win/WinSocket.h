// Blocking IPv4 stream sockets for the host channel, with every error returned as a value
// (the failing call and the system's text), never as a signal or an exception.
//
// A socket is one owner of one descriptor, closed when the last owner lets go; hold it in a
// shared pointer where a worker thread may still block in it. shutdown wakes a thread blocked
// in accept or recv on the socket from any thread without closing the descriptor, so the number
// cannot be reused under the blocked call. Sends never raise SIGPIPE and take all the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class WinSocket
{
public:
    ~WinSocket();
    WinSocket(const WinSocket&) = delete;
    WinSocket& operator=(const WinSocket&) = delete;

    // A listening socket bound to address:port (port 0: one the system picks), with
    // SO_REUSEADDR set; null with the reason in error (which call failed, and why).
    static std::shared_ptr<WinSocket> listenTcp(const char* address, uint16_t port, int backlog,
                                                std::string& error);
    // A client connected to address:port, or null with the reason (tests and tools).
    static std::shared_ptr<WinSocket> connectTcp(const char* address, uint16_t port,
                                                 std::string& error);

    // Waits for one peer; null with the reason when the wait failed or was shut down.
    std::shared_ptr<WinSocket> accept(std::string& error);
    // Up to length bytes: the count, 0 when the peer closed, -1 on an error (in error).
    long receive(char* buffer, size_t length, std::string& error);
    // Sends all of it, as many calls as it takes; false with the reason when the peer is lost.
    bool sendAll(const char* data, size_t length, std::string& error);
    // Ends both directions; blocked calls on the socket return.
    void shutdown();

    // The bound local port (host order), 0 when unknown.
    uint16_t getLocalPort() const;
    // "address:port" of the peer, or "?".
    std::string getPeerName() const;
    int getDescriptor() const { return m_fd; }

private:
    explicit WinSocket(int fd) : m_fd(fd) {}

    int m_fd;
};
