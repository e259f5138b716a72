// A copy of the build's machine in a folder of its own under the temporary folder: the data
// folder beside the running program (and the program itself, when asked), so that whatever a
// test or a fuzz target writes lands in the copy and the build's own data folder stays as the
// build made it. Used by the process tools' machine copies and by the fuzz targets' replay.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace t52process
{

// The folder of the running program.
inline std::filesystem::path programFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

// Makes "<temporary folder>/<tag>.XXXXXX" holding a copy of the program folder's "AppData" and,
// when program names one, a copy of that program. Answers the folder made, or an empty path when it
// cannot be made whole (then nothing of it is left).
inline std::filesystem::path copyMachineFolder(const std::string& tag, const std::string& program)
{
    namespace fs = std::filesystem;
    const fs::path from = programFolder();
    std::string pattern = (fs::temp_directory_path() / (tag + ".XXXXXX")).string();
    if (from.empty() || ::mkdtemp(pattern.data()) == nullptr)
        return {};
    const fs::path dir = pattern;
    std::error_code error;
    if (!program.empty())
        fs::copy_file(from / program, dir / program, error);
    if (!error)
        fs::copy(from / "AppData", dir / "AppData", fs::copy_options::recursive, error);
    if (!error && !fs::is_directory(dir / "AppData", error))
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error)
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        return {};
    }
    return dir;
}

} // namespace t52process
