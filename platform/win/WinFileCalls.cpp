#include "platform/win/WinFileCalls.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

WinFileCalls g_winFileCallsHost;
std::atomic<WinFileCalls*> g_winFileCallsLayer{nullptr};

} // namespace

int WinFileCalls::open(const std::string& path, int flags, mode_t mode)
{
    int fd;
    do
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t WinFileCalls::write(int fd, const void* data, size_t size)
{
    return ::write(fd, data, size);
}

int WinFileCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int WinFileCalls::close(int fd)
{
    return ::close(fd);
}

int WinFileCalls::rename(const std::string& from, const std::string& to, bool replace)
{
    if (replace)
        return ::rename(from.c_str(), to.c_str());
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // File systems without the no-replace rename: a hard link cannot replace either.
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0)
    {
        errno = EEXIST;
        return -1;
    }
    if (::link(from.c_str(), to.c_str()) != 0)
        return -1;
    ::unlink(from.c_str());
    return 0;
}

int WinFileCalls::unlink(const std::string& path)
{
    return ::unlink(path.c_str());
}

int WinFileCalls::statvfs(const std::string& path, struct statvfs& info)
{
    return ::statvfs(path.c_str(), &info);
}

WinFileCalls& WinFileCalls::current()
{
    WinFileCalls* layer = g_winFileCallsLayer.load();
    return layer != nullptr ? *layer : g_winFileCallsHost;
}

void WinFileCalls::install(WinFileCalls* layer)
{
    g_winFileCallsLayer.store(layer);
}

bool WinFileCalls::writeAll(int fd, const void* data, size_t size)
{
    WinFileCalls& calls = current();
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t written = calls.write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A write that takes nothing and says nothing is a full medium.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool WinFileCalls::syncFolder(const std::string& folder)
{
    WinFileCalls& calls = current();
    const int fd = calls.open(folder, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0)
        return false;
    const bool synced = calls.fsync(fd) == 0;
    const int error = errno;
    calls.close(fd);
    errno = error;
    return synced;
}

std::string WinFileCalls::folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
