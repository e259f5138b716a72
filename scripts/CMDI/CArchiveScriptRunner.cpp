#include "scripts/CMDI/CArchiveScriptRunner.h"

#include "scripts/CMDI/CScriptBudget.h"

#include <utility>

namespace CMDI
{

void CArchiveScriptRunner::start(const std::string& archiveName, std::vector<std::string> members)
{
    if (members.empty())
        return;
    // Later executers are made from callbacks: they go on the thread of the one who started.
    (new CArchiveScriptRunner(CCmdExecuter::getThreadOfCaller(), archiveName, std::move(members)))
        ->runNext();
}

CArchiveScriptRunner::CArchiveScriptRunner(OMThread* thread, const std::string& archiveName,
                                           std::vector<std::string> members)
    : m_thread(thread), m_archiveName(archiveName), m_members(std::move(members))
{
}

void CArchiveScriptRunner::runNext()
{
    while (m_next < m_members.size() && !CScriptBudget::loadsStopped())
    {
        const std::string path = m_archiveName + "|" + m_members[m_next++];
        auto* executer = new CCmdExecuter(m_thread);
        if (executer->load(path.c_str()))
        {
            // Ends in scriptFailed or scriptSuccessful, which start the next.
            executer->execute(this, true);
            return;
        }
        // Never started and outside its own step: it goes at once, with no event queued.
        delete executer;
    }
    delete this;
}

} // namespace CMDI
