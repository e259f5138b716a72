// Moves the upper feed to an absolute step position; Behavior 0 waits for the component's
// main-shaft window, any other value moves at once. No component of the system receives it.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace UFYI
{

class CMsgUFYMoveToPositionSteps : public MSGI::TMessage<CMsgUFYMoveToPositionSteps>
{
    MSGI_MESSAGE(CMsgUFYMoveToPositionSteps, 8)

public:
    CMsgUFYMoveToPositionSteps() = default;
    CMsgUFYMoveToPositionSteps(int32_t positionSteps, int32_t behavior)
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

} // namespace UFYI
