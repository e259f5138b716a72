#include "parameters/PARI/CCmdPARCompareParameter.h"

#include "serialisation/SERI/Declare.h"

namespace PARI
{

void CCmdPARCompareParameter::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "ParamName", m_paramName);
    SERI::declare(context, "Comparison", m_comparison);
    SERI::declare(context, "TargetValue", m_targetValue);
}

bool CCmdPARCompareParameter::isSatisfiedBy(const CParameterPtr& parameter)
{
    if (!CParameter::hasValue(parameter, TEMP, true) || !isNumericType(parameter->getType()))
        return m_comparison == "!=";
    const float x = parameter->getValue(TEMP, true)->getFloat();
    if (m_comparison == "<")
        return x < m_targetValue;
    if (m_comparison == "<=")
        return x <= m_targetValue;
    if (m_comparison == "==")
        return x == m_targetValue;
    if (m_comparison == ">")
        return x > m_targetValue;
    if (m_comparison == ">=")
        return x >= m_targetValue;
    if (m_comparison == "!=")
        return x != m_targetValue;
    trace("Invalid Comparison: " + m_comparison, TCSI::eError);
    return false;
}

} // namespace PARI
