// Two layers in the place of the host's file calls (WinFileCalls), for the tests of what the
// machine keeps, in the style of the refused-writer factories of the serialisation and
// persistence tests: each installs itself while it lives.
//
// CFullDisk: a disk that holds only a budget of bytes more. Past it a write is refused
// (ENOSPC), or, in the close mode, every write is taken and the file's close answers ENOSPC, as
// a file system that allocates late or a network disk does. The tests run privileged in CI,
// where permissions and small mounts prove nothing, so the disk is full in this layer.
//
// CDiskSpace: a disk of a chosen size with a chosen room left, as the medium answers when asked
// (the host's disk is shared and changes under a test); files are written as on the host.
//
// CPowerCut: records every call that changes the medium (opens for writing, writes, fsyncs of
// files and folders, closes, renames, removals) in order, and cuts the power at a chosen call:
// that call and every later one fail (EIO) and change nothing. Like the emulated block devices
// of embedded file systems it keeps what reached the medium: a file's bytes as of its last
// fsync, a folder's names as of the folder's last fsync (what the folder held when the layer
// was made counts as synced). powerCut() then makes the watched folder exactly that, or, for a
// medium that writes a folder's changes in any order, keeps the chosen ones of the changes made
// since; without it the folder stays as the host left it, which is what a killed process leaves.
//
// CKillAtCall: counts the host's file calls (reads' opens included); the at-th ends the process
// (SIGKILL) before it runs, as a kill at that point would. Installed in a child process.
#pragma once

#include "platform/win/WinFileCalls.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace winfaults
{

class CFullDisk : public WinFileCalls
{
public:
    enum EMode
    {
        eRefuseWrite,
        eRefuseClose
    };

    CFullDisk(EMode mode, size_t budget) : m_mode(mode), m_budget(budget)
    {
        WinFileCalls::install(this);
    }
    ~CFullDisk() override { WinFileCalls::install(nullptr); }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    ssize_t write(int fd, const void* data, size_t size) override
    {
        const size_t room = m_budget - std::min(m_budget, m_used);
        if (m_mode == eRefuseWrite && size > room)
        {
            // A write that fits in part is taken in part, as the host does.
            if (room == 0)
            {
                errno = ENOSPC;
                return -1;
            }
            size = room;
        }
        const ssize_t written = WinFileCalls::write(fd, data, size);
        if (written > 0)
        {
            m_used += static_cast<size_t>(written);
            if (m_used > m_budget)
                m_over.insert(fd);
        }
        return written;
    }
    int close(int fd) override
    {
        const bool over = m_over.erase(fd) != 0;
        const int result = WinFileCalls::close(fd);
        if (m_mode == eRefuseClose && over)
        {
            errno = ENOSPC;
            return -1;
        }
        return result;
    }

private:
    EMode m_mode;
    size_t m_budget;
    size_t m_used = 0;
    std::set<int> m_over;
};

class CDiskSpace : public WinFileCalls
{
public:
    CDiskSpace(uint64_t available, uint64_t total) : m_available(available), m_total(total)
    {
        WinFileCalls::install(this);
    }
    ~CDiskSpace() override { WinFileCalls::install(nullptr); }
    CDiskSpace(const CDiskSpace&) = delete;
    CDiskSpace& operator=(const CDiskSpace&) = delete;

    void setAvailable(uint64_t available) { m_available.store(available); }
    int statvfs(const std::string& path, struct statvfs& info) override
    {
        if (WinFileCalls::statvfs(path, info) != 0)
            return -1;
        // Counted in blocks of one byte.
        info.f_frsize = 1;
        info.f_blocks = m_total;
        info.f_bavail = m_available.load();
        info.f_bfree = m_available.load();
        return 0;
    }

private:
    std::atomic<uint64_t> m_available;
    const uint64_t m_total;
};

class CPowerCut : public WinFileCalls
{
public:
    // root: the folder whose files the power cut acts on (a host path).
    explicit CPowerCut(const std::string& root) : m_root(std::filesystem::weakly_canonical(root))
    {
        namespace fs = std::filesystem;
        std::error_code error;
        m_synced[m_root.string()];
        for (fs::recursive_directory_iterator walk(m_root, error), end; !error && walk != end;
             walk.increment(error))
        {
            if (walk->is_directory() && !walk->is_symlink())
                m_synced[walk->path().string()];
            else if (walk->is_regular_file() && !walk->is_symlink())
                noteFileSynced(walk->path().string());
        }
        WinFileCalls::install(this);
    }
    ~CPowerCut() override { WinFileCalls::install(nullptr); }
    CPowerCut(const CPowerCut&) = delete;
    CPowerCut& operator=(const CPowerCut&) = delete;

    // The step-th recorded call (from 1) fails, and every later call.
    void cutAt(int step) { m_cutAt = step; }
    // The first recorded call whose entry in the log begins with this (e.g. "rename") fails,
    // and every later call.
    void cutAtFirst(const std::string& entry) { m_cutAtEntry = entry; }
    bool isCut() const { return m_cut; }
    // Calls recorded so far, each as "<call> <file name> ..." without folders.
    const std::vector<std::string>& getLog() const { return m_log; }
    int getSteps() const { return static_cast<int>(m_log.size()); }

    // What a power cut leaves: every folder under the root holds the names it held at its last
    // fsync, each with the bytes of its file's last fsync.
    void powerCut()
    {
        powerCut([](const std::string&) { return false; });
    }
    // The same on a medium that writes a folder's changes in any order: a name whose entry
    // changed since the folder's last fsync (made, removed or renamed onto) is as it is now when
    // keepUnsynced(name) holds, as at that fsync otherwise. The two names of a rename count
    // apart, which no medium splits: meant for the removals and new names between two fsyncs.
    template <class Keep> void powerCut(Keep keepUnsynced)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        std::vector<fs::path> present;
        std::map<std::string, std::map<std::string, CFileId>> now;
        for (fs::recursive_directory_iterator walk(m_root, error), end; !error && walk != end;
             walk.increment(error))
        {
            if (walk->is_directory() && !walk->is_symlink())
                continue;
            present.push_back(walk->path());
            struct stat info;
            if (::lstat(walk->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
                now[walk->path().parent_path().string()][walk->path().filename().string()] =
                    idOf(info);
        }
        for (const fs::path& path : present)
            ::unlink(path.c_str());
        for (const auto& [folder, synced] : m_synced)
        {
            if (!fs::is_directory(folder))
                continue;
            std::map<std::string, CFileId> names = synced;
            for (const auto& [name, file] : now[folder])
                if ((synced.count(name) == 0 || synced.at(name) != file) && keepUnsynced(name))
                    names[name] = file;
            for (const auto& [name, file] : synced)
                if (now[folder].count(name) == 0 && keepUnsynced(name))
                    names.erase(name);
            for (const auto& [name, file] : names)
            {
                const auto content = m_contents.find(file);
                std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc)
                    << (content != m_contents.end() ? content->second : std::string());
            }
        }
    }

    int open(const std::string& path, int flags, mode_t mode) override
    {
        const bool writing = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
        struct stat before;
        const bool existed = ::lstat(path.c_str(), &before) == 0;
        if (writing ? refused("open " + nameOf(path)) : m_cut)
        {
            errno = EIO;
            return -1;
        }
        const int fd = WinFileCalls::open(path, flags, mode);
        struct stat info;
        if (fd >= 0 && ::fstat(fd, &info) == 0)
        {
            // A new file: nothing of it is on the medium yet, whatever file had its number.
            if (!existed)
                ++m_generations[{info.st_dev, info.st_ino}];
            m_names[fd] = nameOf(path);
            if (writing)
                m_writers.insert(fd);
        }
        return fd;
    }
    ssize_t write(int fd, const void* data, size_t size) override
    {
        if (refused("write " + m_names[fd] + " " + std::to_string(size)))
            return -1;
        return WinFileCalls::write(fd, data, size);
    }
    int fsync(int fd) override
    {
        if (refused("fsync " + m_names[fd]))
            return -1;
        struct stat info;
        if (::fstat(fd, &info) != 0)
            return -1;
        if (S_ISDIR(info.st_mode))
            noteFolderSynced(fdPath(fd));
        else
            m_contents[idOf(info)] = contentOf(fd, info);
        return 0;
    }
    int close(int fd) override
    {
        const bool writer = m_writers.erase(fd) != 0;
        const bool refuse = writer ? refused("close " + m_names[fd]) : m_cut;
        m_names.erase(fd);
        // The descriptor goes whatever the power does.
        const int result = WinFileCalls::close(fd);
        if (refuse)
        {
            errno = EIO;
            return -1;
        }
        return result;
    }
    int rename(const std::string& from, const std::string& to, bool replace) override
    {
        if (refused("rename " + nameOf(from) + " " + nameOf(to)))
            return -1;
        return WinFileCalls::rename(from, to, replace);
    }
    int unlink(const std::string& path) override
    {
        if (refused("unlink " + nameOf(path)))
            return -1;
        return WinFileCalls::unlink(path);
    }

private:
    // A file is its device, its number and how often that number was given to a new file.
    using CFileId = std::tuple<dev_t, ino_t, int>;

    CFileId idOf(const struct stat& info)
    {
        return {info.st_dev, info.st_ino, m_generations[{info.st_dev, info.st_ino}]};
    }
    static std::string nameOf(const std::string& path)
    {
        return std::filesystem::path(path).filename().string();
    }
    static std::string fdPath(int fd)
    {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
    }
    // The file's bytes now, also for a descriptor open for writing only.
    static std::string contentOf(int fd, const struct stat& info)
    {
        std::string bytes(static_cast<size_t>(info.st_size), '\0');
        const int reader =
            ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = reader >= 0 ? ::pread(reader, bytes.data(), bytes.size(), 0) : -1;
        if (reader >= 0)
            ::close(reader);
        bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return bytes;
    }

    // Records a changing call; true when the power is off for it.
    bool refused(const std::string& entry)
    {
        if (m_cut)
        {
            errno = EIO;
            return true;
        }
        m_log.push_back(entry);
        if (getSteps() == m_cutAt ||
            (!m_cutAtEntry.empty() && entry.compare(0, m_cutAtEntry.size(), m_cutAtEntry) == 0))
        {
            m_cut = true;
            errno = EIO;
        }
        return m_cut;
    }
    void noteFileSynced(const std::string& path)
    {
        struct stat info;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        if (::fstat(fd, &info) == 0)
        {
            m_contents[idOf(info)] = contentOf(fd, info);
            const std::filesystem::path file(path);
            m_synced[file.parent_path().string()][file.filename().string()] = idOf(info);
        }
        ::close(fd);
    }
    void noteFolderSynced(const std::string& folder)
    {
        namespace fs = std::filesystem;
        // Only the watched folders: a power cut acts on nothing else.
        const std::string root = m_root.string();
        if (folder != root && folder.compare(0, root.size() + 1, root + "/") != 0)
            return;
        std::map<std::string, CFileId>& names = m_synced[folder];
        names.clear();
        std::error_code error;
        for (fs::directory_iterator walk(folder, error), end; !error && walk != end;
             walk.increment(error))
        {
            struct stat info;
            if (::lstat(walk->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
                names[walk->path().filename().string()] = idOf(info);
        }
    }

    std::filesystem::path m_root;
    std::map<std::pair<dev_t, ino_t>, int> m_generations;
    std::map<CFileId, std::string> m_contents;
    std::map<std::string, std::map<std::string, CFileId>> m_synced;
    std::map<int, std::string> m_names;
    std::set<int> m_writers;
    std::vector<std::string> m_log;
    int m_cutAt = 0;
    std::string m_cutAtEntry;
    bool m_cut = false;
};

class CKillAtCall : public WinFileCalls
{
public:
    // at 0: none kills, the calls are only counted.
    explicit CKillAtCall(int at) : m_at(at) { WinFileCalls::install(this); }
    ~CKillAtCall() override { WinFileCalls::install(nullptr); }
    CKillAtCall(const CKillAtCall&) = delete;
    CKillAtCall& operator=(const CKillAtCall&) = delete;

    int open(const std::string& path, int flags, mode_t mode) override
    {
        point();
        return WinFileCalls::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, size_t size) override
    {
        point();
        return WinFileCalls::write(fd, data, size);
    }
    int fsync(int fd) override
    {
        point();
        return WinFileCalls::fsync(fd);
    }
    int close(int fd) override
    {
        point();
        return WinFileCalls::close(fd);
    }
    int rename(const std::string& from, const std::string& to, bool replace) override
    {
        point();
        return WinFileCalls::rename(from, to, replace);
    }
    int unlink(const std::string& path) override
    {
        point();
        return WinFileCalls::unlink(path);
    }
    int calls = 0;

private:
    void point()
    {
        if (++calls == m_at)
            ::raise(SIGKILL);
    }
    int m_at;
};

} // namespace winfaults
