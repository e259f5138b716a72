/*
 * Finds and opens the digital output at preparation and writes the configured value on execution;
 * success is notified only after the point has accepted it.
 */
#include "io/IOPI/CCmdIOPDigitalOutputSetValue.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPDigitalOutputSetValue::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Value", m_value);
}

void CCmdIOPDigitalOutputSetValue::doPrepare()
{
    // A missing point is looked up again at the next preparation.
    if (m_point == nullptr)
        m_point = lookUpAndOpen<IDigitalOutput>(m_name);
}

void CCmdIOPDigitalOutputSetValue::doExecute()
{
    if (m_point == nullptr)
    {
        fail("Invalid DigitalOutput " + m_name, TCSI::eError);
        return;
    }
    if (!m_point->write(static_cast<uint32_t>(m_value)))
    {
        fail("Value could not be set on DigitalOutput " + m_name, TCSI::eError);
        return;
    }
    notifySuccessful();
}

} // namespace IOPI
