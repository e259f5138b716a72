// Moves the thread tension stepper to a step position, not limited to the device range; the
// tension mode stays. Sent by the step script commands.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace TTAI
{

class CMsgTTAStepperMoveToPosition : public MSGI::TMessage<CMsgTTAStepperMoveToPosition>
{
    MSGI_MESSAGE(CMsgTTAStepperMoveToPosition, 8)

public:
    CMsgTTAStepperMoveToPosition() = default;
    explicit CMsgTTAStepperMoveToPosition(int32_t positionSteps) : m_positionSteps(positionSteps) {}

    int32_t getPositionSteps() const { return m_positionSteps; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionSteps", m_positionSteps);
    }

private:
    int32_t m_positionSteps = 0;
};

} // namespace TTAI
