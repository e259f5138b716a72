// A copy of the program and its data folder in a temporary folder of its own, for the benchmarks
// that start the machine as a process: the build's own data folder is never written. Removed
// when it goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace benchmode
{

// The folder of the running benchmark, where the build put `t52sim` and its data folder.
inline std::filesystem::path ownFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

class TempMachine
{
public:
    TempMachine()
    {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "t52bench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        m_dir = pattern;
        fs::copy_file(ownFolder() / "t52sim", m_dir / "t52sim");
        fs::copy(ownFolder() / "AppData", m_dir / "AppData", fs::copy_options::recursive);
    }
    ~TempMachine()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    TempMachine(const TempMachine&) = delete;
    TempMachine& operator=(const TempMachine&) = delete;

    std::filesystem::path dir() const { return m_dir; }
    std::string program() const { return (m_dir / "t52sim").string(); }
    std::filesystem::path data() const { return m_dir / "AppData"; }

private:
    std::filesystem::path m_dir;
};

} // namespace benchmode
