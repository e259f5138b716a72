// Switches the fabric feed stepper's current: 0 on (the handler calibrates again when it was
// off), any other value off. No component sends it; a script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace FFYI
{

class CMsgFFYSetCurrent : public MSGI::TMessage<CMsgFFYSetCurrent>
{
    MSGI_MESSAGE(CMsgFFYSetCurrent, 8)

public:
    CMsgFFYSetCurrent() = default;
    explicit CMsgFFYSetCurrent(int32_t currentSetting) : m_currentSetting(currentSetting) {}

    int32_t getCurrentSetting() const { return m_currentSetting; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "CurrentSetting", m_currentSetting);
    }

private:
    int32_t m_currentSetting = 0;
};

} // namespace FFYI
