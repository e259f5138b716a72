// Script command: moves the thread tension stepper to the steps that PositionSteps gives (the
// session variable of that name, else the number the text begins with, cut toward zero: "250.9"
// gives 250, "12abc" 12) and waits, without a time limit, for a state report of that position;
// reports of other positions (an approach from below, a move queued earlier) do not end it. A
// text that gives no number, or a number that is not finite or leaves 32 bits, fails the
// command with "Position-Variable: <text> not defined!". Runs on the session's thread.
#pragma once

#include "actuators/TTAI/CMsgTTAStepperMoveToPosition.h"
#include "actuators/TTAI/CMsgTTAStepperStateChanged.h"
#include "scripts/CMDI/ICmdFactory.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"

#include <string>

namespace TTAI
{

class CCmdTTAStepperMoveToVariable : public CMDI::TCmdMoveAndWait<CMsgTTAStepperStateChanged>
{
    CMDI_COMMAND(CCmdTTAStepperMoveToVariable)

public:
    CCmdTTAStepperMoveToVariable() = default;
    explicit CCmdTTAStepperMoveToVariable(const std::string& positionSteps)
        : m_positionSteps(positionSteps)
    {
    }

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;
    void sendMove() override;

private:
    std::string m_positionSteps;
    CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionSender m_sender;
};

} // namespace TTAI
