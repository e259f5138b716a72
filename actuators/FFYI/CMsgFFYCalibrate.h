// Calibrates the fabric feed stepper: Behavior 0 starts inside the main-shaft window
// "FFY_Enable", any other value at once. The buttonhole calibration sends it.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace FFYI
{

class CMsgFFYCalibrate : public MSGI::TMessage<CMsgFFYCalibrate>
{
    MSGI_MESSAGE(CMsgFFYCalibrate, 8)

public:
    CMsgFFYCalibrate() = default;
    explicit CMsgFFYCalibrate(int32_t behavior) : m_behavior(behavior) {}

    int32_t getBehavior() const { return m_behavior; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "Behavior", m_behavior);
    }

private:
    int32_t m_behavior = 0;
};

} // namespace FFYI
