/*
 * Turns one layer of a published parameter into a double and writes it to a session variable, once
 * or on every later notification. Both paths go through valueOf, which reads m_layer, so the layer
 * has to be stored before the first read and before the receiver subscribes.
 */
#include "parameters/PARI/CCmdPARParameterToVariable.h"

#include "serialisation/SERI/Declare.h"

namespace PARI
{

void CCmdPARParameterToVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ParamName", m_paramName);
    SERI::declare(context, "Variable", m_variable);
    // A script may leave it out: the value is then copied once.
    SERI::declareOptional(context, "UpdatePermanently", m_updatePermanently, false);
}

bool CCmdPARParameterToVariable::valueOf(const CParameterPtr& parameter, double& value) const
{
    // The order matters: the cache returns an empty pointer for a key that was never published, so
    // hasValue has to rule that out before getType is called.
    if (!CParameter::hasValue(parameter, m_layer, true) || !isNumericType(parameter->getType()))
        return false;
    const CVariant* held = parameter->getValue(m_layer, true);
    if (!isNumericType(held->getType()))
        return false;
    value = held->getDouble();
    return true;
}

void CCmdPARParameterToVariable::doExecute()
{
    int16_t id = -1;
    int layer = TEMP;
    if (!CParameter::parseParameterReference(m_paramName, id, layer))
    {
        trace("Invalid ParamName: " + m_paramName, TCSI::eError);
        notifyFailed();
        return;
    }
    m_layer = layer;
    double value = 0.0;
    if (!valueOf(CMsgPARParameterChanged::getLastParameter(id), value))
    {
        trace("Parameter: " + m_paramName + " is NULL or not numerical!", TCSI::eInfo);
        notifyFailed();
        return;
    }
    writeVariable(m_variable, value);
    // Reached only when the first copy worked, so a key without a numerical value gets no
    // subscription. An existing receiver is kept, so executing again does not subscribe twice.
    if (m_updatePermanently && m_receiver == nullptr)
    {
        m_receiver = std::make_unique<CParamReceiver>(this);
        m_receiver->subscribe(id, true);
    }
    notifySuccessful();
}

void CCmdPARParameterToVariable::parameterReceived(const CParameterPtr& parameter)
{
    // A notification without a numerical value leaves the variable at its last copied number.
    double value = 0.0;
    if (valueOf(parameter, value))
        writeVariable(m_variable, value);
}

} // namespace PARI
