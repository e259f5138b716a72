// The main shaft's clock for time stamps and measured durations, in microseconds. It follows the
// framework's clock: on the virtual clock it is the tick count (so a virtual run stamps and
// measures the same each time, and no time passes inside a tick); on the real clock it is the
// host's monotonic clock, for durations finer than a tick. Any thread.
#pragma once

#include "platform/oxf/OXF.h"

#include <chrono>
#include <cstdint>

namespace UMS
{

inline uint64_t shaftClockUs()
{
    if (OXF::isVirtualClock())
        return OXF::getTicks() * OXF::getTickMs() * 1000U;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

} // namespace UMS
