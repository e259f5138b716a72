// Windows paths as the machine software writes them, mapped onto host paths.
//
// A machine path may use '\' or '/' and runs of them, may begin with a drive letter ("V:" or
// "v:"), and may name existing files in any letter case. toHost turns it into the host path
// of the same file: separators become one '/', a drive letter becomes its folder (WinFolders),
// a relative path is taken from the current folder, "." and ".." are resolved by name as
// Windows does, and each existing component is found regardless of letter case. Components
// that do not exist yet keep the case they were given, so a new file is created under that
// name. Any thread; no state of its own.
#pragma once

#include <string>

class WinPath
{
public:
    // The host path for a machine path; empty (and WinFiles::lastError set) for an empty path
    // or a drive the machine has not.
    static std::string toHost(const std::string& path);

    // Separators only: every '\' becomes '/', runs collapse into one.
    static std::string normalise(const std::string& path);

    // True when the path stays inside whatever folder it is taken from: it is not empty, not
    // absolute, has no drive letter and no ".." component. Names read from files or messages
    // are checked with it before they reach the file system.
    static bool staysInside(const std::string& path);

    // True when a component of the path is "..".
    static bool climbsUp(const std::string& path);

    // The part after the last '\' or '/' (all of it when there is none), and the part up to
    // and including that separator (empty when there is none).
    static std::string baseName(const std::string& path);
    static std::string folderPart(const std::string& path);

    // Windows wildcard matching ('*' any run, '?' one character, a trailing ".*" also matching
    // a name without extension), regardless of letter case.
    static bool matchPattern(const std::string& pattern, const std::string& name);

    // Whether a name contains the wildcards '*' or '?'.
    static bool hasWildcards(const std::string& name);
};
