// Start-to-booted-to-exit of the machine program t52sim, beside a baseline program that only
// starts and joins as many threads as t52sim's managers get, measured in the same run.
//
// Both are real processes spawned from here: t52sim (copied with a fresh data folder into a
// temporary directory, boot log on) is sent SIGTERM as soon as it reports "started"; the
// baseline is this program itself, started with --baseline-threads N. The t52sim times include
// the system manager's closing pause of 500 ms and the 5 ms per manager of termination.
#include "bench/BenchMode.h"
#include "bench/TempMachine.h"
#include "runtime/SYM/CManagerTable.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using benchmode::drainPipe;
using benchmode::readUntilLine;

pid_t spawn(const std::string& program, std::vector<std::string> args, bool bootLog, int& readFd)
{
    std::vector<std::string> env;
    if (bootLog)
        env.emplace_back("T52_BOOT_LOG=1");
    return benchmode::spawnProgram(program, std::move(args), std::move(env), readFd);
}

// Sends the program SIGTERM, reads its output to the end and reaps it: whether it exited with 0.
bool terminateAndReap(pid_t pid, int fd)
{
    ::kill(pid, SIGTERM);
    drainPipe(fd);
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using benchmode::TempMachine;

// Start to Sewing: the boot itself and the calibration moves, which take about 2.6 s at the
// steppers' pace, with a second to spare.
constexpr double kSewingGoalMs = 4500.0;

// Start to booted and SIGTERM to exit of a booted machine, the mean of `runs` runs; false when
// the machine did not boot or did not exit with 0. The exit is the closing pause (500 ms) and the
// managers' 5 ms each, with the process's own teardown.
bool startBootExit(TempMachine& machine, int runs, double& bootedMs, double& exitMs)
{
    double bootedSeconds = 0;
    double exitSeconds = 0;
    for (int run = 0; run < runs; ++run)
    {
        Clock::time_point start = Clock::now();
        int fd = -1;
        pid_t pid = spawn(machine.program(), {}, true, fd);
        std::string pending;
        if (pid < 0 || !readUntilLine(fd, "boot: SYM started", pending))
        {
            std::fprintf(stderr, "t52sim did not boot\n");
            return false;
        }
        Clock::time_point booted = Clock::now();
        const bool exited = terminateAndReap(pid, fd);
        Clock::time_point ended = Clock::now();
        if (!exited)
        {
            std::fprintf(stderr, "t52sim did not exit with 0\n");
            return false;
        }
        bootedSeconds += std::chrono::duration<double>(booted - start).count();
        exitSeconds += std::chrono::duration<double>(ended - booted).count();
    }
    bootedMs = bootedSeconds * 1000 / runs;
    exitMs = exitSeconds * 1000 / runs;
    return true;
}

// Start to Sewing, the run mode a user first works in, of `runs` runs (their mean): the boot and
// the calibration moves at the steppers' own pace, which the boot runs after "started".
bool startToSewing(TempMachine& machine, int runs, double& sewingMs)
{
    double seconds = 0;
    for (int run = 0; run < runs; ++run)
    {
        const Clock::time_point start = Clock::now();
        int fd = -1;
        const pid_t pid = spawn(machine.program(), {}, true, fd);
        std::string pending;
        if (pid < 0 || !readUntilLine(fd, "boot: MAC run mode Sewing", pending))
        {
            std::fprintf(stderr, "t52sim did not reach Sewing\n");
            return false;
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!terminateAndReap(pid, fd))
        {
            std::fprintf(stderr, "t52sim did not exit with 0\n");
            return false;
        }
    }
    sewingMs = seconds * 1000 / runs;
    return true;
}

// SIGTERM as the thread tension's calibration starts, its script made 63 MiB large
// (tests/large_startup_script.py): the load stops at the next piece of its file's read (or at
// its next command), so the machine ends about as soon as a booted one does (the goal: within
// 1.2 s; it once took 3 to 3.7 s, and 1.7 s while the read of the file went on to its end).
bool sigtermDuringLargeScriptLoad(TempMachine& machine, int runs, double& exitMs)
{
    const std::string make = "python3 '" + std::string(T52_SOURCE_FALLBACK) +
                             "/tests/large_startup_script.py' '" + machine.data().string() + "'";
    if (std::system(make.c_str()) != 0)
    {
        std::fprintf(stderr, "the large script could not be made\n");
        return false;
    }
    double exitSeconds = 0;
    for (int run = 0; run < runs; ++run)
    {
        int fd = -1;
        pid_t pid = spawn(machine.program(), {}, true, fd);
        std::string pending;
        if (pid < 0 || !readUntilLine(fd, "boot: TTA calibrate", pending))
        {
            std::fprintf(stderr, "t52sim did not reach the calibration\n");
            return false;
        }
        Clock::time_point signalled = Clock::now();
        const bool exited = terminateAndReap(pid, fd);
        Clock::time_point ended = Clock::now();
        if (!exited)
        {
            std::fprintf(stderr, "t52sim did not exit with 0\n");
            return false;
        }
        exitSeconds += std::chrono::duration<double>(ended - signalled).count();
    }
    exitMs = exitSeconds * 1000 / runs;
    return true;
}

// The baseline: this program started with as many threads as the machine's managers get, each
// started and joined; the mean of `runs` runs in milliseconds.
double startJoinThreads(int runs)
{
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string threads = std::to_string(SYM::CManagerTable::SIZE);
    const Clock::time_point start = Clock::now();
    for (int run = 0; run < runs; ++run)
    {
        int fd = -1;
        pid_t pid = spawn(self, {"--baseline-threads", threads}, false, fd);
        drainPipe(fd);
        ::close(fd);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / runs;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--baseline-threads") == 0)
    {
        std::vector<std::thread> threads(static_cast<std::size_t>(std::atoi(argv[2])));
        for (auto& thread : threads)
            thread = std::thread([] {});
        for (auto& thread : threads)
            thread.join();
        return 0;
    }
    const int runs = benchmode::count(5);
    benchmode::loadIfAsked();
    double bootedMs = 0, exitMs = 0, sigtermMs = 0, sewingMs = 0;
    bool ok = true;
    {
        TempMachine machine;
        ok = startBootExit(machine, runs, bootedMs, exitMs) &&
             startToSewing(machine, runs, sewingMs);
    }
    if (ok)
    {
        TempMachine machine;
        ok = sigtermDuringLargeScriptLoad(machine, runs, sigtermMs);
    }
    if (!ok)
        return 1;
    const double baselineMs = startJoinThreads(runs);
    std::printf("t52sim, the mean of %d runs each:\n", runs);
    std::printf("  baseline: a process starting and joining %zu threads: %.1f ms\n",
                SYM::CManagerTable::SIZE, baselineMs);
    std::printf("  start to booted: %.0f ms\n", bootedMs);
    std::printf("start to Sewing: %.0f ms (goal: within %.0f ms) %s\n", sewingMs, kSewingGoalMs,
                benchmode::verdict(sewingMs <= kSewingGoalMs));
    // The pauses the managers keep while they end (645 ms) and 30 ms for the end's own work.
    std::printf("booted to exit after SIGTERM: %.0f ms (goal: within 675 ms) %s\n", exitMs,
                benchmode::verdict(exitMs <= 675.0));
    std::printf("SIGTERM during the large script's load to exit: %.0f ms (goal: at most 1200 "
                "ms) %s\n",
                sigtermMs, benchmode::verdict(sigtermMs <= 1200.0));
    return 0;
}
