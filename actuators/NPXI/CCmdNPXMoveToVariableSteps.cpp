/*
 * Moves to the step count a session variable holds. The value is already in steps, so finding the
 * target takes no state report, unlike in the millimetre commands.
 */
#include "actuators/NPXI/CCmdNPXMoveToVariableSteps.h"

#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/CMDIVariableOrNumber.h"
#include "serialisation/SERI/Declare.h"

namespace NPXI
{

void CCmdNPXMoveToVariableSteps::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Variable", m_variable);
    SERI::declare(context, "Behavior", m_behavior);
}

void CCmdNPXMoveToVariableSteps::doExecute()
{
    CMDI::CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    double value = 0.0;
    // Gets its value from the last test below, which runs only when there are variables and the
    // named one was found.
    int32_t target = 0;
    // A value that no step count holds counts as no value at all.
    if (variables == nullptr || !variables->getVariable(m_variable, value) ||
        !CMDI::truncateToLong(value, target))
    {
        trace("CCmdNPXMoveToVariableSteps: Variable not found in Context", TCSI::eError);
        notifyFailed();
        return;
    }
    moveTo(target);
}

void CCmdNPXMoveToVariableSteps::sendMove()
{
    static_cast<void>(m_sender.send(getTarget(), m_behavior));
}

} // namespace NPXI
