/*
 * Compares the input with the wanted value at once and, on a mismatch, keeps a chain of single
 * timeouts going: poll arms one, onTimeout checks again and either ends the command or calls poll.
 */
#include "io/IOPI/CCmdIOPDigitalInputCheckValue.h"

#include "serialisation/SERI/Declare.h"

namespace IOPI
{

void CCmdIOPDigitalInputCheckValue::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
    SERI::declare(context, "Name", m_name);
    SERI::declare(context, "Value", m_value);
    SERI::declare(context, "PollingTimeMs", m_pollingTimeMs);
}

void CCmdIOPDigitalInputCheckValue::doPrepare()
{
    if (m_point == nullptr)
        m_point = lookUpAndOpen<IDigitalInput>(m_name);
}

void CCmdIOPDigitalInputCheckValue::doExecute()
{
    if (m_point == nullptr)
    {
        fail("Invalid DigitalInput " + m_name, TCSI::eError);
        return;
    }
    if (check())
    {
        notifySuccessful();
        return;
    }
    if (m_timeoutMs == 0)
    {
        notifyFailed();
        return;
    }
    // Each execution gets the whole TimeoutMs again.
    m_elapsedMs = 0;
    poll();
}

bool CCmdIOPDigitalInputCheckValue::check()
{
    int value = 0;
    // A failed read counts as a mismatch, so polling goes on through it.
    return m_point != nullptr && m_point->read(value) && value == m_value;
}

void CCmdIOPDigitalInputCheckValue::poll()
{
    if (m_pollingTimeMs <= 0)
    {
        fail("PollingTimeMs " + std::to_string(m_pollingTimeMs) + " must be above 0", TCSI::eError);
        return;
    }
    startTimeout(m_pollingTimeMs);
}

void CCmdIOPDigitalInputCheckValue::onTimeout()
{
    if (check())
    {
        notifySuccessful();
        return;
    }
    if (m_timeoutMs > 0)
    {
        // Counts periods, not clock time: with TimeoutMs 250 and PollingTimeMs 100 the checks come
        // at 100, 200 and 300, and the last one fails the command.
        m_elapsedMs += m_pollingTimeMs;
        if (m_elapsedMs >= m_timeoutMs)
        {
            notifyFailed();
            return;
        }
    }
    poll();
}

} // namespace IOPI
