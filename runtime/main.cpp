// The process entry of the machine program t52sim.
//
// Moves into the data folder (AppData beside the executable) and runs the start-up routine,
// whose file access chooses the folder where the machine finds and writes all its files. SIGINT
// and SIGTERM ask the machine for its orderly termination: they are blocked in every thread, and
// one watcher thread takes them with sigwait and passes the request to the system manager, so
// no work happens in a signal handler. One machine runs on a data folder: the program's lock is
// taken in the folder chosen, and a second program whose choice falls on a folder in use refuses
// to start. A machine stopped at a fatal error ends itself in order, after saying why,
// and the program's exit status is then 1. The console window that the original host hid at
// start does not exist here.
#include "platform/win/WinFolderLock.h"
#include "platform/win/WinFolders.h"
#include "runtime/SYM/CSystemMGR.h"
#include "runtime/SYM/runApplication.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <thread>

namespace
{

// Takes SIGINT and SIGTERM for the whole process while it lives. Must be made before any other
// thread, so that every thread inherits the blocked mask.
class TerminationSignalWatcher
{
public:
    TerminationSignalWatcher()
    {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGINT);
        sigaddset(&m_signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
        m_thread = std::thread([this] { watch(); });
    }

    ~TerminationSignalWatcher()
    {
        m_done = true;
        pthread_kill(m_thread.native_handle(), SIGTERM);
        m_thread.join();
    }

    TerminationSignalWatcher(const TerminationSignalWatcher&) = delete;
    TerminationSignalWatcher& operator=(const TerminationSignalWatcher&) = delete;

private:
    void watch()
    {
        for (;;)
        {
            int signal = 0;
            if (sigwait(&m_signals, &signal) != 0 || m_done)
                return;
            SYM::CSystemMGR::requestTermination();
        }
    }

    sigset_t m_signals;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// Set when booting or running stopped at a fatal error; the program then ends with 1.
std::atomic<bool> g_endedOnFatalError{false};

// A machine stopped at a fatal error can do nothing more: say why and end in order, rather
// than wait in that state for a signal.
void endOnFatalError(const std::string& reason)
{
    g_endedOnFatalError = true;
    std::fprintf(stderr, "t52sim: fatal error: %s; the machine ends\n", reason.c_str());
    SYM::CSystemMGR::requestTermination();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dataFolder = WinFolders::getDataFolder();
    if (!WinFolders::setCurrentFolder(dataFolder))
    {
        std::fprintf(stderr, "t52sim: the data folder '%s' does not exist\n", dataFolder.c_str());
        return 1;
    }
    // Two machines on one data folder would overwrite each other's archives: the second one
    // does not start. Held until the program ends; the system lets it go however this process
    // ends.
    WinFolderLock folderLock;
    TerminationSignalWatcher watcher;
    SYM::CSystemMGR::setFatalErrorObserver(&endOnFatalError);
    const int result = runApplication(argc, argv, &folderLock);
    return result != 0 || g_endedOnFatalError ? 1 : 0;
}
