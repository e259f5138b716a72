/*
 * Finds and opens the analog output at preparation and writes the configured value on execution,
 * failing when the point is missing or refuses it.
 */
#include "io/IOPI/CCmdIOPAnalogOutputSetValue.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPAnalogOutputSetValue::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Value", m_value);
}

void CCmdIOPAnalogOutputSetValue::doPrepare()
{
    if (m_point == nullptr)
        m_point = lookUpAndOpen<IAnalogOutput>(m_name);
}

void CCmdIOPAnalogOutputSetValue::doExecute()
{
    if (m_point == nullptr)
    {
        fail("Invalid AnalogOutput " + m_name, TCSI::eError);
        return;
    }
    // The cast wraps negative integers: -1 reaches write as 4294967295.
    if (!m_point->write(static_cast<uint32_t>(m_value)))
    {
        fail("Value could not be set on AnalogOutput " + m_name, TCSI::eError);
        return;
    }
    notifySuccessful();
}

} // namespace IOPI
