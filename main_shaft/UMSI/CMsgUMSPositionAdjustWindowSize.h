// New start and stop positions of a window. Defined for the interface; nothing sends or
// receives it.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>
#include <string>

namespace UMSI
{

class CMsgUMSPositionAdjustWindowSize : public MSGI::TMessage<CMsgUMSPositionAdjustWindowSize>
{
    MSGI_MESSAGE(CMsgUMSPositionAdjustWindowSize, 8)

public:
    CMsgUMSPositionAdjustWindowSize() = default;
    // The name is taken by value and moved in, so the message owns its text. Neither order nor
    // range of the positions is checked: start 350 with stop 10 is kept as given.
    CMsgUMSPositionAdjustWindowSize(std::string windowName, int32_t start, int32_t stop)
        : m_windowName(std::move(windowName)), m_start(start), m_stop(stop)
    {
    }

    const std::string& getWindowName() const { return m_windowName; }
    int32_t getStart() const { return m_start; }
    int32_t getStop() const { return m_stop; }

    // These three values are the whole serialised form; a member left out here would be lost when
    // a message is written and read back.
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "WindowName", m_windowName);
        SERI::declare(context, "Start", m_start);
        SERI::declare(context, "Stop", m_stop);
    }

private:
    std::string m_windowName;
    int32_t m_start = 0;
    int32_t m_stop = 0;
};

} // namespace UMSI
