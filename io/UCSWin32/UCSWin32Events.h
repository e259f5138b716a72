// The statechart events of the host channel's two workers, each class from a pool of 8. Each
// carries the activation it belongs to, so a completion that a deactivation overtook is known
// as stale when it comes back.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"

#include <cstdint>
#include <memory>
#include <vector>

class WinSocket;

namespace UCSWin32
{

// Wait for the peer on the listening socket.
class evUCSWin32Accept : public OMEventOf<1201>
{
    CMEMORYPOOL_DECLARE(evUCSWin32Accept)

public:
    // A peer accepted before (one that took a dropped peer's place) is handed over at once.
    evUCSWin32Accept(std::shared_ptr<WinSocket> socket, uint32_t activation,
                     std::shared_ptr<WinSocket> accepted = nullptr)
        : socket(std::move(socket)), activation(activation), accepted(std::move(accepted))
    {
    }
    std::shared_ptr<WinSocket> socket;
    uint32_t activation;
    std::shared_ptr<WinSocket> accepted;
};

// Receive exactly length bytes for the user's buffer, or with whatArrived the first bytes that
// arrive (at most length).
class evUCSWin32Receive : public OMEventOf<1202>
{
    CMEMORYPOOL_DECLARE(evUCSWin32Receive)

public:
    evUCSWin32Receive(std::shared_ptr<WinSocket> socket, char* buffer, uint32_t length,
                      uint32_t activation, bool whatArrived)
        : socket(std::move(socket)), buffer(buffer), length(length), activation(activation),
          whatArrived(whatArrived)
    {
    }
    std::shared_ptr<WinSocket> socket;
    char* buffer;
    uint32_t length;
    uint32_t activation;
    bool whatArrived;
};

// Send the bytes, copied when the send was asked for.
class evUCSWin32Send : public OMEventOf<1203>
{
    CMEMORYPOOL_DECLARE(evUCSWin32Send)

public:
    evUCSWin32Send(std::shared_ptr<WinSocket> socket, const char* data, uint32_t length,
                   uint32_t activation)
        : socket(std::move(socket)), data(data, data + length), activation(activation)
    {
    }
    std::shared_ptr<WinSocket> socket;
    std::vector<char> data;
    uint32_t activation;
};

} // namespace UCSWin32
