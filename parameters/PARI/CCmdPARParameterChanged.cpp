/*
 * Publishes a value with its limits only after the key and the three variants have passed their
 * checks, so a failed command sends nothing and leaves the last published state as it was.
 */
#include "parameters/PARI/CCmdPARParameterChanged.h"

#include "serialisation/SERI/Declare.h"

namespace PARI
{

void CCmdPARParameterChanged::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "ParamName", m_paramName);
    declareVariant(context, "ParamValue", m_value);
    declareVariant(context, "ParamMinValue", m_min);
    declareVariant(context, "ParamMaxValue", m_max);
}

void CCmdPARParameterChanged::doExecute()
{
    if (!isResolved() || !fitsKey(m_id, m_value, "ParamValue") ||
        !fitsKey(m_id, m_min, "ParamMinValue", true) ||
        !fitsKey(m_id, m_max, "ParamMaxValue", true))
    {
        notifyFailed();
        return;
    }
    // The sender's send returns nothing, so success here means published, not received.
    send(CParameterPtr(new CParameter(m_id, copyOf(m_value), copyOf(m_min), copyOf(m_max))));
    notifySuccessful();
}

} // namespace PARI
