#include "platform/win/WinPath.h"

#include "platform/win/WinFiles.h"
#include "platform/win/WinFolders.h"

#include <cctype>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace
{
bool winPathIsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool winPathHasDrive(const std::string& path)
{
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

std::vector<std::string> winPathComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path)
    {
        if (winPathIsSeparator(c))
        {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        }
        else
            part += c;
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

std::string winPathJoin(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The name of an entry of folder that equals name regardless of letter case; the exact name
// wins, else the first in the folder's order. Empty when none does.
std::string winPathFindCase(const std::string& folder, const std::string& name)
{
    struct stat info;
    if (::lstat(winPathJoin(folder, name).c_str(), &info) == 0)
        return name;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return std::string();
    std::string found;
    while (dirent* entry = ::readdir(dir))
    {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0)
        {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool winPathMatchFrom(const char* pattern, const char* name)
{
    // Iterative wildcard match with one back-tracking point for the last '*'.
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0')
    {
        if (*pattern == '*')
        {
            starPattern = ++pattern;
            starName = name;
        }
        else if (*pattern == '?' || std::tolower(static_cast<unsigned char>(*pattern)) ==
                                        std::tolower(static_cast<unsigned char>(*name)))
        {
            ++pattern;
            ++name;
        }
        else if (starPattern != nullptr)
        {
            pattern = starPattern;
            name = ++starName;
        }
        else
            return false;
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}
} // namespace

std::string WinPath::normalise(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path)
    {
        if (winPathIsSeparator(c))
        {
            if (out.empty() || out.back() != '/')
                out += '/';
        }
        else
            out += c;
    }
    return out;
}

std::string WinPath::toHost(const std::string& path)
{
    if (path.empty())
    {
        WinFiles::setLastError("empty path");
        return std::string();
    }
    std::string base;
    std::string rest = path;
    if (winPathHasDrive(path))
    {
        base = WinFolders::getDriveFolder(path[0]);
        if (base.empty())
        {
            WinFiles::setLastError(std::string("'") + path + "': the machine has no drive " +
                                   path.substr(0, 2));
            return std::string();
        }
        rest = path.substr(2);
    }
    else if (winPathIsSeparator(path[0]))
        base = "/";
    else
        base = WinFolders::getCurrentFolder();

    // The drive's folder is the root of a drive path: ".." does not leave it. Other paths climb
    // as far as the host root.
    std::vector<std::string> baseParts = winPathComponents(base);
    const size_t floor = winPathHasDrive(path) ? baseParts.size() : 0;
    std::vector<std::string> parts = baseParts;
    for (const std::string& part : winPathComponents(rest))
    {
        if (part == ".")
            continue;
        if (part == "..")
        {
            if (parts.size() > floor)
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }

    // The base is ours and exact; each further component is looked up without regard to case
    // until one does not exist.
    std::string host = "/";
    bool lookUp = true;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        std::string name = parts[i];
        if (i >= baseParts.size() || parts[i] != baseParts[i])
        {
            if (lookUp)
            {
                std::string found = winPathFindCase(host, name);
                if (found.empty())
                    lookUp = false;
                else
                    name = found;
            }
        }
        host = winPathJoin(host, name);
    }
    return host;
}

bool WinPath::staysInside(const std::string& path)
{
    return !path.empty() && !winPathIsSeparator(path[0]) && !winPathHasDrive(path) &&
           !climbsUp(path);
}

bool WinPath::climbsUp(const std::string& path)
{
    for (const std::string& part : winPathComponents(path))
    {
        if (part == "..")
            return true;
    }
    return false;
}

std::string WinPath::baseName(const std::string& path)
{
    size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string WinPath::folderPart(const std::string& path)
{
    size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

bool WinPath::matchPattern(const std::string& pattern, const std::string& name)
{
    if (winPathMatchFrom(pattern.c_str(), name.c_str()))
        return true;
    // "name.*" also finds "name", and "*.*" everything, as on Windows.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string::npos)
        return winPathMatchFrom(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    return false;
}

bool WinPath::hasWildcards(const std::string& name)
{
    return name.find_first_of("*?") != std::string::npos;
}
