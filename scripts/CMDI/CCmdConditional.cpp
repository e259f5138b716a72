/*
 * Runs a check and then the branch its outcome selects. m_current tells childSucceeded and
 * childFailed whether the end they handle came from the check or from a branch.
 */
#include "scripts/CMDI/CCmdConditional.h"

#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdConditional::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "CommandCheck", m_commandCheck, ICmdFactory::getInstance());
    SERI::declare(context, "CommandSuccessful", m_commandSuccessful, ICmdFactory::getInstance());
    SERI::declare(context, "CommandFailed", m_commandFailed, ICmdFactory::getInstance());
}

void CCmdConditional::getChildren(std::vector<ICmd*>& out)
{
    // Each of the three commands is optional, and getChildren must not hand out null, since the
    // container calls every entry.
    for (ICmd* child : {m_commandCheck.get(), m_commandSuccessful.get(), m_commandFailed.get()})
    {
        if (child != nullptr)
            out.push_back(child);
    }
}

void CCmdConditional::doExecute()
{
    if (!m_commandCheck)
    {
        notifySuccessful();
        return;
    }
    m_current = m_commandCheck.get();
    start(*m_current);
}

void CCmdConditional::childSucceeded()
{
    // Otherwise either a branch has succeeded or the check passed with no branch to run; both
    // count as success.
    if (m_current == m_commandCheck.get() && m_commandSuccessful)
    {
        m_current = m_commandSuccessful.get();
        start(*m_current);
        return;
    }
    notifySuccessful();
}

void CCmdConditional::childFailed()
{
    // A branch's failure becomes the conditional's own, while a failed check merely selects the
    // other branch.
    if (m_current != m_commandCheck.get())
    {
        notifyFailed();
        return;
    }
    if (!m_commandFailed)
    {
        notifySuccessful();
        return;
    }
    m_current = m_commandFailed.get();
    start(*m_current);
}

} // namespace CMDI
