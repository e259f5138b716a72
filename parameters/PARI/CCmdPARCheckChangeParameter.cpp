#include "parameters/PARI/CCmdPARCheckChangeParameter.h"

#include "serialisation/SERI/Declare.h"

namespace PARI
{

void CCmdPARCheckChangeParameter::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "ParamName", m_paramName);
    declareVariant(context, "ParamValue", m_value);
}

void CCmdPARCheckChangeParameter::doExecute()
{
    if (!isResolved())
        notifyFailed();
    else
        startWaiting();
}

bool CCmdPARCheckChangeParameter::isSatisfiedBy(const CParameterPtr& parameter)
{
    return !parameter.isNull() && CVariant::isEqual(parameter->getValue(TEMP, true), m_value.get());
}

} // namespace PARI
