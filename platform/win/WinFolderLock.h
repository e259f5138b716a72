// One program per folder: an advisory lock on the folder itself, held while the object lives,
// beside the lock file "t52sim.lock" in it. The lock belongs to the open folder, so the system
// drops it when the process ends in any way (exit, crash, kill), and deleting or replacing the
// file's name under a running machine does not free the folder. The file holds the process id
// of its holder, so a refusal can name who holds the folder; it is opened without following a
// link, and a link in its place is left alone (not written through) while the folder is locked.
// Taking the lock tells a folder in use apart from one where no lock can be made (a read-only
// folder, a lock file the host cannot make or open, a folder it cannot lock): the caller refuses
// the first and may work elsewhere for the second. The file is opened through WinFileCalls. Any
// thread; one object per folder and process.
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
    // by process 1234, which holds the lock file '<folder>/t52sim.lock'"); held, error is empty
    // unless the caller should say something (a link in the lock file's place).
    EOutcome acquire(const std::string& folder, std::string& error);
    // Lets the lock go; nothing when none is held.
    void release();
    bool isHeld() const { return m_folderFd >= 0; }
    // The folder whose lock is held; empty when none is.
    const std::string& getFolder() const { return m_folder; }

private:
    int m_fd = -1;
    int m_folderFd = -1;
    std::string m_folder;
};
