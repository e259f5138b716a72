#include "parameters/PARI/CCmdPARChangeParameter.h"

#include "serialisation/SERI/Declare.h"

namespace PARI
{

void CCmdPARChangeParameter::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ParamName", m_paramName);
    declareVariant(context, "ParamValue", m_value);
}

void CCmdPARChangeParameter::doExecute()
{
    if (!isResolved() || !fitsKey(m_id, m_value, "ParamValue"))
    {
        notifyFailed();
        return;
    }
    if (send(CParameterPtr(new CParameter(m_id, copyOf(m_value)))))
        notifySuccessful();
    else
    {
        trace("No Receiver for ParamName: " + m_paramName, TCSI::eError);
        notifyFailed();
    }
}

} // namespace PARI
