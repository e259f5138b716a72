// One program per folder: an advisory lock on a file in the folder, held while the object
// lives. The lock belongs to the open file, so the system drops it when the process ends in
// any way (exit, crash, kill) and a stale file never keeps the folder locked. The file holds
// the process id of its holder, so a refusal can name who holds the folder. Any thread; one
// object per folder and process.
#pragma once

#include <string>

class WinFolderLock
{
public:
    WinFolderLock() = default;
    ~WinFolderLock();
    WinFolderLock(const WinFolderLock&) = delete;
    WinFolderLock& operator=(const WinFolderLock&) = delete;

    // Takes the lock on the file (a machine path, made when missing). False when another
    // process holds it ("in use by process 1234, which holds the lock file '...'") or the file
    // cannot be opened or locked; error then says which, naming the file.
    bool acquire(const std::string& path, std::string& error);
    // Lets the lock go; nothing when none is held.
    void release();
    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
