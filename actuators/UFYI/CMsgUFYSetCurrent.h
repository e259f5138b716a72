// Switches the upper feed stepper's current: 0 on, any other value off. No component of the
// system sends or receives it; a script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace UFYI
{

class CMsgUFYSetCurrent : public MSGI::TMessage<CMsgUFYSetCurrent>
{
    MSGI_MESSAGE(CMsgUFYSetCurrent, 8)

public:
    CMsgUFYSetCurrent() = default;
    explicit CMsgUFYSetCurrent(int32_t currentSetting) : m_currentSetting(currentSetting) {}

    int32_t getCurrentSetting() const { return m_currentSetting; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "CurrentSetting", m_currentSetting);
    }

private:
    int32_t m_currentSetting = 0;
};

} // namespace UFYI
