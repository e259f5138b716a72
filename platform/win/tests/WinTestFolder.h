// A fresh machine layout in a temporary directory: <tmp>/t52sim as the module path, its data
// folder <tmp>/AppData with drive V: inside, and the data folder as current folder. Removed
// again when the test ends, the process's current folder given back first, so the tests after
// it in the same process do not run in a folder that no longer exists.
#pragma once

#include "platform/win/WinFolders.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class WinTestFolder
{
public:
    WinTestFolder()
    {
        char previous[PATH_MAX];
        if (::getcwd(previous, sizeof previous) != nullptr)
            m_previousFolder = previous;
        char pattern[] = "/tmp/t52win.XXXXXX";
        root = ::mkdtemp(pattern);
        std::filesystem::create_directories(root + "/AppData/V");
        ::unsetenv("T52_DRIVE_V");
        WinFolders::reset();
        WinFolders::setModulePath(root + "/t52sim");
        WinFolders::setCommonAppDataFolder(root + "/common");
        WinFolders::setTempFolder(root + "/temp");
        WinFolders::setCurrentFolder(root + "/AppData");
    }
    ~WinTestFolder()
    {
        if (m_previousFolder.empty() || ::chdir(m_previousFolder.c_str()) != 0)
            (void)!::chdir("/");
        std::error_code ignored;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root, ignored);
        WinFolders::reset();
    }

    std::string data() const { return root + "/AppData"; }

    void write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::path path = root + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    std::string read(const std::string& relative) const
    {
        std::ifstream in(root + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool has(const std::string& relative) const
    {
        return std::filesystem::exists(root + "/" + relative);
    }

    std::string root;

private:
    std::string m_previousFolder;
};
