/*
 * Arms the command's timeout and returns at once; success comes later from onTimeout. A refused
 * pause fails immediately and arms nothing.
 */
#include "scripts/CMDI/CCmdWait.h"

#include "serialisation/SERI/Declare.h"

#include <string>

namespace CMDI
{

void CCmdWait::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "TimeoutMs", m_timeoutMs);
}

void CCmdWait::doExecute()
{
    if (m_timeoutMs < 1)
    {
        trace("TimeoutMs " + std::to_string(m_timeoutMs) + " is below the least wait of 1 ms",
              TCSI::eError);
        notifyFailed();
        return;
    }
    startTimeout(m_timeoutMs);
}

} // namespace CMDI
