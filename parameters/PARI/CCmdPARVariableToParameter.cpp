/*
 * Reads a session variable, converts it to the key's type and sends it as a change request. Each
 * step can fail the command, and the request goes out only after all of them have passed.
 */
#include "parameters/PARI/CCmdPARVariableToParameter.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "serialisation/SERI/Declare.h"

namespace PARI
{

void CCmdPARVariableToParameter::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ParamName", m_paramName);
    SERI::declare(context, "Variable", m_variable);
}

void CCmdPARVariableToParameter::doExecute()
{
    double value = 0.0;
    if (!readVariable(m_variable, value))
    {
        trace("Invalid VariableName: " + m_variable, TCSI::eError);
        notifyFailed();
        return;
    }
    const int16_t id = resolveKey(m_paramName);
    if (id < 0)
    {
        notifyFailed();
        return;
    }
    // A null result means the key's type is not numerical. For a long key, -2.7 becomes -2.
    CVariant* converted = toKeyType(CParameterKeyTable::getTypeById(id), value);
    if (converted == nullptr)
    {
        trace("Param: " + m_paramName + " is not numerical!", TCSI::eError);
        notifyFailed();
        return;
    }
    // The new parameter takes over the converted variant, so nothing is freed here. Unlike a
    // notification, a request that nobody took is a failure.
    if (send(CParameterPtr(new CParameter(id, converted))))
        notifySuccessful();
    else
    {
        trace("No Receiver for ParamName: " + m_paramName, TCSI::eError);
        notifyFailed();
    }
}

} // namespace PARI
