// The hook position observer's report: the hook's swivel angle in whole degrees, 0 to 180. Every
// receiver gets every report, whoever asked for it (the lower thread observer, the commands).
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace HSCI
{

class CMsgHSCHookPosition : public MSGI::TMessage<CMsgHSCHookPosition>
{
    MSGI_MESSAGE(CMsgHSCHookPosition, 8)

public:
    CMsgHSCHookPosition() = default;
    explicit CMsgHSCHookPosition(int32_t position) : m_position(position) {}

    int32_t getPosition() const { return m_position; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Position", m_position);
    }

private:
    int32_t m_position = 0;
};

} // namespace HSCI
