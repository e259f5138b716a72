#include "platform/win/WinFileReplacement.h"

#include "platform/win/WinFileCalls.h"
#include "platform/win/WinFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

WinFileReplacement::WinFileReplacement(const std::string& path, const std::string& root)
    : m_path(path), m_temporary(path + SUFFIX)
{
    WinFileCalls& calls = WinFileCalls::current();
    if (!root.empty() && m_path.size() > root.size() + 1 &&
        m_path.compare(0, root.size(), root) == 0 && m_path[root.size()] == '/')
    {
        m_leaf = m_temporary.substr(root.size() + 1);
        m_folder = WinFiles::walkBelow(root, m_leaf, m_path);
        if (m_folder < 0)
        {
            m_ok = false;
            m_temporary.clear();
            return;
        }
        m_targetLeaf = m_leaf.substr(0, m_leaf.size() - std::strlen(SUFFIX));
    }
    // A folder is not a file to replace, and a read-only file is not replaced, as the host
    // this software was written for refuses to write over one (also for a privileged user).
    struct stat target;
    const bool exists = (m_folder >= 0 ? ::fstatat(m_folder, m_targetLeaf.c_str(), &target, 0)
                                       : ::stat(m_path.c_str(), &target)) == 0;
    if (exists && S_ISDIR(target.st_mode))
    {
        errno = EISDIR;
        fail("cannot replace");
        return;
    }
    if (exists && (target.st_mode & S_IWUSR) == 0)
    {
        errno = EACCES;
        fail("cannot replace the read-only file");
        return;
    }
    // A leftover of an earlier replacement, or a link planted under its name: removed, never
    // written through.
    // With a root both are made in the folder the walk reached, whatever its path leads to now.
    if (unlinkTemporary() != 0 && errno != ENOENT)
    {
        fail("cannot remove the leftover of");
        return;
    }
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    m_fd = m_folder >= 0 ? calls.openAt(m_folder, m_leaf, m_temporary, flags, 0666)
                         : calls.open(m_temporary, flags, 0666);
    if (m_fd < 0)
    {
        fail("cannot create the new file of");
        return;
    }
    m_created = true;
    m_ok = true;
    // The new file keeps the permissions of the one it replaces.
    if (exists)
        setMode(target.st_mode & 07777);
}

WinFileReplacement::~WinFileReplacement()
{
    abandon();
    if (m_folder >= 0)
        ::close(m_folder);
}

int WinFileReplacement::unlinkTemporary()
{
    WinFileCalls& calls = WinFileCalls::current();
    return m_folder >= 0 ? calls.unlinkAt(m_folder, m_leaf, m_temporary)
                         : calls.unlink(m_temporary);
}

bool WinFileReplacement::fail(const char* what)
{
    WinFiles::setLastError(std::string(what) + " '" + m_path + "': " + std::strerror(errno));
    m_ok = false;
    return false;
}

bool WinFileReplacement::write(const void* data, size_t size)
{
    if (!isOk())
        return false;
    if (size > 0 && !WinFileCalls::writeAll(m_fd, data, size))
        return fail("cannot write");
    return true;
}

bool WinFileReplacement::seek(off_t offset, int whence)
{
    if (!isOk())
        return false;
    if (::lseek(m_fd, offset, whence) < 0)
        return fail("cannot seek in");
    return true;
}

off_t WinFileReplacement::tell()
{
    if (!isOk())
        return -1;
    const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    if (position < 0)
        fail("cannot tell the position in");
    return position;
}

bool WinFileReplacement::setMode(mode_t mode)
{
    if (!isOk())
        return false;
    if (::fchmod(m_fd, mode) != 0)
        return fail("cannot set the permissions of");
    return true;
}

bool WinFileReplacement::commit()
{
    WinFileCalls& calls = WinFileCalls::current();
    if (!isOk())
    {
        abandon();
        return false;
    }
    if (calls.fsync(m_fd) != 0)
    {
        fail("cannot put on the medium");
        abandon();
        return false;
    }
    // What is renamed must be the file written here, not one another writer of the same name
    // made after removing this one as its leftover.
    struct stat written;
    if (::fstat(m_fd, &written) != 0)
    {
        fail("cannot look at the new file of");
        abandon();
        return false;
    }
    // A full disk may show only when the file is closed.
    const int fd = m_fd;
    m_fd = -1;
    if (calls.close(fd) != 0)
    {
        fail("cannot close");
        abandon();
        return false;
    }
    bool previousAside = false;
    // A backup beside the target is kept in the folder the walk reached as well.
    const std::string backupLeaf =
        m_folder >= 0 && WinFileCalls::folderOf(m_backup) == WinFileCalls::folderOf(m_path)
            ? m_backup.substr(m_backup.rfind('/') + 1)
            : std::string();
    const bool inFolder = !backupLeaf.empty();
    struct stat old;
    if (!m_backup.empty() && (inFolder ? ::fstatat(m_folder, m_targetLeaf.c_str(), &old, 0)
                                       : ::stat(m_path.c_str(), &old)) == 0)
    {
        // The old file keeps a second name first, so it is never without one.
        if ((inFolder ? calls.unlinkAt(m_folder, backupLeaf, m_backup) : calls.unlink(m_backup)) !=
                0 &&
            errno != ENOENT)
        {
            fail("cannot remove the older backup of");
            abandon();
            return false;
        }
        if ((inFolder ? ::linkat(m_folder, m_targetLeaf.c_str(), m_folder, backupLeaf.c_str(), 0)
                      : ::link(m_path.c_str(), m_backup.c_str())) != 0)
        {
            // Without hard links: the old file steps aside under the backup name.
            if ((inFolder
                     ? calls.renameAt(m_folder, m_targetLeaf, m_path, backupLeaf, m_backup, true)
                     : calls.rename(m_path, m_backup, true)) != 0)
            {
                fail("cannot keep the backup of");
                abandon();
                return false;
            }
            previousAside = true;
        }
    }
    // With a root, the name is looked at, and renamed, in the folder the walk reached.
    struct stat named;
    if ((m_folder >= 0 ? ::fstatat(m_folder, m_leaf.c_str(), &named, AT_SYMLINK_NOFOLLOW)
                       : ::lstat(m_temporary.c_str(), &named)) != 0 ||
        named.st_ino != written.st_ino || named.st_dev != written.st_dev)
    {
        errno = ESTALE;
        fail("another writer took the new file of");
        if (previousAside)
            putBackPrevious(backupLeaf);
        // The name is that writer's now.
        m_created = false;
        abandon();
        return false;
    }
    if ((m_folder >= 0 ? calls.renameAt(m_folder, m_leaf, m_temporary, m_targetLeaf, m_path, true)
                       : calls.rename(m_temporary, m_path, true)) != 0)
    {
        fail("cannot replace");
        if (previousAside)
            putBackPrevious(backupLeaf);
        abandon();
        return false;
    }
    // The new file has the target's name now: nothing of this replacement is left to remove.
    m_created = false;
    m_temporary.clear();
    // The rename lasts a power cut only once the folder is on the medium. File systems that
    // cannot sync a folder (EINVAL) keep their renames their own way.
    // With a root, the folder the walk reached.
    const std::string folder = WinFileCalls::folderOf(m_path);
    if (!(m_folder >= 0 ? WinFileCalls::syncFolderAt(m_folder, folder)
                        : WinFileCalls::syncFolder(folder)) &&
        errno != EINVAL)
    {
        WinFiles::setLastError(
            "replaced '" + m_path +
            "', but its folder cannot be put on the medium: " + std::strerror(errno));
        return false;
    }
    return true;
}

void WinFileReplacement::putBackPrevious(const std::string& backupLeaf)
{
    WinFileCalls& calls = WinFileCalls::current();
    if (backupLeaf.empty())
        calls.rename(m_backup, m_path, false);
    else
        calls.renameAt(m_folder, backupLeaf, m_backup, m_targetLeaf, m_path, false);
}

void WinFileReplacement::abandon()
{
    if (m_temporary.empty())
        return;
    WinFileCalls& calls = WinFileCalls::current();
    const int error = errno;
    if (m_fd >= 0)
        calls.close(m_fd);
    // Only what this replacement made: when it could not be created, the name is not its own.
    if (m_created)
        unlinkTemporary();
    m_fd = -1;
    m_ok = false;
    m_created = false;
    m_temporary.clear();
    errno = error;
}

bool WinFileReplacement::replaceWhole(const std::string& path, const void* data, size_t size)
{
    WinFileReplacement replacement(path);
    return replacement.write(data, size) && replacement.commit();
}

int WinFileReplacement::removeLeftovers(const std::string& folder,
                                        const std::vector<std::string>& outside)
{
    namespace fs = std::filesystem;
    const std::string suffix = SUFFIX;
    int removed = 0;
    std::error_code error;
    // Links are not followed, so nothing outside the folder is touched.
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                          error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error))
    {
        if (std::find(outside.begin(), outside.end(), walk->path().string()) != outside.end())
        {
            walk.disable_recursion_pending();
            continue;
        }
        const std::string name = walk->path().filename().string();
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const fs::file_status status = walk->symlink_status(error);
        if (error)
            break;
        if ((fs::is_regular_file(status) || fs::is_symlink(status)) &&
            WinFileCalls::current().unlink(walk->path().string()) == 0)
            ++removed;
    }
    return removed;
}
