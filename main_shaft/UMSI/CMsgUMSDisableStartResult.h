// The answer to a start lock: Id is the serial number of the lock request answered; State 0
// when no move is under way, 1 when a move accepted before the lock still runs.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CMsgUMSDisableStartResult : public MSGI::TMessage<CMsgUMSDisableStartResult>
{
    MSGI_MESSAGE(CMsgUMSDisableStartResult, 8)

public:
    CMsgUMSDisableStartResult() = default;
    CMsgUMSDisableStartResult(int32_t state, int32_t id) : m_state(state), m_id(id) {}

    int32_t getState() const { return m_state; }
    int32_t getId() const { return m_id; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "State", m_state);
        SERI::declare(context, "Id", m_id);
    }

private:
    int32_t m_state = 0;
    int32_t m_id = 0;
};

} // namespace UMSI
