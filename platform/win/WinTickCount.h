// The host's millisecond tick count, as the machine software reads it to stamp events: a 32-bit
// count of milliseconds on a monotonic clock, which wraps after about 49.7 days. Differences of
// two counts taken less than a wrap apart are exact in unsigned arithmetic. Any thread.
#pragma once

#include <cstdint>

class WinTickCount
{
public:
    static uint32_t get();
};
