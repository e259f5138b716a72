// The upper shaft control's answer to the foot control: Id is the serial number of the set
// message answered; State -1 aborted, 0 stopped, 1 or 2 started, 8 stopped with a demand left,
// and, whatever the Id, 4 and 7 (a control began its behaviour) and 5 (the control goes).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace MSSI
{

class CMsgMSSResult : public MSGI::TMessage<CMsgMSSResult>
{
    MSGI_MESSAGE(CMsgMSSResult, 8)

public:
    CMsgMSSResult() = default;
    CMsgMSSResult(int32_t id, int32_t state) : m_id(id), m_state(state) {}

    int32_t getId() const { return m_id; }
    int32_t getState() const { return m_state; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Id", m_id);
        SERI::declare(context, "State", m_state);
    }

private:
    int32_t m_id = 0;
    int32_t m_state = 0;
};

} // namespace MSSI
