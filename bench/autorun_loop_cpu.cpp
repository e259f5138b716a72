// What a card's autorun script that loops for ever without waiting costs the machine program:
// the processor time t52sim takes over a stretch of real time once in Sewing, with the loop and,
// as the baseline in the same run, without it (an idle machine). The loop lets a tick pass every
// few runs, so it must cost a small share of one processor, not the whole one it took before.
//
// Both are real processes spawned from here on a fresh copy of the data folder (boot log on);
// the time is the process's user and system time read from /proc before and after the stretch.
#include "bench/BenchMode.h"
#include "bench/TempMachine.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

namespace fs = std::filesystem;

using benchmode::TempMachine;

// The endless loop of an empty composite, named by the card's autorun file.
void plantLoop(const fs::path& data)
{
    std::ofstream(data / "V" / "busyloop.xml")
        << "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\"><Element "
           "TYPE=\"CCmdRepeat\"><RepeatCount>0</RepeatCount><AbortOnFailure>0</AbortOnFailure>"
           "<CommandRepeat TYPE=\"CCmdComposite\"><Commands SIZE=\"0\"></Commands>"
           "</CommandRepeat></Element></Commands></CCmdComposite>\r\n</OBJECT>\r\n";
    fs::create_directories(data / "PC_CARD" / "AppData");
    std::ofstream(data / "PC_CARD" / "AppData" / "autorun.xml")
        << "<OBJECT>\n<autorunner ID=\"1 \" VERSION=\"0 \">\n<MainMode>\"\"</MainMode>\n"
           "<SubMode>\"\"</SubMode>\n<Script>\"busyloop.xml\"</Script>\n</autorunner>\n"
           "</OBJECT>\n";
}

// The process's user and system time in seconds; negative when it cannot be read.
double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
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

// Boots the machine of the copy, waits for Sewing, and answers the processor time it took over
// `seconds` of real time as a share of one processor; negative when it did not boot.
double busyShare(const TempMachine& machine, double seconds)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<std::string> env{"T52_BOOT_LOG=1", "T52_HOST_PORT=0",
                                 "T52_REGISTRY=" + (machine.dir() / "registry").string()};
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = (machine.dir() / "t52sim").string();
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0)
        return -1;
    std::string pending;
    bool inSewing = false;
    char buffer[4096];
    while (!inSewing)
    {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(n));
        inSewing = pending.find("boot: MAC run mode Sewing\n") != std::string::npos;
    }
    double share = -1;
    if (inSewing)
    {
        // The output goes on while we wait: drained meanwhile so the program never blocks on it.
        std::thread drain([fd = fds[0]] {
            char rest[4096];
            while (::read(fd, rest, sizeof rest) > 0)
            {
            }
        });
        const double before = cpuSeconds(pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double after = cpuSeconds(pid);
        share = before >= 0 && after >= 0 ? (after - before) / seconds : -1;
        ::kill(pid, SIGTERM);
        drain.join();
    }
    else
        ::kill(pid, SIGKILL);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return share;
}

} // namespace

int main()
{
    const double seconds = benchmode::isShort() ? 1.0 : 5.0;
    TempMachine idle;
    TempMachine looping;
    plantLoop(looping.data());
    const double baseline = busyShare(idle, seconds);
    const double withLoop = busyShare(looping, seconds);
    if (baseline < 0 || withLoop < 0)
    {
        std::fprintf(stderr, "t52sim did not reach Sewing\n");
        return 1;
    }
    std::printf("t52sim in Sewing, processor time over %.0f s of real time:\n", seconds);
    std::printf("  baseline: idle: %.1f %% of one processor\n", baseline * 100);
    std::printf("  with the card's endless autorun loop: %.1f %% of one processor\n",
                withLoop * 100);
    std::printf("the loop's cost: %.1f %% of one processor (goal: under 25 %%) %s\n",
                (withLoop - baseline) * 100, benchmode::verdict(withLoop - baseline < 0.25));
    return 0;
}
