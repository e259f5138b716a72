#include "main_shaft/UMSI/CCmdUMSCheckResult.h"

#include "main_shaft/UMSI/CUMSCmdContext.h"
#include "serialisation/SERI/Declare.h"

namespace UMSI
{

CCmdUMSCheckResult::~CCmdUMSCheckResult()
{
    if (m_context != nullptr)
        m_context->clearCallback(this);
}

void CCmdUMSCheckResult::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Result", m_result);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdUMSCheckResult::doExecute()
{
    m_context = &CUMSCmdContext::get(*getSession());
    if (m_context->hasResult() && m_context->getState() == m_result)
    {
        notifySuccessful();
        return;
    }
    if (m_timeoutMs == 0)
    {
        notifyFailed();
        return;
    }
    m_context->setCallback(this);
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUMSCheckResult::onResult(int32_t state, int32_t)
{
    if (isExecuting())
        finish(state == m_result);
}

void CCmdUMSCheckResult::onTimeout()
{
    if (isExecuting())
        finish(false);
}

void CCmdUMSCheckResult::doStop()
{
    if (m_context != nullptr)
        m_context->clearCallback(this);
}

void CCmdUMSCheckResult::finish(bool successful)
{
    m_context->clearCallback(this);
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace UMSI
