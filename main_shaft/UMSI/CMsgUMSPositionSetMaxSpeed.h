// A speed limit in rpm while the shaft passes the named window; UseBrake tells whether the
// drive may brake for it. Sent as (speed, window) with UseBrake true, or with UseBrake given.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CMsgUMSPositionSetMaxSpeed : public MSGI::TMessage<CMsgUMSPositionSetMaxSpeed>
{
    MSGI_MESSAGE(CMsgUMSPositionSetMaxSpeed, 32)

public:
    CMsgUMSPositionSetMaxSpeed() = default;
    CMsgUMSPositionSetMaxSpeed(uint32_t speedRpm, std::string windowName, bool useBrake = true)
        : m_windowName(std::move(windowName)), m_speedRpm(speedRpm), m_useBrake(useBrake)
    {
    }

    const std::string& getWindowName() const { return m_windowName; }
    uint32_t getSpeedRpm() const { return m_speedRpm; }
    bool getUseBrake() const { return m_useBrake; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "WindowName", m_windowName);
        SERI::declare(context, "SpeedRpm", m_speedRpm);
        SERI::declareOptional(context, "UseBrake", m_useBrake, true);
    }

private:
    std::string m_windowName;
    uint32_t m_speedRpm = 0;
    bool m_useBrake = true;
};

} // namespace UMSI
