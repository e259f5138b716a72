// The host's file calls under everything the machine keeps on its medium: opening, writing,
// putting a file or a folder on the medium (fsync), closing, renaming and removing, and asking
// how much room the medium has. The
// machine's file code makes these calls through current(), which is the host itself unless a
// layer is installed in its place: the tests install one that refuses writes once a disk is
// full, or one that records every call and plays a power cut. Paths are host paths; answers and
// errno are the host's (-1 and errno on failure).
//
// Any thread. A layer is installed and removed while no file is being written, and lives until
// it is removed.
#pragma once

#include <cstddef>
#include <string>
#include <sys/statvfs.h>
#include <sys/types.h>

class WinFileCalls
{
public:
    virtual ~WinFileCalls() = default;

    virtual int open(const std::string& path, int flags, mode_t mode);
    virtual ssize_t write(int fd, const void* data, size_t size);
    // Puts what was written to the file, or a folder's entries, on the medium.
    virtual int fsync(int fd);
    virtual int close(int fd);
    // replace false: fails (EEXIST) when to exists.
    virtual int rename(const std::string& from, const std::string& to, bool replace);
    virtual int unlink(const std::string& path);
    // The medium's blocks of the file system holding path, as statvfs answers them.
    virtual int statvfs(const std::string& path, struct statvfs& info);

    // The same calls on a name in an open folder (dir), so a folder on the way that is swapped
    // for a link after dir was reached cannot lead them elsewhere. path is the host path of the
    // name: a layer in the host's place sees the call above made with it, and when the layer
    // passes that call on to the host, the host makes it relative to dir. Both names of a
    // rename are in dir.
    int openAt(int dir, const std::string& name, const std::string& path, int flags, mode_t mode);
    int renameAt(int dir, const std::string& fromName, const std::string& from,
                 const std::string& toName, const std::string& to, bool replace);
    int unlinkAt(int dir, const std::string& name, const std::string& path);

    // The layer in use: the host's own unless one is installed.
    static WinFileCalls& current();
    // Puts a layer in the host's place; null gives the host back.
    static void install(WinFileCalls* layer);

    // Writes all bytes, again after a short write or an interruption; false when the host
    // refused some (errno tells why).
    static bool writeAll(int fd, const void* data, size_t size);
    // Puts the folder's entries (a rename or a new file in it) on the medium.
    static bool syncFolder(const std::string& folder);
    // The same for the open folder dir, whose host path is folder (what a layer sees).
    static bool syncFolderAt(int dir, const std::string& folder);
    // The folder of a host path: "." for a bare name, "/" for a name at the root.
    static std::string folderOf(const std::string& path);
};
