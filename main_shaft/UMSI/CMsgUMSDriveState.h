// The drive's state: 1 when the position controller begins a move, 0 when the move has ended
// and the drive stands. Every delivery stores its State as the class's last state, which any
// code reads with getLastState (under the channel's mutex).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace UMSI
{

class CMsgUMSDriveState : public MSGI::TMessage<CMsgUMSDriveState>
{
    MSGI_MESSAGE(CMsgUMSDriveState, 32)

public:
    CMsgUMSDriveState() = default;
    explicit CMsgUMSDriveState(int32_t state) : m_state(state) {}

    int32_t getState() const { return m_state; }

    // The State of the last delivered drive state; 0 before any.
    static int32_t getLastState();

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "State", m_state);
    }
    bool deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target) override;

private:
    int32_t m_state = 0;
};

} // namespace UMSI
