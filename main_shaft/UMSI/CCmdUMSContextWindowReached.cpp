#include "main_shaft/UMSI/CCmdUMSContextWindowReached.h"

#include "main_shaft/UMSI/CUMSCmdWindowContext.h"
#include "serialisation/SERI/Declare.h"

namespace UMSI
{

CCmdUMSContextWindowReached::~CCmdUMSContextWindowReached()
{
    if (m_context != nullptr)
        m_context->clearCallback(this);
}

void CCmdUMSContextWindowReached::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "InWindow", m_inWindow);
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdUMSContextWindowReached::doExecute()
{
    m_context = &CUMSCmdWindowContext::get(*getSession());
    m_context->setCallback(this);
    if (m_timeoutMs > 0)
        startTimeout(m_timeoutMs);
}

void CCmdUMSContextWindowReached::onWindow(bool inWindow)
{
    if (isExecuting() && inWindow == m_inWindow)
        finish(true);
}

void CCmdUMSContextWindowReached::onTimeout()
{
    if (isExecuting())
        finish(false);
}

void CCmdUMSContextWindowReached::doStop()
{
    if (m_context != nullptr)
        m_context->clearCallback(this);
}

void CCmdUMSContextWindowReached::finish(bool successful)
{
    m_context->clearCallback(this);
    if (successful)
        notifySuccessful();
    else
        notifyFailed();
}

} // namespace UMSI
