// Calibrates the needle position stepper: Behavior 0 waits for the main-shaft window, any other
// value starts at once. No component sends it; a script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace NPXI
{

class CMsgNPXCalibrate : public MSGI::TMessage<CMsgNPXCalibrate>
{
    MSGI_MESSAGE(CMsgNPXCalibrate, 8)

public:
    CMsgNPXCalibrate() = default;
    explicit CMsgNPXCalibrate(int32_t behavior) : m_behavior(behavior) {}

    int32_t getBehavior() const { return m_behavior; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Behavior", m_behavior);
    }

private:
    int32_t m_behavior = 0;
};

} // namespace NPXI
