// Moves the fabric feed to an absolute step position (the mapping origin is not added).
// Behavior 0 waits for the main-shaft window "FFY_Enable" and queues behind the moves already
// waiting; any other value drops them and moves at once. The pop command and the buttonhole
// calibration send it.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace FFYI
{

class CMsgFFYMoveToPositionSteps : public MSGI::TMessage<CMsgFFYMoveToPositionSteps>
{
    MSGI_MESSAGE(CMsgFFYMoveToPositionSteps, 8)

public:
    CMsgFFYMoveToPositionSteps() = default;
    CMsgFFYMoveToPositionSteps(int32_t positionSteps, int32_t behavior)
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

} // namespace FFYI
