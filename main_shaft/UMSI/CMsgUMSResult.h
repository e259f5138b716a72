// Progress of a move: Id is the serial number of the move request it belongs to; State 1
// moving, 0 target window reached, -1 failed; Left the rotations still to go; Reason the
// position controller's code (0 none).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CMsgUMSResult : public MSGI::TMessage<CMsgUMSResult>
{
    MSGI_MESSAGE(CMsgUMSResult, 24)

public:
    CMsgUMSResult() = default;
    CMsgUMSResult(int32_t id, int32_t state, uint32_t left, int32_t reason)
        : m_id(id), m_state(state), m_left(left), m_reason(reason)
    {
    }

    int32_t getId() const { return m_id; }
    int32_t getState() const { return m_state; }
    uint32_t getLeft() const { return m_left; }
    int32_t getReason() const { return m_reason; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Id", m_id);
        SERI::declare(context, "State", m_state);
        SERI::declare(context, "Left", m_left);
        SERI::declare(context, "Reason", m_reason);
    }

private:
    int32_t m_id = 0;
    int32_t m_state = 0;
    uint32_t m_left = 0;
    int32_t m_reason = 0;
};

} // namespace UMSI
