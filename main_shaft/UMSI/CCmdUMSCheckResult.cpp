/*
 * Compares the move channel's stored result first and follows the channel for a later one only
 * when that does not match.
 */
#include "main_shaft/UMSI/CCmdUMSCheckResult.h"

#include "serialisation/SERI/Declare.h"

namespace UMSI
{

void CCmdUMSCheckResult::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Result", m_result);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdUMSCheckResult::doExecute()
{
    auto& channel = context();
    // hasResult() comes first because the state means nothing before a result exists.
    if (channel.hasResult() && channel.getState() == m_result)
    {
        notifySuccessful();
        return;
    }
    if (m_timeoutMs == 0)
    {
        notifyFailed();
        return;
    }
    follow();
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUMSCheckResult::onResult(int32_t state, int32_t)
{
    // The first result heard decides either way.
    if (isExecuting())
        finish(state == m_result);
}

} // namespace UMSI
