/*
 * Resolves the text to whole steps and passes them to sendAndWait of the base class; sendMove then
 * sends the number kept there, so the text is not read again.
 */
#include "actuators/TTAI/CCmdTTAStepperMoveToVariable.h"

#include "scripts/CMDI/CMDIVariableOrNumber.h"
#include "serialisation/SERI/Declare.h"

namespace TTAI
{

void CCmdTTAStepperMoveToVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PositionSteps", m_positionSteps);
}

void CCmdTTAStepperMoveToVariable::doExecute()
{
    // Resolved at execution, so the variable's value at that moment counts.
    double value = 0.0;
    int32_t target = 0;
    if (!CMDI::readVariableOrNumber(getSession(), m_positionSteps, value) ||
        !CMDI::truncateToLong(value, target))
    {
        trace("Position-Variable: " + m_positionSteps + " not defined!", TCSI::eError);
        notifyFailed();
        return;
    }
    sendAndWait(target);
}

void CCmdTTAStepperMoveToVariable::sendMove()
{
    static_cast<void>(m_sender.send(getTarget()));
}

} // namespace TTAI
