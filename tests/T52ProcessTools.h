// The machine program run as a whole on a copy of its data folder: the program and a fresh
// data folder copied from the build into a temporary directory, started with the boot log on,
// taken to the end of boot and ended with SIGTERM.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace t52process
{

class CMachineCopy
{
public:
    CMachineCopy()
    {
        namespace fs = std::filesystem;
        const fs::path buildDir = fs::read_symlink("/proc/self/exe").parent_path();
        std::string pattern = (fs::temp_directory_path() / "t52copy.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        dir = pattern;
        fs::copy_file(buildDir / "t52sim", dir / "t52sim");
        fs::copy(buildDir / "AppData", dir / "AppData", fs::copy_options::recursive);
    }
    ~CMachineCopy()
    {
        std::error_code ignored;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ignored);
    }
    CMachineCopy(const CMachineCopy&) = delete;
    CMachineCopy& operator=(const CMachineCopy&) = delete;

    std::filesystem::path data() const { return dir / "AppData"; }

    // Starts the program with the boot log on, reads its error output until the end of boot,
    // then sends SIGTERM and reads to the end. Answers the exit status, or -1 when the boot
    // did not end within the bound (the program is then killed). log holds the error output.
    int bootAndTerminate(std::string& log)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<std::string> env{"T52_BOOT_LOG=1"};
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string(*e).rfind("T52_BOOT_LOG=", 0) != 0 &&
                std::string(*e).rfind("T52_DRIVE_V=", 0) != 0)
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = (dir / "t52sim").string();
        char* argv[] = {program.data(), nullptr};
        pid_t pid = -1;
        const int spawned =
            ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (spawned != 0)
        {
            ::close(fds[0]);
            return -1;
        }
        bool booted = false;
        char buffer[4096];
        while (!booted)
        {
            pollfd p{fds[0], POLLIN, 0};
            ssize_t n = 0;
            // A generous bound for a loaded machine; the boot time is measured in bench/.
            if (::poll(&p, 1, 30000) <= 0 || (n = ::read(fds[0], buffer, sizeof buffer)) <= 0)
                break;
            log.append(buffer, static_cast<size_t>(n));
            booted = log.find("boot: SYM started\n") != std::string::npos;
        }
        ::kill(pid, booted ? SIGTERM : SIGKILL);
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            log.append(buffer, static_cast<size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!booted)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::filesystem::path dir;
};

} // namespace t52process
