// Files and folders of the host, as the Windows file calls of the machine software expect
// them. Every path is a machine path mapped through WinPath.
//
// Each operation answers whether it worked; when it did not, lastError tells why, naming the
// path, for the calling thread only (as GetLastError does). A move never replaces an existing
// file, as the Windows move the machine software relies on. Any thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct WinFileAttributes
{
    bool isFolder = false;
    bool isReadOnly = false;
    uint64_t size = 0;
};

class WinFiles
{
public:
    static bool exists(const std::string& path);
    static bool getAttributes(const std::string& path, WinFileAttributes& out);

    // Deletes a file; a folder is refused.
    static bool deleteFile(const std::string& path);

    // Deletes the file name in the open folder (as walkBelow gives it), not by its path, which
    // names it for the messages and the file calls' layers; a folder is refused.
    static bool deleteIn(int folder, const std::string& name, const std::string& path);

    // Renames or moves a file or folder; fails when the target exists (in any letter case).
    static bool moveFile(const std::string& from, const std::string& to);

    // Puts a file in the place of another in one step: the target, when there is one, is
    // replaced (a folder is refused). What replaces a file that must never be half written.
    static bool replaceFile(const std::string& from, const std::string& to);

    // Copies a file with its read-only flag; with failIfExists an existing target is refused,
    // otherwise a writable target is replaced. The copy takes the target's place whole, through
    // WinFileReplacement: a copy that fails leaves the target as it was.
    static bool copyFile(const std::string& from, const std::string& to, bool failIfExists);

    // Creates one folder (its parent must exist); an existing one is a failure.
    static bool createFolder(const std::string& path);

    // Removes a folder, only when it is empty.
    static bool removeFolder(const std::string& path);

    // The read-only flag: a file without write permission.
    static bool setReadOnly(const std::string& path, bool readOnly);

    // Bytes available to this process and total bytes of the file system holding the path.
    static bool getDiskSpace(const std::string& path, uint64_t& available, uint64_t& total);

    // A C stream on the file (stdio modes); null on failure. The file is opened without waiting
    // and kept only when it is a regular file: a FIFO, a device or a folder in its place is
    // refused at once ("it is not a regular file"), and a "w" mode truncates only such a file.
    static FILE* openStream(const std::string& path, const char* mode);
    enum class ELinks
    {
        eFollow,
        // A symbolic link in the file's place, or a file with a second name (a hard link), is
        // refused, not opened: nothing is read from or written to where it points (the folders
        // on the way are followed; openBelow follows none).
        eRefuse
    };
    static FILE* openStream(const std::string& path, const char* mode, ELinks links);

    // A C stream for reading a file below folder (both machine paths) that is opened only when
    // it is a regular file reached without following a symbolic link below the folder (the
    // folder itself may be one): a link, FIFO, device, socket or folder is refused without
    // being opened for reading, so it can neither block nor lead the reader elsewhere. Null on
    // refusal or failure.
    static FILE* openRegularStream(const std::string& folder, const std::string& path);

    // As openRegularStream, in any stdio mode: the folder holding the file is reached step by
    // step from folder, each step opened without following a link, and the file opened is kept
    // only when it is the one in that folder, so no check stands apart from the open. oneName
    // also refuses a file with a second name (a hard link). Folders on the way are not made.
    static FILE* openBelow(const std::string& folder, const std::string& path, const char* mode,
                           bool oneName);

    // The walk of openBelow: the open folder holding the last step of rest (a host path below
    // the host folder root), with rest cut to that step; -1 when a step is a symbolic link or
    // cannot be opened (lastError names path and the step).
    static int walkBelow(const std::string& root, std::string& rest, const std::string& path);

    // Why the calling thread's last failed operation failed.
    static std::string lastError();
    static void setLastError(const std::string& text);
    // Whether that failure was a refusal of what stands in the file's place or on its way (a
    // link, a FIFO, a device, a folder, a second name), not an error of the host.
    static bool lastWasRefusal();
};
