// Runs the start scripts of a script archive one after another: each in an executer of its
// own, the next one made when the one before has ended, so an archive of any number of
// members holds one script and a handful of events at a time instead of flooding the thread's
// queue and the command pools. A member that cannot be loaded is passed over without an event.
// The runner deletes itself after the last script; it stops starting scripts once the machine
// is terminating. Runs on the statechart thread of the thread that starts it.
#pragma once

#include "scripts/CMDI/CCmdExecuter.h"

#include <cstddef>
#include <string>
#include <vector>

class OMThread;

namespace CMDI
{

class CArchiveScriptRunner : public CCmdExecuter::ICmdExecuterCB
{
public:
    // Runs the members (names inside the archive) in their order; nothing when there is none.
    static void start(const std::string& archiveName, std::vector<std::string> members);

    void scriptFailed() override { runNext(); }
    void scriptSuccessful() override { runNext(); }

private:
    CArchiveScriptRunner(OMThread* thread, const std::string& archiveName,
                         std::vector<std::string> members);
    // Starts the next member that loads; deletes the runner when none is left.
    void runNext();

    OMThread* m_thread;
    std::string m_archiveName;
    std::vector<std::string> m_members;
    std::size_t m_next = 0;
};

} // namespace CMDI
