// A fresh machine layout in a temporary directory: <tmp>/t52sim as the module path, its data
// folder <tmp>/AppData with drive V: inside, and the data folder as current folder. Removed
// again when the test ends, after the process's current folder is back where it was.
#pragma once

#include "platform/win/WinFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// Keeps the process's current folder and goes back there when it goes, so that a test which
// enters a temporary folder (or makes a file-access factory, which enters the data folder)
// leaves the next test of the same process where it started.
class WinCurrentFolderGuard
{
public:
    WinCurrentFolderGuard()
    {
        std::error_code error;
        m_folder = std::filesystem::current_path(error);
    }
    // The host layer's own current folder goes back with the process's.
    ~WinCurrentFolderGuard()
    {
        if (!m_folder.empty())
            WinFolders::setCurrentFolder(m_folder.string());
    }
    WinCurrentFolderGuard(const WinCurrentFolderGuard&) = delete;
    WinCurrentFolderGuard& operator=(const WinCurrentFolderGuard&) = delete;

private:
    std::filesystem::path m_folder;
};

class WinTestFolder
{
public:
    WinTestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "t52win.XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            root = pattern;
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
        m_previousFolder.reset();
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
    // Made first and undone before the folder is removed.
    std::optional<WinCurrentFolderGuard> m_previousFolder{std::in_place};
};
