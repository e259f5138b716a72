// Runs the start scripts of a script archive one after another: each in an executer of its
// own, the next one made when the one before has ended, so an archive of any number of
// members holds one script and a handful of events at a time instead of flooding the thread's
// queue and the command pools.
//
// The runner is a statechart on the statechart thread of the thread that starts it; every
// member is loaded in a step of its own, so the thread goes on serving its other events
// between members. A member that cannot be loaded is reported, through one coalescer for the
// archive: the first reports go to the exception manager one by one, and the runner waits
// until the manager has handed each on before it loads the next member; the rest are counted
// and said in one report at the end ("startupscripts.zip: … and 1,950 more"). A member that
// fails without a report of its own is reported by the runner, so every member that does not
// load is accounted for, except one whose load the machine's end stopped. The runner stops
// starting scripts once the machine is terminating and ends (the framework deletes it) after
// the last member.
//
//   ROOT
//   ├── idle                evCMDIRunnerNext: the next member is loaded; one that loads runs
//   │                       (-> running), one that is reported waits (-> waitingForReports),
//   │                       none left (-> done)
//   ├── running             evCMDIRunnerScriptEnded -> idle (next member)
//   ├── waitingForReports   evCMDIRunnerNext (the manager has handed the reports on) -> idle
//   └── done (final)        the held-back reports are said in one
#pragma once

#include "platform/oxf/OMReactive.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "serialisation/EXMI/CReportCoalescer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class OMThread;

namespace CMDI
{

class CArchiveScriptRunner : public OMReactive, public CCmdExecuter::ICmdExecuterCB
{
public:
    // Runs the members (names inside the archive) in their order; nothing when there is none.
    static void start(const std::string& archiveName, std::vector<std::string> members);

    // The executer's end, on the runner's thread inside the executer's step.
    void scriptFailed() override { scriptEnded(); }
    void scriptSuccessful() override { scriptEnded(); }

    // Members that did not load, so far.
    uint32_t getFailedCount() const { return m_failed; }

private:
    CArchiveScriptRunner(OMThread* thread, const std::string& archiveName,
                         std::vector<std::string> members);
    void loadNext();
    void scriptEnded();
    void postNext();

    std::string m_archiveName;
    std::vector<std::string> m_members;
    std::size_t m_next = 0;
    uint32_t m_failed = 0;
    EXMI::CReportCoalescer m_reports;
    OMState* m_running = nullptr;
    OMState* m_waitingForReports = nullptr;
    OMState* m_done = nullptr;
};

} // namespace CMDI
