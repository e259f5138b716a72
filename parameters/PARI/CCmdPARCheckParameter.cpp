#include "parameters/PARI/CCmdPARCheckParameter.h"

#include "serialisation/SERI/Declare.h"

namespace PARI
{

void CCmdPARCheckParameter::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "ParamName", m_paramName);
    declareVariant(context, "ParamValue", m_value);
}

bool CCmdPARCheckParameter::isSatisfiedBy(const CParameterPtr& parameter)
{
    if (parameter.isNull())
        return m_value.isNull();
    if (!m_value.isNull())
        return CVariant::isEqual(parameter->getValue(TEMP, true), m_value.get());
    return parameter->isUndefined(TEMP, true);
}

} // namespace PARI
