#include "platform/win/WinFolderLock.h"

#include "platform/win/WinFileCalls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

WinFolderLock::~WinFolderLock()
{
    release();
}

WinFolderLock::EOutcome WinFolderLock::acquire(const std::string& folder, std::string& error)
{
    release();
    const std::string path = folder + "/" + FILE_NAME;
    // Not inherited by programs this one starts (WinFileCalls opens close-on-exec): they must
    // not keep the folder locked.
    const int fd = WinFileCalls::current().open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0)
    {
        error = "the lock file '" + path + "' cannot be opened: " + std::strerror(errno);
        return EOutcome::eCannotBeMade;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int why = errno;
        EOutcome outcome = EOutcome::eCannotBeMade;
        if (why == EWOULDBLOCK)
        {
            char text[32] = {};
            const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
            std::string holder(text, got > 0 ? static_cast<size_t>(got) : 0);
            holder = holder.substr(0, holder.find_first_not_of("0123456789"));
            error = "in use by " +
                    (holder.empty() ? std::string("another process") : "process " + holder) +
                    ", which holds the lock file '" + path + "'";
            outcome = EOutcome::eInUse;
        }
        else
            error = "the lock file '" + path + "' cannot be locked: " + std::strerror(why);
        ::close(fd);
        return outcome;
    }
    // The holder's id for whoever is refused next; the lock holds without it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    m_fd = fd;
    m_folder = folder;
    return EOutcome::eHeld;
}

void WinFolderLock::release()
{
    if (m_fd < 0)
        return;
    // Closing the file lets the lock go; the file stays for the next holder.
    ::close(m_fd);
    m_fd = -1;
    m_folder.clear();
}
