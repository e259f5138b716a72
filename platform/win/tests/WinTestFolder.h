// A fresh machine layout in a temporary directory: <tmp>/t52sim as the module path, its data
// folder <tmp>/AppData with drive V: inside, and the data folder as current folder. Removed
// again when the test ends, and the process's own current folder is restored, so a later test
// that starts a program or opens a relative name does not find itself in a folder that is gone.
#pragma once

#include "platform/win/WinFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class WinTestFolder
{
public:
    WinTestFolder()
    {
        std::error_code ignored;
        previousFolder = std::filesystem::current_path(ignored);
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
        std::error_code ignored;
        if (!previousFolder.empty())
            std::filesystem::current_path(previousFolder, ignored);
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
    std::filesystem::path previousFolder;
};
