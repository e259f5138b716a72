// The start lock of the main drive: Set true locks the start, Set false releases the sender's
// own lock. Each sender is one locking party, identified by its address; delivery counts the
// parties that hold a lock, so a release reaches the receivers only when the last holder
// releases, and a release from a sender that holds nothing, or while others still hold, is
// swallowed (and counts as delivered). The Set of the last delivered message stays readable
// with getLastSet. Holders and last Set are guarded by the channel's mutex.
//
// A sender destroyed while its last send was a lock releases it, so a holder that goes away
// never blocks later starts.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace UMSI
{

class CMsgUMSDisableStart : public MSGI::TMessage<CMsgUMSDisableStart>
{
    MSGI_MESSAGE_BASE(CMsgUMSDisableStart, 8)

public:
    CMsgUMSDisableStart() = default;
    explicit CMsgUMSDisableStart(bool set) : m_set(set) {}

    bool getSet() const { return m_set; }

    // The Set of the last delivered lock message; false before any.
    static bool getLastSet();
    // How many parties hold a lock now.
    static int getHolderCount();

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Set", m_set);
    }
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    using CMsgUMSDisableStartReceiver = MSGI::TMsgReceiver<CMsgUMSDisableStart>;

    class CMsgUMSDisableStartSender : public MSGI::TMsgSender<CMsgUMSDisableStart>
    {
    public:
        ~CMsgUMSDisableStartSender() override;
        // Locks (true) or releases (false) the start for this sender; the serial number.
        uint32_t send(bool set);

    private:
        bool m_locking = false;
    };

private:
    bool m_set = false;
};

} // namespace UMSI
