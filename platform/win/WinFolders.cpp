/*
 * Works out where each Windows folder lies on the host, from a root that was set, else from the
 * environment or the process itself. The four roots that can be set share one record, read and
 * written under its lock, where an empty string means not set. The module path and the current
 * folder are filled in at first use and kept, while environment variables are read again on each
 * call that needs them. The data folder is derived from the module path each time, so setting that
 * path moves it too.
 */
#include "platform/win/WinFolders.h"

#include "platform/win/WinFiles.h"
#include "platform/win/WinPath.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace
{
struct WinFoldersRoots
{
    std::mutex lock;
    std::string modulePath;
    std::string currentFolder;
    std::string commonAppData;
    std::string tempFolder;
};

WinFoldersRoots& winFoldersRoots()
{
    // Built at first use, so static initialisers in other sources can already ask for a folder.
    static WinFoldersRoots roots;
    return roots;
}

std::string winFoldersTrimmed(std::string path)
{
    // The size test keeps the root: "/a//" becomes "/a", but "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string winFoldersEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string winFoldersExecutable()
{
    char buffer[4096];
    // readlink writes no terminating zero, so the string is built from the length it returns.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return "/t52sim";
    return std::string(buffer, static_cast<size_t>(n));
}

std::string winFoldersWorkingFolder()
{
    char buffer[4096];
    // Fails when the folder was removed or its path does not fit the buffer.
    if (::getcwd(buffer, sizeof(buffer)) == nullptr)
        return "/";
    return buffer;
}
} // namespace

std::string WinFolders::getModulePath()
{
    WinFoldersRoots& roots = winFoldersRoots();
    std::lock_guard<std::mutex> guard(roots.lock);
    if (roots.modulePath.empty())
        roots.modulePath = winFoldersExecutable();
    return roots.modulePath;
}

void WinFolders::setModulePath(const std::string& path)
{
    WinFoldersRoots& roots = winFoldersRoots();
    std::lock_guard<std::mutex> guard(roots.lock);
    roots.modulePath = WinPath::normalise(path);
}

std::string WinFolders::getModuleFolder()
{
    // getModulePath takes the lock itself. It is not recursive, so it must not be held here.
    std::string module = getModulePath();
    size_t slash = module.rfind('/');
    // The cut keeps the slash so that "/t52sim" gives "/" and not an empty string; "/opt/m/t52sim"
    // gives "/opt/m/", trimmed to "/opt/m".
    return slash == std::string::npos ? std::string(".")
                                      : winFoldersTrimmed(module.substr(0, slash + 1));
}

std::string WinFolders::getDataFolder()
{
    std::string folder = getModuleFolder();
    return folder == "/" ? "/AppData" : folder + "/AppData";
}

std::string WinFolders::getDriveFolder(char letter)
{
    // Either case of the letter will do. The cast matters because toupper is undefined for a
    // negative char.
    if (std::toupper(static_cast<unsigned char>(letter)) != 'V')
        return std::string();
    std::string configured = winFoldersEnv("T52_DRIVE_V");
    if (!configured.empty())
        return winFoldersTrimmed(WinPath::normalise(configured));
    return getDataFolder() + "/V";
}

std::string WinFolders::getCurrentFolder()
{
    WinFoldersRoots& roots = winFoldersRoots();
    std::lock_guard<std::mutex> guard(roots.lock);
    if (roots.currentFolder.empty())
        roots.currentFolder = winFoldersWorkingFolder();
    return roots.currentFolder;
}

bool WinFolders::setCurrentFolder(const std::string& path)
{
    std::string host = WinPath::toHost(path);
    WinFileAttributes attributes;
    // Checked before the lock is taken and before anything is stored, so a refusal leaves the
    // current folder as it was.
    if (host.empty() || !WinFiles::getAttributes(path, attributes) || !attributes.isFolder)
    {
        WinFiles::setLastError("cannot make '" + path + "' the current folder: no such folder");
        return false;
    }
    WinFoldersRoots& roots = winFoldersRoots();
    std::lock_guard<std::mutex> guard(roots.lock);
    roots.currentFolder = winFoldersTrimmed(host);
    // Code that opens relative names without this layer finds the same files.
    if (::chdir(roots.currentFolder.c_str()) != 0)
        WinFiles::setLastError("cannot enter '" + roots.currentFolder + "'");
    // Also reached when chdir fails: the stored folder counts, and only the last error tells of
    // it.
    return true;
}

std::string WinFolders::getCommonAppDataFolder()
{
    {
        WinFoldersRoots& roots = winFoldersRoots();
        std::lock_guard<std::mutex> guard(roots.lock);
        if (!roots.commonAppData.empty())
            return roots.commonAppData;
    }
    std::string xdg = winFoldersEnv("XDG_DATA_HOME");
    if (!xdg.empty())
        return winFoldersTrimmed(WinPath::normalise(xdg));
    std::string home = winFoldersEnv("HOME");
    return winFoldersTrimmed(WinPath::normalise(home.empty() ? "/" : home)) + "/.local/share";
}

void WinFolders::setCommonAppDataFolder(const std::string& path)
{
    WinFoldersRoots& roots = winFoldersRoots();
    std::lock_guard<std::mutex> guard(roots.lock);
    // An empty path is stored as it is, which makes the getter fall back to the environment again.
    roots.commonAppData = path.empty() ? path : winFoldersTrimmed(WinPath::normalise(path));
}

std::string WinFolders::getTempFolder()
{
    std::string folder;
    {
        WinFoldersRoots& roots = winFoldersRoots();
        std::lock_guard<std::mutex> guard(roots.lock);
        folder = roots.tempFolder;
    }
    if (folder.empty())
        folder = winFoldersEnv("TMPDIR");
    if (folder.empty())
        folder = "/tmp";
    // Trimmed first, so that exactly one separator is added: "/tmp" and "/tmp/" both end as
    // "/tmp/".
    folder = winFoldersTrimmed(WinPath::normalise(folder));
    return folder == "/" ? folder : folder + "/";
}

void WinFolders::setTempFolder(const std::string& path)
{
    WinFoldersRoots& roots = winFoldersRoots();
    std::lock_guard<std::mutex> guard(roots.lock);
    roots.tempFolder = path;
}

void WinFolders::reset()
{
    // The process's working folder is not moved back: the next getCurrentFolder takes whichever
    // folder the process is in by then.
    WinFoldersRoots& roots = winFoldersRoots();
    std::lock_guard<std::mutex> guard(roots.lock);
    roots.modulePath.clear();
    roots.currentFolder.clear();
    roots.commonAppData.clear();
    roots.tempFolder.clear();
}
