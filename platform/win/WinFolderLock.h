// One program per folder: an advisory lock on the lock file "t52sim.lock" in the folder, held
// while the object lives. The lock belongs to the open file, so the system drops it when the
// process ends in any way (exit, crash, kill) and a stale file never keeps the folder locked.
// The file holds the process id of its holder, so a refusal can name who holds the folder.
// Taking the lock tells a folder in use apart from one where no lock can be made (a read-only
// folder, a lock file the host cannot open or lock): the caller refuses the first and may work
// elsewhere for the second. The file is opened through WinFileCalls. Any thread; one object per
// folder and process.
#pragma once

#include <string>

class WinFolderLock
{
public:
    static constexpr const char* FILE_NAME = "t52sim.lock";

    enum class EOutcome
    {
        eHeld,
        // Another process holds the lock.
        eInUse,
        // The lock file cannot be made, opened or locked here.
        eCannotBeMade
    };

    WinFolderLock() = default;
    ~WinFolderLock();
    WinFolderLock(const WinFolderLock&) = delete;
    WinFolderLock& operator=(const WinFolderLock&) = delete;

    // Takes the lock in the folder (a host path), making the lock file when missing; a lock
    // held before is let go first. Unless held, error says why, naming the lock file ("in use
    // by process 1234, which holds the lock file '<folder>/t52sim.lock'").
    EOutcome acquire(const std::string& folder, std::string& error);
    // Lets the lock go; nothing when none is held.
    void release();
    bool isHeld() const { return m_fd >= 0; }
    // The folder whose lock is held; empty when none is.
    const std::string& getFolder() const { return m_folder; }

private:
    int m_fd = -1;
    std::string m_folder;
};
