/*
 * Follows the session's window context until a matching edge or the time-out ends the command.
 */
#include "main_shaft/UMSI/CCmdUMSContextWindowReached.h"

#include "serialisation/SERI/Declare.h"

namespace UMSI
{

void CCmdUMSContextWindowReached::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "InWindow", m_inWindow);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdUMSContextWindowReached::doExecute()
{
    context();
    follow();
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUMSContextWindowReached::onWindow(bool inWindow)
{
    // An edge the other way is ignored, even with TimeoutMs 0, and the command keeps waiting.
    if (isExecuting() && inWindow == m_inWindow)
        finish(true);
}

} // namespace UMSI
