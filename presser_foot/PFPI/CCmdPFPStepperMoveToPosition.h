// Script command: moves the presser foot stepper to PositionSteps and waits until a state
// message shows the stepper there; succeeds at once, sending nothing, when the last state
// message already does.
#pragma once

#include "presser_foot/PFPI/CMsgPFPStepperMoveToPosition.h"
#include "presser_foot/PFPI/CMsgPFPStepperStateChanged.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

#include <cstdint>

namespace PFPI
{

class CCmdPFPStepperMoveToPosition
    : public CMDI::TCmdMoveAndWait<CMsgPFPStepperStateChanged>,
      public CMsgPFPStepperMoveToPosition::CMsgPFPStepperMoveToPositionSender
{
    CMDI_COMMAND(CCmdPFPStepperMoveToPosition)

public:
    CCmdPFPStepperMoveToPosition() = default;
    explicit CCmdPFPStepperMoveToPosition(int32_t positionSteps) : m_positionSteps(positionSteps) {}

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override { moveTo(m_positionSteps); }
    void sendMove() override;

private:
    int32_t m_positionSteps = 0;
};

} // namespace PFPI
