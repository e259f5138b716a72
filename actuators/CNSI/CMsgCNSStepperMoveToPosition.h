// Moves the console stepper to a step position, not limited to its range; queued behind the
// running move. Sent by the console stepper's script commands.
#pragma once

#include "runtime/MSGI/TMessage.h"

#include <cstdint>

namespace CNSI
{

class CMsgCNSStepperMoveToPosition : public MSGI::TMessage<CMsgCNSStepperMoveToPosition>
{
    MSGI_MESSAGE(CMsgCNSStepperMoveToPosition, 8)

public:
    CMsgCNSStepperMoveToPosition() = default;
    explicit CMsgCNSStepperMoveToPosition(int32_t positionSteps) : m_positionSteps(positionSteps) {}

    int32_t getPositionSteps() const { return m_positionSteps; }

    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "PositionSteps", m_positionSteps);
    }

private:
    int32_t m_positionSteps = 0;
};

} // namespace CNSI
