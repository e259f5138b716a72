// Calibrates the fabric feed X stepper, with a behaviour code. No component of the system sends or
// receives it; a script makes it by class name.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace FFXI
{

class CMsgFFXCalibrate : public MSGI::TMessage<CMsgFFXCalibrate>
{
    MSGI_MESSAGE(CMsgFFXCalibrate, 8)

public:
    CMsgFFXCalibrate() = default;
    explicit CMsgFFXCalibrate(int32_t behavior) : m_behavior(behavior) {}

    int32_t getBehavior() const { return m_behavior; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Behavior", m_behavior);
    }

private:
    int32_t m_behavior = 0;
};

} // namespace FFXI
