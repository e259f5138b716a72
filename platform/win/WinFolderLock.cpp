#include "platform/win/WinFolderLock.h"

#include "platform/win/WinFileCalls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

WinFolderLock::~WinFolderLock()
{
    release();
}

WinFolderLock::EOutcome WinFolderLock::acquire(const std::string& folder, std::string& error)
{
    release();
    error.clear();
    const std::string path = folder + "/" + FILE_NAME;
    // Not inherited by programs this one starts (WinFileCalls opens close-on-exec): they must
    // not keep the folder locked. A link in the file's place is never written through.
    // Made only when missing, so that a refusal knows whether the holder's file was deleted.
    int fd = WinFileCalls::current().open(path, O_RDWR | O_NOFOLLOW, 0644);
    bool made = false;
    if (fd < 0 && errno == ENOENT)
    {
        fd = WinFileCalls::current().open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        made = fd >= 0;
        // Another program made it meanwhile: it is taken as found.
        if (fd < 0 && errno == EEXIST)
            fd = WinFileCalls::current().open(path, O_RDWR | O_NOFOLLOW, 0644);
    }
    bool link = false;
    if (fd < 0)
    {
        const int why = errno;
        struct stat info;
        link = why == ELOOP && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
        if (!link)
        {
            error = "the lock file '" + path + "' cannot be opened: " + std::strerror(why);
            return EOutcome::eCannotBeMade;
        }
    }
    // The lock is on the folder itself: removing or replacing the file's name frees nothing.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::flock(folderFd, LOCK_EX | LOCK_NB) != 0)
    {
        const int why = errno;
        EOutcome outcome = EOutcome::eCannotBeMade;
        if (folderFd >= 0 && why == EWOULDBLOCK)
        {
            char text[32] = {};
            const ssize_t got = fd >= 0 ? ::pread(fd, text, sizeof text - 1, 0) : 0;
            std::string holder(text, got > 0 ? static_cast<size_t>(got) : 0);
            holder = holder.substr(0, holder.find_first_not_of("0123456789"));
            // A file made just now names nobody: the holder's own was deleted under it, and this
            // one is not left behind to be taken for it.
            if (made)
            {
                ::unlink(path.c_str());
                error = "in use by another process, whose lock file '" + path + "' was deleted";
            }
            else
                error = "in use by " +
                        (holder.empty() ? std::string("another process") : "process " + holder) +
                        ", which holds the lock file '" + path + "'";
            outcome = EOutcome::eInUse;
        }
        else
            error = "the folder '" + folder + "' cannot be locked: " + std::strerror(why);
        if (folderFd >= 0)
            ::close(folderFd);
        if (fd >= 0)
            ::close(fd);
        return outcome;
    }
    if (link)
        error = "the lock file '" + path +
                "' is a symbolic link: it is left as it is and the folder is locked without it";
    else
    {
        // The holder's id for whoever is refused next; the lock holds without it.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0)
            (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    }
    m_fd = fd;
    m_folderFd = folderFd;
    m_folder = folder;
    return EOutcome::eHeld;
}

void WinFolderLock::release()
{
    if (m_folderFd < 0)
        return;
    // Closing the folder lets the lock go; the file stays for the next holder.
    ::close(m_folderFd);
    m_folderFd = -1;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_folder.clear();
}
