/*
 * Stores the last reported needle position in a session variable, converting its steps to
 * millimetres first.
 */
#include "actuators/NPXI/CCmdNPXPositionMmToVariable.h"

#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "scripts/CMDI/CCmdSession.h"
#include "scripts/CMDI/TCmdMoveAndWait.h"
#include "serialisation/SERI/Declare.h"

namespace NPXI
{

void CCmdNPXPositionMmToVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Variable", m_variable);
}

void CCmdNPXPositionMmToVariable::doExecute()
{
    int32_t steps = 0;
    if (!m_variable.empty() && CMDI::TCmdMoveAndWait<CMsgNPXStateChanged>::lastPosition(steps))
    {
        const PARI::CNullableValue<float> mm = CMsgNPXStateChanged::convertStepsToMm(steps);
        if (!mm.isNull())
        {
            // The true makes the variables if the session has none. It is asked for only once the
            // value is known, so a failing command creates nothing.
            getSession()->getVariableContext(true)->setVariable(m_variable, mm.getValue());
            notifySuccessful();
            return;
        }
    }
    // Reached for an empty variable name, too, and for a report that maps nothing.
    trace("NPX not yet initialized. Missing CMsgNPXStateChanged", TCSI::eError);
    notifyFailed();
}

} // namespace NPXI
