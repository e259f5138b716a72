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
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Boots the machine of the copy, waits for Sewing, and answers the processor time it took over
// `seconds` of real time as a share of one processor; negative when it did not boot.
double busyShare(const TempMachine& machine, double seconds)
{
    int fd = -1;
    const pid_t pid = benchmode::spawnProgram(
        machine.program(), {},
        {"T52_BOOT_LOG=1", "T52_REGISTRY=" + (machine.dir() / "registry").string()}, fd);
    if (pid < 0)
        return -1;
    std::string pending;
    const bool inSewing = benchmode::readUntilLine(fd, "boot: MAC run mode Sewing", pending);
    double share = -1;
    if (inSewing)
    {
        // The output goes on while we wait: drained meanwhile so the program never blocks on it.
        std::thread drain([fd] { benchmode::drainPipe(fd); });
        const double before = benchmode::processCpuSeconds(pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double after = benchmode::processCpuSeconds(pid);
        share = before >= 0 && after >= 0 ? (after - before) / seconds : -1;
        ::kill(pid, SIGTERM);
        drain.join();
    }
    else
        ::kill(pid, SIGKILL);
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return share;
}

} // namespace

int main()
{
    benchmode::loadIfAsked();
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
