// Script command: moves the console stepper to the steps that PositionSteps gives (the session
// variable of that name, else the number the text begins with, cut toward zero: "12.9" gives 12,
// "-0.5" gives 0) and succeeds as soon as the move is sent, also before any state report. A text
// that gives no number, or a number that is not finite or leaves 32 bits, fails the command with
// "Position-Variable: <text> not defined!". Runs on the session's thread.
#pragma once

#include "actuators/CNSI/CMsgCNSStepperMoveToPosition.h"
#include "scripts/CMDI/ICmd.h"
#include "scripts/CMDI/ICmdFactory.h"

#include <string>

namespace CNSI
{

class CCmdCNSStepperMoveToVariable : public CMDI::ICmd
{
    CMDI_COMMAND(CCmdCNSStepperMoveToVariable)

public:
    CCmdCNSStepperMoveToVariable() = default;
    explicit CCmdCNSStepperMoveToVariable(const std::string& positionSteps)
        : m_positionSteps(positionSteps)
    {
    }

    void serializeAttributes(SERI::ISerContext& context) override;

protected:
    void doExecute() override;

private:
    std::string m_positionSteps;
    CMsgCNSStepperMoveToPosition::CMsgCNSStepperMoveToPositionSender m_sender;
};

} // namespace CNSI
