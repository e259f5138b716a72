// The message timers' own time: ticks counted since messaging started, on the tick thread (the
// virtual clock's in tests), so that a measure in these ticks does not see a host that pauses
// between two ticks.
#pragma once

#include <cstdint>

namespace MSGI
{

uint64_t getMsgTimerTicks();

} // namespace MSGI
