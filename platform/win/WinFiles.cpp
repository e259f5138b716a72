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

bool winFilesFail(const std::string& what, const std::string& path)
{
    t_winFilesLastError = what + " '" + path + "': " + std::strerror(errno);
    return false;
}

bool winFilesRefuse(const std::string& what, const std::string& path, const char* why)
{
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
} // namespace

std::string WinFiles::lastError()
{
    return t_winFilesLastError;
}

void WinFiles::setLastError(const std::string& text)
{
    t_winFilesLastError = text;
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
    int in = ::open(hostFrom.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return winFilesFail("cannot copy", from);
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
    struct stat info;
    if (::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    {
        errno = EISDIR;
        winFilesFail("cannot open", path);
        return nullptr;
    }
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
    const int fd = calls.open(host, flags | (follow ? 0 : O_NOFOLLOW), 0666);
    if (fd < 0)
    {
        struct stat link;
        if (!follow && errno == ELOOP && ::lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            winFilesRefuse(
                "cannot open", path,
                "it is a symbolic link, which is not followed to the machine's own file");
        else
            winFilesFail("cannot open", path);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, mode);
    if (file == nullptr)
    {
        winFilesFail("cannot open", path);
        calls.close(fd);
    }
    return file;
}

FILE* WinFiles::openRegularStream(const std::string& folder, const std::string& path)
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
    int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Each step below the folder is taken as it is: a link is not followed.
    std::string rest = host.substr(root.size() + 1);
    for (size_t slash = rest.find('/'); dir >= 0 && slash != std::string::npos;
         slash = rest.find('/'))
    {
        const std::string step = rest.substr(0, slash);
        const int next =
            ::openat(dir, step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        struct stat link;
        if (next < 0 && ::fstatat(dir, step.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISLNK(link.st_mode))
        {
            ::close(dir);
            winFilesRefuse("cannot open", path, "a folder on its way is a symbolic link");
            return nullptr;
        }
        ::close(dir);
        errno = error;
        dir = next;
        rest.erase(0, slash + 1);
    }
    struct stat info;
    if (dir < 0 || ::fstatat(dir, rest.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    {
        winFilesFail("cannot open", path);
        if (dir >= 0)
            ::close(dir);
        return nullptr;
    }
    int fd = -1;
    if (S_ISREG(info.st_mode))
    {
        // Not blocking, and checked again once open, in case the name was swapped meanwhile.
        fd = ::openat(dir, rest.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            winFilesFail("cannot open", path);
        else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        {
            ::close(fd);
            fd = -1;
        }
    }
    ::close(dir);
    if (fd < 0)
    {
        if (!S_ISREG(info.st_mode))
            winFilesRefuse("cannot open", path,
                           S_ISLNK(info.st_mode) ? "it is a symbolic link"
                                                 : "it is not a regular file");
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr)
    {
        winFilesFail("cannot open", path);
        ::close(fd);
    }
    return file;
}
