// Script command: moves the console stepper to PositionSteps (CMsgCNSStepperMoveToPosition) and
// waits, without a time limit, for a state report of that position. At the reported position it
// succeeds at once and sends nothing (the handler would not answer). Without a report, or while
// the last one has no position (the stepper is not calibrated), it fails with its text. Runs on
// the session's thread.
#pragma once

#include "actuators/CNSI/CMsgCNSStateChanged.h"
#include "actuators/CNSI/CMsgCNSStepperMoveToPosition.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

#include <cstdint>

namespace CNSI
{

class CCmdCNSStepperMoveToPosition : public CMDI::TCmdMoveAndWait<CMsgCNSStateChanged>
{
    CMDI_COMMAND(CCmdCNSStepperMoveToPosition)

public:
    CCmdCNSStepperMoveToPosition() = default;
    explicit CCmdCNSStepperMoveToPosition(int32_t positionSteps) : m_positionSteps(positionSteps) {}

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;
    void sendMove() override;

private:
    int32_t m_positionSteps = 0;
    CMsgCNSStepperMoveToPosition::CMsgCNSStepperMoveToPositionSender m_sender;
};

} // namespace CNSI
