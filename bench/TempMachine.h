// A copy of the program and its data folder in a temporary folder of its own, for the benchmarks
// that start the machine as a process: the build's own data folder is never written. Removed
// when it goes. Beside it the one way those benchmarks start a program and read what it says on
// its standard error, and the processor time a process took.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// Starts `program` with `args`, its standard error on a pipe whose read end goes to readFd, and
// `env` in front of this process's environment. The host channel goes on a port the system picks
// unless T52_HOST_PORT is set: the machine's fixed port belongs to whoever else runs a machine
// here (CI runs the suite's own test of that port beside the benchmarks). The child's id, or -1.
inline pid_t spawnProgram(const std::string& program, std::vector<std::string> args,
                          std::vector<std::string> env, int& readFd)
{
    readFd = -1;
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    if (std::getenv("T52_HOST_PORT") == nullptr)
        env.emplace_back("T52_HOST_PORT=0");
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (pid < 0)
        ::close(fds[0]);
    else
        readFd = fds[0];
    return pid;
}

// Reads from fd until a whole line equals `line` (true) or the pipe ends (false); what follows
// the line stays in pending.
inline bool readUntilLine(int fd, const std::string& line, std::string& pending)
{
    for (;;)
    {
        std::size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos)
        {
            const bool match = eol == line.size() && pending.compare(0, eol, line) == 0;
            pending.erase(0, eol + 1);
            if (match)
                return true;
        }
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

// Reads fd to its end.
inline void drainPipe(int fd)
{
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0)
    {
    }
}

// The user and system time a process took so far, in seconds; negative when it cannot be read.
inline double processCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n)
    {
        if (n == 14)
            utime = std::stoull(field);
        if (n == 15)
            stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

} // namespace benchmode
