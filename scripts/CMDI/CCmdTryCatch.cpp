/*
 * Runs at most two children one after the other. m_current records which of them was started last,
 * so that childFailed can tell a failed try, which leads to the catch command, from a failed
 * catch, which ends the whole command.
 */
#include "scripts/CMDI/CCmdTryCatch.h"

#include "serialisation/SERI/Declare.h"

namespace CMDI
{

void CCmdTryCatch::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "CommandTry", m_commandTry, ICmdFactory::getInstance());
    SERI::declare(context, "CommandCatch", m_commandCatch, ICmdFactory::getInstance());
}

void CCmdTryCatch::getChildren(std::vector<ICmd*>& out)
{
    for (ICmd* child : {m_commandTry.get(), m_commandCatch.get()})
    {
        if (child != nullptr)
            out.push_back(child);
    }
}

void CCmdTryCatch::doExecute()
{
    // With nothing to try there is nothing to catch: the catch command is not started.
    if (!m_commandTry)
    {
        notifySuccessful();
        return;
    }
    m_current = m_commandTry.get();
    start(*m_current);
}

void CCmdTryCatch::childSucceeded()
{
    notifySuccessful();
}

void CCmdTryCatch::childFailed()
{
    if (m_current != m_commandTry.get())
    {
        notifyFailed();
        return;
    }
    if (!m_commandCatch)
    {
        notifySuccessful();
        return;
    }
    m_current = m_commandCatch.get();
    start(*m_current);
}

} // namespace CMDI
