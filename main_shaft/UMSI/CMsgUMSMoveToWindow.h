// Moves the main shaft to the named window at Speed (rpm), with direction, rotations and soft
// stop as the position controller takes them. send returns the serial number the answers
// carry as Id.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CMsgUMSMoveToWindow : public MSGI::TMessage<CMsgUMSMoveToWindow>
{
    MSGI_MESSAGE(CMsgUMSMoveToWindow, 8)

public:
    CMsgUMSMoveToWindow() = default;
    CMsgUMSMoveToWindow(std::string windowName, bool softStop, int32_t direction,
                        uint32_t rotations, uint32_t speed)
        : m_windowName(std::move(windowName)), m_softStop(softStop), m_direction(direction),
          m_rotations(rotations), m_speed(speed)
    {
    }

    const std::string& getWindowName() const { return m_windowName; }
    bool getSoftStop() const { return m_softStop; }
    int32_t getDirection() const { return m_direction; }
    uint32_t getRotations() const { return m_rotations; }
    uint32_t getSpeed() const { return m_speed; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "WindowName", m_windowName);
        SERI::declare(context, "SoftStop", m_softStop);
        SERI::declare(context, "Direction", m_direction);
        SERI::declare(context, "Rotations", m_rotations);
        SERI::declare(context, "Speed", m_speed);
    }

private:
    std::string m_windowName;
    bool m_softStop = false;
    int32_t m_direction = 0;
    uint32_t m_rotations = 0;
    uint32_t m_speed = 0;
};

} // namespace UMSI
