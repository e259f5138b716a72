#include "parameters/PARI/CCmdPARChangeParameterRequestToVariable.h"

#include "parameters/PARI/CParameterKeyTable.h"
#include "serialisation/SERI/Declare.h"

namespace PARI
{

void CCmdPARChangeParameterRequestToVariable::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ParamName", m_paramName);
    SERI::declare(context, "Variable", m_variable);
}

void CCmdPARChangeParameterRequestToVariable::doExecute()
{
    const int16_t id = resolveKey(m_paramName);
    if (id < 0)
    {
        notifyFailed();
        return;
    }
    if (!isNumericType(CParameterKeyTable::getTypeById(id)))
    {
        trace("Param: " + m_paramName + " is not numerical!", TCSI::eError);
        notifyFailed();
        return;
    }
    if (m_receiver == nullptr)
    {
        m_receiver = std::make_unique<CParamReceiver>(this);
        m_receiver->subscribe(id, true);
    }
    notifySuccessful();
}

void CCmdPARChangeParameterRequestToVariable::parameterReceived(const CParameterPtr& parameter)
{
    if (!CParameter::hasValue(parameter, TEMP, true))
        return;
    const CVariant* value = parameter->getValue(TEMP, true);
    if (isNumericType(value->getType()))
        writeVariable(m_variable, value->getDouble());
}

} // namespace PARI
