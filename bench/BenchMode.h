// How long a benchmark runs. With T52_BENCH_SHORT set (CI sets it), each benchmark runs its
// loops once or a few times: a benchmark that no longer runs to its end fails the run, while its
// figures mean nothing. Without it the benchmarks run as long as their figures need.
#pragma once

#include <algorithm>
#include <cstdlib>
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

// The command line of a Google Benchmark program: in a short run each benchmark runs for the
// least time the library takes (an explicit iteration count still holds; see count()).
inline std::vector<char*> benchmarkArguments(int argc, char** argv)
{
    static char minTime[] = "--benchmark_min_time=0.001";
    std::vector<char*> arguments(argv, argv + argc);
    if (isShort())
        arguments.push_back(minTime);
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace benchmode
