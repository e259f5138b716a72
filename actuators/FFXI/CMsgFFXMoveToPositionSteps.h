// Moves the fabric feed X to an absolute step position; Behavior 0 waits for the component's
// main-shaft window, any other value moves at once. No component of the system receives it.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace FFXI
{

class CMsgFFXMoveToPositionSteps : public MSGI::TMessage<CMsgFFXMoveToPositionSteps>
{
    MSGI_MESSAGE(CMsgFFXMoveToPositionSteps, 8)

public:
    CMsgFFXMoveToPositionSteps() = default;
    CMsgFFXMoveToPositionSteps(int32_t positionSteps, int32_t behavior)
        : m_positionSteps(positionSteps), m_behavior(behavior)
    {
    }

    int32_t getPositionSteps() const { return m_positionSteps; }
    int32_t getBehavior() const { return m_behavior; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionSteps", m_positionSteps);
        SERI::declare(context, "Behavior", m_behavior);
    }

private:
    int32_t m_positionSteps = 0;
    int32_t m_behavior = 0;
};

} // namespace FFXI
