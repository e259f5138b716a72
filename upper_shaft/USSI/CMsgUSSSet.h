// The main drive's request to the upper shaft security: Activate true keeps the security active
// while the drive moves the shaft, false when the drive no longer needs it. Every delivery
// stores Activate as the class's last value (readable from any thread with getLastActivate) and
// shows it as the observable "USS Set", made at the first delivery; both are guarded by the
// channel's mutex. The sender sends only a value that differs from the last delivered one, so a
// first request with false is never sent.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace USSI
{

class CMsgUSSSet : public MSGI::TMessage<CMsgUSSSet>
{
    MSGI_MESSAGE_BASE(CMsgUSSSet, 32)

public:
    CMsgUSSSet() = default;
    explicit CMsgUSSSet(bool activate) : m_activate(activate) {}

    bool getActivate() const { return m_activate; }

    // The Activate of the last delivered request; false before any.
    static bool getLastActivate();

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Activate", m_activate);
    }
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

    using CMsgUSSSetReceiver = MSGI::TMsgReceiver<CMsgUSSSet>;

    class CMsgUSSSetSender : public MSGI::TMsgSender<CMsgUSSSet>
    {
    public:
        // Sends Activate when it differs from the last delivered value; the serial number, or
        // 0 when nothing was sent.
        uint32_t send(bool activate);
    };

private:
    bool m_activate = false;
};

} // namespace USSI
