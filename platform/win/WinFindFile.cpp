/*
 * Runs the whole search in the constructor and keeps the matches as a list, so next only moves an
 * index and later changes on disk do not show. A name without wildcards is looked up directly; one
 * with them is matched against the names read from its folder. A search without a match leaves the
 * list empty.
 */
#include "platform/win/WinFindFile.h"

#include "platform/win/WinFiles.h"
#include "platform/win/WinPath.h"

#include <algorithm>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace
{
bool winFindFillEntry(const std::string& hostPath, const std::string& name, WinFindData& out)
{
    // stat follows links, so a link is listed with its target's size, kind and write permission;
    // one whose target is gone fails here and is left out of the results.
    struct stat info;
    if (::stat(hostPath.c_str(), &info) != 0)
        return false;
    out.name = name;
    out.size = static_cast<uint64_t>(info.st_size);
    out.isFolder = S_ISDIR(info.st_mode);
    out.isReadOnly = (info.st_mode & S_IWUSR) == 0;
    return true;
}
} // namespace

WinFindFile::WinFindFile(const std::string& pattern)
{
    std::string name = WinPath::baseName(pattern);
    if (name.empty())
    {
        WinFiles::setLastError("cannot search '" + pattern + "': no name");
        return;
    }
    if (!WinPath::hasWildcards(name))
    {
        // A plain path finds the entry itself, in the letter case it has on disk.
        std::string host = WinPath::toHost(pattern);
        WinFindData data;
        if (!host.empty() && winFindFillEntry(host, WinPath::baseName(host), data))
            m_entries.push_back(data);
        else if (!host.empty())
            WinFiles::setLastError("cannot find '" + pattern + "'");
        return;
    }
    std::string folder = WinPath::folderPart(pattern);
    // With no folder part, a drive prefix still picks the folder: "C:*.txt" searches "C:", while
    // "*.txt" searches ".".
    if (folder.empty() && pattern.size() > 2 && pattern[1] == ':')
        folder = pattern.substr(0, 2);
    std::string hostFolder = WinPath::toHost(folder.empty() ? std::string(".") : folder);
    if (hostFolder.empty())
        return;
    DIR* dir = ::opendir(hostFolder.c_str());
    if (dir == nullptr)
    {
        WinFiles::setLastError("cannot search '" + pattern + "': no such folder");
        return;
    }
    while (dirent* entry = ::readdir(dir))
    {
        std::string entryName = entry->d_name;
        if (!WinPath::matchPattern(name, entryName))
            continue;
        WinFindData data;
        std::string hostPath = hostFolder == "/" ? "/" + entryName : hostFolder + "/" + entryName;
        if (winFindFillEntry(hostPath, entryName, data))
            m_entries.push_back(data);
    }
    ::closedir(dir);
    // readdir gives no fixed order. "." and ".." go first, the rest sort without regard to case,
    // and names differing only in case fall back to byte order ("A" before "a"), which keeps the
    // result repeatable.
    std::sort(m_entries.begin(), m_entries.end(), [](const WinFindData& a, const WinFindData& b) {
        bool aSpecial = a.name == "." || a.name == "..";
        bool bSpecial = b.name == "." || b.name == "..";
        if (aSpecial != bSpecial)
            return aSpecial;
        int order = ::strcasecmp(a.name.c_str(), b.name.c_str());
        return order != 0 ? order < 0 : a.name < b.name;
    });
    if (m_entries.empty())
        WinFiles::setLastError("no entry matches '" + pattern + "'");
}

bool WinFindFile::next()
{
    // The index stops at the list's size: with two entries it goes 0, 1, 2 and stays there however
    // often next is called.
    if (m_next < m_entries.size())
        ++m_next;
    return hasEntry();
}
