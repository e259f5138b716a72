#include "platform/win/WinSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

std::string failure(const char* call)
{
    return std::string(call) + ": " + std::strerror(errno);
}

bool makeAddress(const char* address, uint16_t port, sockaddr_in& out, std::string& error)
{
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    if (::inet_pton(AF_INET, address, &out.sin_addr) != 1)
    {
        error = std::string("no IPv4 address: \"") + address + "\"";
        return false;
    }
    return true;
}

} // namespace

WinSocket::~WinSocket()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::shared_ptr<WinSocket> WinSocket::listenTcp(const char* address, uint16_t port, int backlog,
                                                std::string& error)
{
    sockaddr_in addr;
    if (!makeAddress(address, port, addr, error))
        return nullptr;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
    {
        error = failure("socket");
        return nullptr;
    }
    std::shared_ptr<WinSocket> socket(new WinSocket(fd));
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
    {
        error = failure("setsockopt SO_REUSEADDR");
        return nullptr;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0)
    {
        error = failure("bind");
        return nullptr;
    }
    if (::listen(fd, backlog) != 0)
    {
        error = failure("listen");
        return nullptr;
    }
    return socket;
}

std::shared_ptr<WinSocket> WinSocket::connectTcp(const char* address, uint16_t port,
                                                 std::string& error)
{
    sockaddr_in addr;
    if (!makeAddress(address, port, addr, error))
        return nullptr;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
    {
        error = failure("socket");
        return nullptr;
    }
    std::shared_ptr<WinSocket> socket(new WinSocket(fd));
    int rc;
    do
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    while (rc != 0 && errno == EINTR);
    if (rc != 0)
    {
        error = failure("connect");
        return nullptr;
    }
    return socket;
}

std::shared_ptr<WinSocket> WinSocket::accept(std::string& error)
{
    int fd;
    do
        fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        error = failure("accept");
        return nullptr;
    }
    return std::shared_ptr<WinSocket>(new WinSocket(fd));
}

long WinSocket::receive(char* buffer, size_t length, std::string& error)
{
    ssize_t n;
    do
        n = ::recv(m_fd, buffer, length, 0);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        error = failure("recv");
    return static_cast<long>(n);
}

bool WinSocket::sendAll(const char* data, size_t length, std::string& error)
{
    size_t sent = 0;
    while (sent < length)
    {
        const ssize_t n = ::send(m_fd, data + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            error = failure("send");
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

void WinSocket::shutdown()
{
    ::shutdown(m_fd, SHUT_RDWR);
}

uint16_t WinSocket::getLocalPort() const
{
    sockaddr_in addr;
    socklen_t size = sizeof addr;
    if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
        return 0;
    return ntohs(addr.sin_port);
}

std::string WinSocket::getPeerName() const
{
    sockaddr_in addr;
    socklen_t size = sizeof addr;
    char text[INET_ADDRSTRLEN] = {0};
    if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0 ||
        ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text) == nullptr)
        return "?";
    return std::string(text) + ":" + std::to_string(ntohs(addr.sin_port));
}
