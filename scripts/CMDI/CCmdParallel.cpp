#include "scripts/CMDI/CCmdParallel.h"

#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace CMDI
{

void CCmdParallel::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Command1", m_command1, ICmdFactory::getInstance());
    SERI::declare(context, "Command2", m_command2, ICmdFactory::getInstance());
}

void CCmdParallel::getChildren(std::vector<ICmd*>& out)
{
    for (ICmd* child : {m_command1.get(), m_command2.get()})
    {
        if (child != nullptr)
            out.push_back(child);
    }
}

void CCmdParallel::doExecute()
{
    m_branchesRunning = 0;
    m_allSucceeded = true;
    if (m_command1)
    {
        m_branchesRunning = 1;
        start(*m_command1);
    }
    if (m_command2)
    {
        ++m_branchesRunning;
        start(*m_command2);
    }
    if (m_branchesRunning == 0)
        notifySuccessful();
}

void CCmdParallel::branchEnded()
{
    --m_branchesRunning;
    TCSI_ASSERT(m_branchesRunning >= 0);
    if (m_branchesRunning > 0)
        return;
    if (m_allSucceeded)
        notifySuccessful();
    else
        notifyFailed();
}

void CCmdParallel::childSucceeded()
{
    branchEnded();
}

void CCmdParallel::childFailed()
{
    m_allSucceeded = false;
    branchEnded();
}

} // namespace CMDI
