// The request to the hook position observer: State 1 switches the observation on, -1 switches
// it off, any other value asks for a report (CMsgHSCHookPosition). Sent by the HSC script
// commands.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace HSCI
{

class CMsgHSCGetHookPosition : public MSGI::TMessage<CMsgHSCGetHookPosition>
{
    MSGI_MESSAGE(CMsgHSCGetHookPosition, 8)

public:
    static constexpr int32_t ENABLE = 1;
    static constexpr int32_t DISABLE = -1;
    static constexpr int32_t REPORT = 0;

    CMsgHSCGetHookPosition() = default;
    explicit CMsgHSCGetHookPosition(int32_t state) : m_state(state) {}

    int32_t getState() const { return m_state; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "State", m_state);
    }

private:
    int32_t m_state = 0;
};

} // namespace HSCI
