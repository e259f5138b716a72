/*
 * Makes the file calls on the host, or on a layer installed in its place. An at-call such as
 * openAt notes its folder and names in a per-thread record, then makes the virtual call by path on
 * the same object. If that call reaches the host functions here with the same path, they find the
 * record and work relative to the open folder; otherwise they go by path. The static helpers fetch
 * the layer through current() and build whole writes and folder syncs from these calls.
 */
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

// The folder and names of the at-call this thread is making, while it goes through the layer.
struct CWinFileCallsAt
{
    int dir = -1;
    const std::string* name = nullptr;
    const std::string* path = nullptr;
    const std::string* toName = nullptr;
    const std::string* to = nullptr;
};
// Per thread, so at-calls running at once on different threads don't see each other's folder. The
// pointers borrow the caller's strings and hold only while the at-call runs.
thread_local CWinFileCallsAt t_winFileCallsAt;

// Restores the earlier record instead of clearing it, so an at-call made by a layer inside another
// one leaves the outer record intact.
class CWinFileCallsAtScope
{
public:
    explicit CWinFileCallsAtScope(const CWinFileCallsAt& at) : m_saved(t_winFileCallsAt)
    {
        t_winFileCallsAt = at;
    }
    ~CWinFileCallsAtScope() { t_winFileCallsAt = m_saved; }
    CWinFileCallsAtScope(const CWinFileCallsAtScope&) = delete;
    CWinFileCallsAtScope& operator=(const CWinFileCallsAtScope&) = delete;

private:
    CWinFileCallsAt m_saved;
};

// The at-call the host call by path stands for, if this is it; null for a call by path.
const CWinFileCallsAt* winFileCallsAtFor(const std::string& path, const std::string* to = nullptr)
{
    const CWinFileCallsAt& at = t_winFileCallsAt;
    // Texts are compared, not addresses, so a layer may pass on a copy of the path. The presence
    // of a second name must match too: during renameAt from a to b, an unlink of a goes by path. A
    // negative dir, which AT_FDCWD is as well, also means by path.
    if (at.dir < 0 || *at.path != path || (to != nullptr) != (at.to != nullptr) ||
        (to != nullptr && *at.to != *to))
        return nullptr;
    return &at;
}

} // namespace

int WinFileCalls::open(const std::string& path, int flags, mode_t mode)
{
    const CWinFileCallsAt* at = winFileCallsAtFor(path);
    int fd;
    do
        fd = at != nullptr ? ::openat(at->dir, at->name->c_str(), flags | O_CLOEXEC, mode)
                           : ::open(path.c_str(), flags | O_CLOEXEC, mode);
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
    const CWinFileCallsAt* at = winFileCallsAtFor(from, &to);
    // With AT_FDCWD the at-functions resolve names as the plain calls do, so one code path serves
    // both cases.
    const int dir = at != nullptr ? at->dir : AT_FDCWD;
    const char* const fromName = at != nullptr ? at->name->c_str() : from.c_str();
    const char* const toName = at != nullptr ? at->toName->c_str() : to.c_str();
    if (replace)
        return ::renameat(dir, fromName, dir, toName);
    if (::renameat2(dir, fromName, dir, toName, RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors lead to the fallback; others, EEXIST among them, go straight to the
    // caller.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // File systems without the no-replace rename: a hard link cannot replace either.
    struct stat info;
    // Not following links makes a dangling link under the new name count as existing.
    if (::fstatat(dir, toName, &info, AT_SYMLINK_NOFOLLOW) == 0)
    {
        errno = EEXIST;
        return -1;
    }
    // Linking before unlinking means the file is never without a name.
    if (::linkat(dir, fromName, dir, toName, 0) != 0)
        return -1;
    ::unlinkat(dir, fromName, 0);
    return 0;
}

int WinFileCalls::unlink(const std::string& path)
{
    const CWinFileCallsAt* at = winFileCallsAtFor(path);
    return at != nullptr ? ::unlinkat(at->dir, at->name->c_str(), 0) : ::unlink(path.c_str());
}

int WinFileCalls::statvfs(const std::string& path, struct statvfs& info)
{
    return ::statvfs(path.c_str(), &info);
}

int WinFileCalls::openAt(int dir, const std::string& name, const std::string& path, int flags,
                         mode_t mode)
{
    const CWinFileCallsAtScope scope({dir, &name, &path, nullptr, nullptr});
    return open(path, flags, mode);
}

int WinFileCalls::renameAt(int dir, const std::string& fromName, const std::string& from,
                           const std::string& toName, const std::string& to, bool replace)
{
    const CWinFileCallsAtScope scope({dir, &fromName, &from, &toName, &to});
    return rename(from, to, replace);
}

int WinFileCalls::unlinkAt(int dir, const std::string& name, const std::string& path)
{
    const CWinFileCallsAtScope scope({dir, &name, &path, nullptr, nullptr});
    return unlink(path);
}

WinFileCalls& WinFileCalls::current()
{
    // Loaded once, so the pointer tested is the one used even if install() runs in between.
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
    // With 10 bytes and a first write of 4, the next call gets the remaining 6 from bytes + 4.
    // Size 0 makes no call and succeeds.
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
    return syncFolderAt(AT_FDCWD, folder);
}

bool WinFileCalls::syncFolderAt(int dir, const std::string& folder)
{
    WinFileCalls& calls = current();
    // The open folder is reopened as "." because dir itself may not be open for syncing, while a
    // layer still sees the folder's path.
    const int fd = dir == AT_FDCWD ? calls.open(folder, O_RDONLY | O_DIRECTORY, 0)
                                   : calls.openAt(dir, ".", folder, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0)
        return false;
    const bool synced = calls.fsync(fd) == 0;
    // Closing may change errno, and callers need the one from fsync.
    const int error = errno;
    calls.close(fd);
    errno = error;
    return synced;
}

std::string WinFileCalls::folderOf(const std::string& path)
{
    // "/a/b" gives "/a"; a trailing slash counts, so "a/b/" gives "a/b".
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
