// Whether the upper shaft security is active (the safety circuit armed and the main motor's stop
// control on). The security sends it at every change of its state; the main drive starts a move
// only while the last delivered state says Active. Every delivery stores Active as the class's
// last value (readable from any thread with getLastActive) and shows it as the observable
// "USS State", made at the first delivery; both are guarded by the channel's mutex.
#pragma once

#include "runtime/MSGI/TMessage.h"

namespace USSI
{

class CMsgUSSState : public MSGI::TMessage<CMsgUSSState>
{
    MSGI_MESSAGE(CMsgUSSState, 32)

public:
    CMsgUSSState() = default;
    explicit CMsgUSSState(bool active) : m_active(active) {}

    bool getActive() const { return m_active; }

    // The Active of the last delivered state; false before any.
    static bool getLastActive();

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Active", m_active);
    }
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

private:
    bool m_active = false;
};

} // namespace USSI
