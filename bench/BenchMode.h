// How long a benchmark runs. With T52_BENCH_SHORT set (CI sets it), each benchmark runs its
// loops once or a few times: a benchmark that no longer runs to its end fails the run, while its
// figures mean nothing. Without it the benchmarks run as long as their figures need. With
// T52_BENCH_LOAD set, each benchmark runs beside a process spinning on every processor it may use,
// its own included: the load a shared machine puts on it (see loadIfAsked).
#pragma once

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace benchmode
{

inline bool isShort()
{
    const char* value = std::getenv("T52_BENCH_SHORT");
    return value != nullptr && *value != '\0' && *value != '0';
}

// full in a normal run; in a short run at most shortCount (and at least one).
inline int count(int full, int shortCount = 1)
{
    return isShort() ? std::max(1, std::min(full, shortCount)) : full;
}

// What a benchmark prints beside a goal: whether this run's figure meets it.
inline const char* verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

// The shortest of `rounds` runs of `run`, in seconds.
template <class F> double bestSeconds(int rounds, F&& run)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The processor time, in seconds, the calling thread and the whole process took so far.
inline double threadCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
inline double processCpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor time, in seconds, one run of `run` takes on the calling thread: on a processor it
// shares with another process, what the run costs without the other's slices that a wall clock
// counts (a slice of a few milliseconds lands in a run of a few, or not).
template <class F> double threadSecondsOf(F&& run)
{
    const double start = threadCpuSeconds();
    run();
    return threadCpuSeconds() - start;
}

// The median of values (a copy sorted); 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of the rounds' own ratios subject[i] / baseline[i]. A subject and its baseline
// measured side by side in one round meet the same stretch of a shared machine, so a slow
// stretch moves both sides of that round's ratio and no verdict rests on the one round it hit.
inline double medianRatio(const std::vector<double>& subject, const std::vector<double>& baseline)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < subject.size() && i < baseline.size(); ++i)
        if (baseline[i] > 0.0)
            ratios.push_back(subject[i] / baseline[i]);
    return median(ratios);
}

// With T52_BENCH_LOAD set (not "0"), starts one process spinning on each processor the calling
// process may use, the processors the benchmark will be pinned to among them, so that every figure
// of the run is measured on processors it shares (`taskset -c 10-14` with it makes a load of 5).
// The spinners die with the benchmark, however it ends. Called once, before any thread is started
// (pinProcess calls it; the unpinned benchmarks call it first in main). Prints the processors
// loaded; answers how many spinners run.
inline int loadIfAsked()
{
    static int started = -1;
    if (started >= 0)
        return started;
    started = 0;
    const char* asked = std::getenv("T52_BENCH_LOAD");
    if (asked == nullptr || *asked == '\0' || std::string(asked) == "0")
        return started;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
    {
        std::printf("not loaded: the allowed processors cannot be read\n");
        return started;
    }
    static std::vector<pid_t> spinners;
    const pid_t parent = ::getpid();
    std::fflush(stdout);
    std::printf("loaded: a process spinning on processor");
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            // Dies with the benchmark, even when it is killed.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(0);
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            ::sched_setaffinity(0, sizeof one, &one);
            for (unsigned long spin = 0;; ++spin)
                asm volatile("" : "+r"(spin));
        }
        if (pid > 0)
        {
            spinners.push_back(pid);
            std::printf(" %d", cpu);
        }
    }
    std::printf("\n");
    std::fflush(stdout);
    started = static_cast<int>(spinners.size());
    std::atexit([] {
        for (pid_t pid : spinners)
            ::kill(pid, SIGKILL);
        for (pid_t pid : spinners)
            ::waitpid(pid, nullptr, 0);
    });
    return started;
}

// The processors a benchmark's ratios are measured on. The processors of one machine may run at
// different speeds for long stretches, and a loaded machine moves threads between them: a
// subject and its baseline measured on different processors give a ratio that holds for that
// run only. pinProcess(n) binds the calling thread, and with it every thread it starts from then
// on, to n of the processors it may use: those T52_BENCH_CPUS names ("3" or "3,5"), else the
// last ones allowed, so that every run of every benchmark meets the same processors (which seldom
// serve the interrupts the first ones do). Called first in main, before any thread is started, so
// both sides of every ratio run on the same processors. Prints the processors, or why the
// run is not pinned; answers the processors bound (empty when not pinned).
inline std::vector<int> pinProcess(int n)
{
    loadIfAsked();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> chosen;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
    {
        std::printf("not pinned: the allowed processors cannot be read\n");
        return chosen;
    }
    if (const char* named = std::getenv("T52_BENCH_CPUS"); named != nullptr && *named != '\0')
    {
        std::string list = named;
        for (std::size_t at = 0; at < list.size() && static_cast<int>(chosen.size()) < n;)
        {
            const std::size_t comma = std::min(list.find(',', at), list.size());
            const int cpu = std::atoi(list.substr(at, comma - at).c_str());
            if (cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &allowed))
                chosen.push_back(cpu);
            at = comma + 1;
        }
    }
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && static_cast<int>(chosen.size()) < n; --cpu)
    {
        if (CPU_ISSET(cpu, &allowed) &&
            std::find(chosen.begin(), chosen.end(), cpu) == chosen.end())
            chosen.push_back(cpu);
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : chosen)
        CPU_SET(cpu, &set);
    if (chosen.empty() || ::sched_setaffinity(0, sizeof set, &set) != 0)
    {
        std::printf("not pinned: the processors cannot be bound\n");
        chosen.clear();
        return chosen;
    }
    std::printf("pinned to processor%s", chosen.size() > 1 ? "s" : "");
    for (std::size_t i = 0; i < chosen.size(); ++i)
        std::printf("%s%d", i == 0 ? " " : ", ", chosen[i]);
    std::printf("\n");
    std::fflush(stdout);
    return chosen;
}

} // namespace benchmode
