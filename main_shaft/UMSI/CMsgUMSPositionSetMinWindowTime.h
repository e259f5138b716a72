// The shaft shall spend at least MinTimeUs microseconds in the named window; UseBrake as for
// the speed limit. Sent as (time, window) with UseBrake true, or with UseBrake given.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CMsgUMSPositionSetMinWindowTime : public MSGI::TMessage<CMsgUMSPositionSetMinWindowTime>
{
    MSGI_MESSAGE(CMsgUMSPositionSetMinWindowTime, 64)

public:
    CMsgUMSPositionSetMinWindowTime() = default;
    CMsgUMSPositionSetMinWindowTime(uint32_t minTimeUs, std::string windowName,
                                    bool useBrake = true)
        : m_windowName(std::move(windowName)), m_minTimeUs(minTimeUs), m_useBrake(useBrake)
    {
    }

    const std::string& getWindowName() const { return m_windowName; }
    uint32_t getMinTimeUs() const { return m_minTimeUs; }
    bool getUseBrake() const { return m_useBrake; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "WindowName", m_windowName);
        SERI::declare(context, "MinTimeUs", m_minTimeUs);
        SERI::declareOptional(context, "UseBrake", m_useBrake, true);
    }

private:
    std::string m_windowName;
    uint32_t m_minTimeUs = 0;
    bool m_useBrake = true;
};

} // namespace UMSI
