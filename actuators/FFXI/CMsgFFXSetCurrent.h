// Switches the fabric feed X stepper's current: 0 on, any other value off. No component of the
// system sends or receives it; a script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace FFXI
{

class CMsgFFXSetCurrent : public MSGI::TMessage<CMsgFFXSetCurrent>
{
    MSGI_MESSAGE(CMsgFFXSetCurrent, 8)

public:
    CMsgFFXSetCurrent() = default;
    explicit CMsgFFXSetCurrent(int32_t currentSetting) : m_currentSetting(currentSetting) {}

    int32_t getCurrentSetting() const { return m_currentSetting; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "CurrentSetting", m_currentSetting);
    }

private:
    int32_t m_currentSetting = 0;
};

} // namespace FFXI
