#include "platform/win/WinFiles.h"

#include "platform/win/WinFileCalls.h"
#include "platform/win/WinFileReplacement.h"
#include "platform/win/WinPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
thread_local std::string t_winFilesLastError;
thread_local bool t_winFilesRefused = false;

bool winFilesFail(const std::string& what, const std::string& path)
{
    t_winFilesRefused = false;
    t_winFilesLastError = what + " '" + path + "': " + std::strerror(errno);
    return false;
}

bool winFilesRefuse(const std::string& what, const std::string& path, const char* why)
{
    t_winFilesRefused = true;
    t_winFilesLastError = what + " '" + path + "': " + why;
    return false;
}

// The open flags of a stdio mode ("r", "w" or "a", then "+" and "b" in any order); -1 for
// anything else.
int winFilesOpenFlags(const char* mode)
{
    if (mode == nullptr)
        return -1;
    int flags = 0;
    switch (mode[0])
    {
    case 'r':
        flags = 0;
        break;
    case 'w':
        flags = O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = O_CREAT | O_APPEND;
        break;
    default:
        return -1;
    }
    bool update = false;
    for (const char* c = mode + 1; *c != '\0'; ++c)
    {
        if (*c == '+')
            update = true;
        else if (*c != 'b')
            return -1;
    }
    return flags | (update ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY));
}

// Host path of a machine path, with the reason recorded when it has none.
bool winFilesHost(const std::string& path, std::string& host)
{
    host = WinPath::toHost(path);
    return !host.empty();
}

// What is in the place of a file that is not a regular one.
const char* winFilesNotRegular(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return "it is a symbolic link, which is not followed to the machine's own file";
    if (S_ISDIR(info.st_mode))
        return "it is not a regular file (a folder)";
    return "it is not a regular file";
}

// Opening never waits (a FIFO or a device in the file's place) and never truncates before the
// file is known to be a regular one of its own.
int winFilesNoWaitFlags(int flags)
{
    return (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY;
}

// The stream on a file just opened without waiting: only a regular file (with one name when
// oneName, so that a hard link to a file elsewhere is not written through) is kept; it is
// truncated when its mode asks so and waits again for its reads and writes.
FILE* winFilesStream(int fd, const std::string& path, const char* mode, int flags, bool oneName)
{
    WinFileCalls& calls = WinFileCalls::current();
    struct stat info;
    if (::fstat(fd, &info) != 0)
    {
        winFilesFail("cannot open", path);
        calls.close(fd);
        return nullptr;
    }
    if (!S_ISREG(info.st_mode))
    {
        winFilesRefuse("cannot open", path, winFilesNotRegular(info));
        calls.close(fd);
        return nullptr;
    }
    if (oneName && info.st_nlink > 1)
    {
        winFilesRefuse("cannot open", path,
                       "it has another name (a hard link), through which the machine's own "
                       "file is not read or written");
        calls.close(fd);
        return nullptr;
    }
    if ((flags & O_TRUNC) != 0 && ::ftruncate(fd, 0) != 0)
    {
        winFilesFail("cannot truncate", path);
        calls.close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, mode);
    if (file == nullptr)
    {
        winFilesFail("cannot open", path);
        calls.close(fd);
    }
    return file;
}
} // namespace

std::string WinFiles::lastError()
{
    return t_winFilesLastError;
}

void WinFiles::setLastError(const std::string& text)
{
    t_winFilesRefused = false;
    t_winFilesLastError = text;
}

bool WinFiles::lastWasRefusal()
{
    return t_winFilesRefused;
}

bool WinFiles::getAttributes(const std::string& path, WinFileAttributes& out)
{
    std::string host;
    if (!winFilesHost(path, host))
        return false;
    struct stat info;
    if (::stat(host.c_str(), &info) != 0)
        return winFilesFail("cannot find", path);
    out.isFolder = S_ISDIR(info.st_mode);
    out.isReadOnly = (info.st_mode & S_IWUSR) == 0;
    out.size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool WinFiles::exists(const std::string& path)
{
    WinFileAttributes attributes;
    return getAttributes(path, attributes);
}

bool WinFiles::deleteFile(const std::string& path)
{
    std::string host;
    if (!winFilesHost(path, host))
        return false;
    struct stat info;
    if (::lstat(host.c_str(), &info) != 0)
        return winFilesFail("cannot delete", path);
    if (S_ISDIR(info.st_mode))
        return winFilesRefuse("cannot delete", path, "is a folder");
    if (WinFileCalls::current().unlink(host) != 0)
        return winFilesFail("cannot delete", path);
    return true;
}

bool WinFiles::deleteIn(int folder, const std::string& name, const std::string& path)
{
    std::string host;
    if (!winFilesHost(path, host))
        return false;
    struct stat info;
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return winFilesFail("cannot delete", path);
    if (S_ISDIR(info.st_mode))
        return winFilesRefuse("cannot delete", path, "is a folder");
    if (WinFileCalls::current().unlinkAt(folder, name, host) != 0)
        return winFilesFail("cannot delete", path);
    return true;
}

bool WinFiles::moveFile(const std::string& from, const std::string& to)
{
    std::string hostFrom;
    std::string hostTo;
    if (!winFilesHost(from, hostFrom) || !winFilesHost(to, hostTo))
        return false;
    // The target was looked up without regard to case, so an existing "B" stops a move to "b".
    if (WinFileCalls::current().rename(hostFrom, hostTo, false) != 0)
        return winFilesFail("cannot move '" + from + "' to", to);
    return true;
}

bool WinFiles::replaceFile(const std::string& from, const std::string& to)
{
    std::string hostFrom;
    std::string hostTo;
    if (!winFilesHost(from, hostFrom) || !winFilesHost(to, hostTo))
        return false;
    struct stat info;
    if (::lstat(hostTo.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return winFilesRefuse("cannot replace", to, "is a folder");
    if (WinFileCalls::current().rename(hostFrom, hostTo, true) != 0)
        return winFilesFail("cannot replace '" + to + "' by", from);
    return true;
}

bool WinFiles::copyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    std::string hostFrom;
    std::string hostTo;
    if (!winFilesHost(from, hostFrom) || !winFilesHost(to, hostTo))
        return false;
    struct stat info;
    if (::stat(hostFrom.c_str(), &info) != 0)
        return winFilesFail("cannot copy", from);
    if (S_ISDIR(info.st_mode))
        return winFilesRefuse("cannot copy", from, "is a folder");
    struct stat target;
    if (::stat(hostTo.c_str(), &target) == 0)
    {
        if (failIfExists)
            return winFilesRefuse("cannot copy to", to, "it exists");
        if (S_ISDIR(target.st_mode) || (target.st_mode & S_IWUSR) == 0)
            return winFilesRefuse("cannot copy to", to, "it is a folder or read-only");
    }
    // Opened without waiting: a FIFO or a device in the source's place is no file to copy.
    int in = ::open(hostFrom.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0)
        return winFilesFail("cannot copy", from);
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(in);
        return winFilesRefuse("cannot copy", from, "it is not a regular file");
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    // The copy takes the target's place whole or not at all; it keeps the source's read-only
    // flag.
    WinFileReplacement out(hostTo);
    char buffer[16384];
    bool ok = out.isOk();
    while (ok)
    {
        ssize_t n = ::read(in, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            winFilesFail("cannot copy", from);
            ok = false;
        }
        if (n <= 0)
            break;
        ok = out.write(buffer, static_cast<size_t>(n));
    }
    ::close(in);
    return ok && out.setMode(info.st_mode & 07777) && out.commit();
}

bool WinFiles::createFolder(const std::string& path)
{
    std::string host;
    if (!winFilesHost(path, host))
        return false;
    if (::mkdir(host.c_str(), 0777) != 0)
        return winFilesFail("cannot create folder", path);
    return true;
}

bool WinFiles::removeFolder(const std::string& path)
{
    std::string host;
    if (!winFilesHost(path, host))
        return false;
    if (::rmdir(host.c_str()) != 0)
        return winFilesFail("cannot remove folder", path);
    return true;
}

bool WinFiles::setReadOnly(const std::string& path, bool readOnly)
{
    std::string host;
    if (!winFilesHost(path, host))
        return false;
    struct stat info;
    if (::stat(host.c_str(), &info) != 0)
        return winFilesFail("cannot set attributes of", path);
    mode_t mode = info.st_mode & 07777;
    mode = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (::chmod(host.c_str(), mode) != 0)
        return winFilesFail("cannot set attributes of", path);
    return true;
}

bool WinFiles::getDiskSpace(const std::string& path, uint64_t& available, uint64_t& total)
{
    std::string host;
    if (!winFilesHost(path, host))
        return false;
    struct statvfs info;
    if (WinFileCalls::current().statvfs(host, info) != 0)
        return winFilesFail("cannot query the space of", path);
    available = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    total = static_cast<uint64_t>(info.f_blocks) * info.f_frsize;
    return true;
}

FILE* WinFiles::openStream(const std::string& path, const char* mode)
{
    return openStream(path, mode, ELinks::eFollow);
}

FILE* WinFiles::openStream(const std::string& path, const char* mode, ELinks links)
{
    std::string host;
    if (!winFilesHost(path, host))
        return nullptr;
    const int flags = winFilesOpenFlags(mode);
    if (flags < 0)
    {
        errno = EINVAL;
        winFilesFail("cannot open", path);
        return nullptr;
    }
    // Through the file calls, so a layer in their place sees every file the machine makes.
    WinFileCalls& calls = WinFileCalls::current();
    const bool follow = links == ELinks::eFollow;
    const int fd = calls.open(host, winFilesNoWaitFlags(flags) | (follow ? 0 : O_NOFOLLOW), 0666);
    if (fd < 0)
    {
        const int error = errno;
        struct stat link;
        if (::lstat(host.c_str(), &link) == 0 && !S_ISREG(link.st_mode) &&
            (!S_ISLNK(link.st_mode) || !follow))
            winFilesRefuse("cannot open", path, winFilesNotRegular(link));
        else
        {
            errno = error;
            winFilesFail("cannot open", path);
        }
        return nullptr;
    }
    return winFilesStream(fd, path, mode, flags, !follow);
}

FILE* WinFiles::openRegularStream(const std::string& folder, const std::string& path)
{
    return openBelow(folder, path, "rb", false);
}

FILE* WinFiles::openBelow(const std::string& folder, const std::string& path, const char* mode,
                          bool oneName)
{
    std::string root;
    std::string host;
    if (!winFilesHost(folder, root) || !winFilesHost(path, host))
        return nullptr;
    if (host.size() <= root.size() + 1 || host.compare(0, root.size(), root) != 0 ||
        host[root.size()] != '/')
    {
        winFilesRefuse("cannot open", path, "it is not below its folder");
        return nullptr;
    }
    const int flags = winFilesOpenFlags(mode);
    if (flags < 0)
    {
        errno = EINVAL;
        winFilesFail("cannot open", path);
        return nullptr;
    }
    std::string leaf = host.substr(root.size() + 1);
    const int dir = walkBelow(root, leaf, path);
    if (dir < 0)
        return nullptr;
    // A name that is no regular file is not opened at all: opening some devices acts already.
    struct stat info;
    if (::fstatat(dir, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode))
    {
        ::close(dir);
        winFilesRefuse("cannot open", path, winFilesNotRegular(info));
        return nullptr;
    }
    // Opened (or made) in the folder the walk reached, not by its path: a folder on the way
    // swapped for a link meanwhile cannot lead it, nor a new file, elsewhere. The entry is
    // looked at again, so a file put in its place meanwhile is not kept either.
    WinFileCalls& calls = WinFileCalls::current();
    const int fd = calls.openAt(dir, leaf, host, winFilesNoWaitFlags(flags) | O_NOFOLLOW, 0666);
    struct stat opened;
    if (fd >= 0 && (::fstat(fd, &opened) != 0 ||
                    ::fstatat(dir, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
                    opened.st_ino != info.st_ino || opened.st_dev != info.st_dev))
    {
        calls.close(fd);
        ::close(dir);
        winFilesRefuse("cannot open", path, "it was replaced while it was opened");
        return nullptr;
    }
    if (fd < 0)
    {
        const int error = errno;
        if (::fstatat(dir, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(info.st_mode))
            winFilesRefuse("cannot open", path, winFilesNotRegular(info));
        else
        {
            errno = error;
            winFilesFail("cannot open", path);
        }
        ::close(dir);
        return nullptr;
    }
    ::close(dir);
    return winFilesStream(fd, path, mode, flags, oneName);
}

int WinFiles::walkBelow(const std::string& root, std::string& rest, const std::string& path)
{
    int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
    {
        winFilesFail("cannot open", path);
        return -1;
    }
    // Each step below the folder is taken as it is: a link is not followed.
    for (size_t slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/'))
    {
        const std::string step = rest.substr(0, slash);
        const int next =
            ::openat(dir, step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        struct stat link;
        const bool linked = next < 0 &&
                            ::fstatat(dir, step.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISLNK(link.st_mode);
        ::close(dir);
        if (next < 0)
        {
            if (linked)
                winFilesRefuse("cannot open", path,
                               ("a folder on its way is a symbolic link ('" + step + "')").c_str());
            else
            {
                errno = error;
                winFilesFail("cannot open", path);
            }
            return -1;
        }
        dir = next;
        rest.erase(0, slash + 1);
    }
    return dir;
}
