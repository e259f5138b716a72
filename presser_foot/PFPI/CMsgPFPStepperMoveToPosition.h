// Moves the presser foot stepper to a step position; sent by CCmdPFPStepperMoveToPosition,
// taken by the pressure statechart.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace PFPI
{

class CMsgPFPStepperMoveToPosition : public MSGI::TMessage<CMsgPFPStepperMoveToPosition>
{
    MSGI_MESSAGE(CMsgPFPStepperMoveToPosition, 8)

public:
    CMsgPFPStepperMoveToPosition() = default;
    explicit CMsgPFPStepperMoveToPosition(int32_t positionSteps) : m_positionSteps(positionSteps) {}

    int32_t getPositionSteps() const { return m_positionSteps; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionSteps", m_positionSteps);
    }

private:
    int32_t m_positionSteps = 0;
};

} // namespace PFPI
