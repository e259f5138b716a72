/*
 * Reads a value and two limits from session variables, converts all three to the key's type and
 * publishes them as one parameter. Everything is checked before the send, so a failure leaves the
 * last published state untouched.
 */
#include "parameters/PARI/CCmdPARVariableToParameterChanged.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "serialisation/SERI/Declare.h"

namespace PARI
{

void CCmdPARVariableToParameterChanged::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ParamName", m_paramName);
    SERI::declare(context, "Variable", m_variable);
    SERI::declare(context, "VariableMin", m_variableMin);
    SERI::declare(context, "VariableMax", m_variableMax);
}

void CCmdPARVariableToParameterChanged::doExecute()
{
    double value = 0.0;
    double min = 0.0;
    double max = 0.0;
    // Reading stops at the first variable that fails; the trace names all three and does not tell
    // which one it was.
    if (!readVariable(m_variable, value) || !readVariable(m_variableMin, min) ||
        !readVariable(m_variableMax, max))
    {
        trace("Invalid VariableName: " + m_variable + " or MinVariableName: " + m_variableMin +
                  " or MaxVariableName: " + m_variableMax,
              TCSI::eError);
        notifyFailed();
        return;
    }
    const int16_t id = resolveKey(m_paramName);
    if (id < 0)
    {
        notifyFailed();
        return;
    }
    const int32_t type = CParameterKeyTable::getTypeById(id);
    // Checked before any conversion, because toKeyType returns null for a type that is not
    // numerical.
    if (!isNumericType(type))
    {
        trace("Param: " + m_paramName + " is not numerical!", TCSI::eError);
        notifyFailed();
        return;
    }
    // The limit variables must exist for a bool key too, since they were read above, but their
    // numbers are replaced. A value of 5 is published as true with the limits false and true.
    if (type == VT_BOOL)
    {
        min = 0.0;
        max = 1.0;
    }
    // The value is not clamped here: 12 with limits 0 and 10 is passed on as 12.
    send(CParameterPtr(
        new CParameter(id, toKeyType(type, value), toKeyType(type, min), toKeyType(type, max))));
    notifySuccessful();
}

} // namespace PARI
