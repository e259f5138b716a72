// The one way the machine replaces a file it keeps, so that a full disk, a kill or a power cut
// leaves the file with its old bytes or all its new ones, never torn and never gone.
//
// The new bytes go to "<name>.new": any leftover of that name is removed first, and the file
// is created exclusively and without following a link, so nothing planted under that name is
// ever written through; it gets the permissions of the file it replaces. A folder or a
// read-only file is not replaced. Every write is checked. commit puts the file on the medium
// (fsync), checks its close, renames it over the target and puts the folder on the medium. Any
// failure on the way removes "<name>.new", leaves the target byte for byte and answers false, with
// the reason in WinFiles::lastError. A replacement that is not committed removes its "<name>.new"
// when it goes. A kill leaves at most a "<name>.new" beside the old file: removeLeftovers,
// called when the machine starts, removes those in the machine's own folders, so they are never
// read as data.
//
// Paths are host paths. All host calls go through WinFileCalls. One thread at a time.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

class WinFileReplacement
{
public:
    static constexpr const char* SUFFIX = ".new";

    // root: a host folder path lies below (the machine's folder it writes into): the folder of
    // the new file is then reached from it without following a link on any step
    // (WinFiles::walkBelow), and the new file is made, checked and renamed in that folder, so a
    // folder on the way swapped for a link after the walk leads none of it elsewhere.
    explicit WinFileReplacement(const std::string& path, const std::string& root = "");
    ~WinFileReplacement();
    WinFileReplacement(const WinFileReplacement&) = delete;
    WinFileReplacement& operator=(const WinFileReplacement&) = delete;

    // True while every step so far worked.
    bool isOk() const { return m_fd >= 0 && m_ok; }
    // Appends at the current position; false (and not ok from now on) when any byte was refused.
    bool write(const void* data, size_t size);
    // Moves the position (whence as lseek); the new file's own bytes only.
    bool seek(off_t offset, int whence);
    off_t tell();
    // The new file's permission bits (a copy keeps its source's).
    bool setMode(mode_t mode);
    // On commit, the file it replaces stays under this host path (an older one there goes).
    void keepPrevious(const std::string& backupPath) { m_backup = backupPath; }
    // Puts the new bytes in the target's place, durably; false leaves the target as it was.
    bool commit();
    // Removes the new bytes; the target stays as it was.
    void abandon();

    const std::string& getPath() const { return m_path; }

    // The whole file at once.
    static bool replaceWhole(const std::string& path, const void* data, size_t size);
    // Removes what replacements cut short by a kill left under the folder and its sub-folders
    // (links to folders are not followed), except below the folders named in outside (host
    // paths), which are not the caller's own; answers how many.
    static int removeLeftovers(const std::string& folder,
                               const std::vector<std::string>& outside = {});

private:
    bool fail(const char* what);
    // Removes "<name>.new": in the folder the walk reached, with a root.
    int unlinkTemporary();
    // Gives the old file, stepped aside as the backup, its name back (backupLeaf: the backup's
    // name in the walked folder, empty when it is not there).
    void putBackPrevious(const std::string& backupLeaf);

    std::string m_path;
    std::string m_temporary;
    std::string m_backup;
    int m_fd = -1;
    // The folder of the new file as the walk from root reached it; -1 without a root.
    int m_folder = -1;
    // The names of the new file and of the target in that folder.
    std::string m_leaf;
    std::string m_targetLeaf;
    bool m_created = false;
    bool m_ok = false;
};
