#include "scripts/CMDI/CArchiveScriptRunner.h"

#include "platform/oxf/OMFinalState.h"
#include "platform/oxf/OMLeafState.h"
#include "scripts/CMDI/CMDIEvents.h"
#include "scripts/CMDI/CScriptBudget.h"
#include "serialisation/EXMI/CTAV_DataError.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <utility>

namespace CMDI
{

void CArchiveScriptRunner::start(const std::string& archiveName, std::vector<std::string> members)
{
    if (members.empty())
        return;
    // Later executers are made from its steps: they go on the thread of the one who started.
    (new CArchiveScriptRunner(CCmdExecuter::getThreadOfCaller(), archiveName, std::move(members)))
        ->postNext();
}

CArchiveScriptRunner::CArchiveScriptRunner(OMThread* thread, const std::string& archiveName,
                                           std::vector<std::string> members)
    : OMReactive(thread), m_archiveName(archiveName), m_members(std::move(members)),
      m_reports(archiveName)
{
    OMLeafState& idle = root().leaf("idle");
    OMLeafState& running = root().leaf("running");
    OMLeafState& waitingForReports = root().leaf("waitingForReports");
    OMFinalState& done = root().finalState();
    m_running = &running;
    m_waitingForReports = &waitingForReports;
    m_done = &done;

    idle.on<evCMDIRunnerNext>([this] { loadNext(); });
    running.on<evCMDIRunnerScriptEnded>(idle, [this] { postNext(); });
    waitingForReports.on<evCMDIRunnerNext>(idle, [this] { postNext(); });
    done.onEntry([this] { m_reports.flush(); });

    const bool started = startBehavior();
    TCSI_ASSERT_TEXT(started, "archive script runner not started");
}

void CArchiveScriptRunner::postNext()
{
    // The runner has at most this one event of its own queued; only a thread that stops (the
    // machine ends) refuses it, and then no member is started any more anyway.
    (void)send(new evCMDIRunnerNext());
}

void CArchiveScriptRunner::scriptEnded()
{
    (void)send(new evCMDIRunnerScriptEnded());
}

void CArchiveScriptRunner::loadNext()
{
    if (m_next >= m_members.size() || CScriptBudget::loadsStopped())
    {
        transitionTo(*m_done);
        return;
    }
    const std::string path = m_archiveName + "|" + m_members[m_next++];
    auto* executer = new CCmdExecuter(OMReactive::getThread());
    const uint32_t reportsBefore = m_reports.getRaisedCount() + m_reports.getHeldBackCount();
    const uint32_t raisedBefore = m_reports.getRaisedCount();
    bool loaded = false;
    {
        EXMI::CReportCoalescer::CScope scope(m_reports);
        loaded = executer->load(path.c_str());
        // A load the machine's end stopped is no fault of the member.
        if (!loaded && !CScriptBudget::loadsStopped() &&
            m_reports.getRaisedCount() + m_reports.getHeldBackCount() == reportsBefore)
            EXMI::raiseException(new EXMI::CTAV_DataError((path + " cannot be loaded").c_str(),
                                                          EXMI::eSeverityError));
    }
    if (loaded)
    {
        // Ends in scriptFailed or scriptSuccessful, which lead to the next member.
        executer->execute(this, true);
        transitionTo(*m_running);
        return;
    }
    // Never started and outside its own step: it goes at once, with no event queued.
    delete executer;
    ++m_failed;
    EXMI::IExmMGR* manager = EXMI::IExmMGR::findInstance();
    if (m_reports.getRaisedCount() == raisedBefore || manager == nullptr)
    {
        postNext();
        return;
    }
    transitionTo(*m_waitingForReports);
    manager->notifyWhenHandedOn(this, new evCMDIRunnerNext());
}

} // namespace CMDI
