// Moves the needle position to a step position. Behavior 0 waits for the main-shaft window of
// the current fabric thickness and queues behind the moves already waiting; any other value
// drops them and moves at once.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace NPXI
{

class CMsgNPXMoveToPositionSteps : public MSGI::TMessage<CMsgNPXMoveToPositionSteps>
{
    MSGI_MESSAGE(CMsgNPXMoveToPositionSteps, 8)

public:
    CMsgNPXMoveToPositionSteps() = default;
    CMsgNPXMoveToPositionSteps(int32_t positionSteps, int32_t behavior)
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

} // namespace NPXI
