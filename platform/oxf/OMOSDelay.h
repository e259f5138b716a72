// The operating-system layer's delay of the calling thread. On the real clock the thread sleeps
// for the given milliseconds; on the virtual clock it returns at once, so code that waits a
// fixed short time in a step (a settling time, say) runs unchanged under a test's stepped time.
#pragma once

#include <cstdint>

namespace OMOS
{

void delay(uint32_t ms);

} // namespace OMOS
