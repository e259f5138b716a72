#include "scripts/CMDI/CCmdRepeat.h"

#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdRepeat::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "RepeatCount", m_repeatCount);
    SERI::declare(context, "AbortOnFailure", m_abortOnFailure);
    SERI::declare(context, "CommandRepeat", m_commandRepeat, ICmdFactory::getInstance());
}

void CCmdRepeat::getChildren(std::vector<ICmd*>& out)
{
    if (m_commandRepeat)
        out.push_back(m_commandRepeat.get());
}

void CCmdRepeat::doExecute()
{
    if (!m_commandRepeat)
    {
        notifySuccessful();
        return;
    }
    m_executionsLeft = m_repeatCount;
    start(*m_commandRepeat);
}

void CCmdRepeat::childSucceeded()
{
    if (m_repeatCount > 0 && --m_executionsLeft < 1)
    {
        notifySuccessful();
        return;
    }
    start(*m_commandRepeat);
}

void CCmdRepeat::childFailed()
{
    if (m_abortOnFailure || (m_repeatCount > 0 && --m_executionsLeft <= 0))
    {
        notifyFailed();
        return;
    }
    start(*m_commandRepeat);
}

} // namespace CMDI
