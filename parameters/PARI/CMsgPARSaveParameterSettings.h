// Asks the public parameter set handlers to store their sets. Every receiver of the class gets
// every message. The stores that one message asks for are one store group of the persistence:
// a kill before the last receiver is done leaves the next start every set as it was before the
// message. The group ends when the message goes, once every receiver had it.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <atomic>
#include <cstdint>

namespace PARI
{

class CMsgPARSaveParameterSettings : public MSGI::TMessage<CMsgPARSaveParameterSettings>
{
    MSGI_MESSAGE(CMsgPARSaveParameterSettings, 8)

public:
    CMsgPARSaveParameterSettings() = default;
    // Ends the store group when a receiver took it.
    ~CMsgPARSaveParameterSettings() override;

    // The store group of the message's stores (never 0); the group is ended when the message
    // goes. A receiver's thread.
    uint32_t takeStoreGroup() const;

private:
    mutable std::atomic<bool> m_grouped{false};
};

} // namespace PARI
