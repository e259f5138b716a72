// Script command: moves the thread tension stepper to PositionSteps (CMsgTTAStepperMoveToPosition)
// and waits, without a time limit, for a state report of that position. The handler answers
// every move with a report, one to where the stepper stands too, so the move is always sent.
// Fails without a trace when the handler has not reported yet. Runs on the session's thread.
#pragma once

#include "actuators/TTAI/CMsgTTAStepperMoveToPosition.h"
#include "actuators/TTAI/CMsgTTAStepperStateChanged.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

#include <cstdint>

namespace TTAI
{

class CCmdTTAStepperMoveToPosition : public CMDI::TCmdMoveAndWait<CMsgTTAStepperStateChanged>
{
    CMDI_COMMAND(CCmdTTAStepperMoveToPosition)

public:
    CCmdTTAStepperMoveToPosition() = default;
    explicit CCmdTTAStepperMoveToPosition(int32_t positionSteps) : m_positionSteps(positionSteps) {}

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;
    void sendMove() override;

private:
    int32_t m_positionSteps = 0;
    CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender m_sender;
};

} // namespace TTAI
