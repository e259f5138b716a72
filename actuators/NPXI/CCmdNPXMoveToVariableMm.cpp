/*
 * Reads a session variable as millimetres, converts it with the last state report and moves to the
 * resulting steps. Since sendMove() sends getTarget(), the handler receives the very step count
 * this command waits for, without a second conversion.
 */
#include "actuators/NPXI/CCmdNPXMoveToVariableMm.h"

#include "scripts/CMDI/CCmdSession.h"
#include "serialisation/SERI/Declare.h"

#include <cmath>

namespace NPXI
{

void CCmdNPXMoveToVariableMm::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Variable", m_variable);
    SERI::declare(context, "Behavior", m_behavior);
}

void CCmdNPXMoveToVariableMm::doExecute()
{
    CMDI::CCmdSession::CVariableContext* variables = getSession()->getVariableContext(false);
    // The check below comes after narrowing to float: 1e39 is finite as a double but too large for
    // a float, so it fails the command.
    double value = 0.0;
    // A value no float holds would convert to no position: it counts as no value at all.
    if (variables == nullptr || !variables->getVariable(m_variable, value) ||
        !std::isfinite(static_cast<float>(value)))
    {
        trace("CCmdNPXMoveToVariableMm: Variable not found in Context", TCSI::eError);
        notifyFailed();
        return;
    }
    const PARI::CNullableValue<int32_t> target =
        CMsgNPXStateChanged::convertMmToSteps(static_cast<float>(value));
    if (target.isNull())
    {
        trace("NPX not yet initialized. Missing CMsgNPXStateChanged", TCSI::eError);
        notifyFailed();
        return;
    }
    moveTo(target.getValue());
}

void CCmdNPXMoveToVariableMm::sendMove()
{
    static_cast<void>(m_sender.send(getTarget(), m_behavior));
}

} // namespace NPXI
