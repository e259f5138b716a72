/*
 * Sleeps only on the real clock; a delay of zero returns without yielding.
 */
#include "platform/oxf/OMOSDelay.h"

#include "platform/oxf/OXF.h"

#include <chrono>
#include <thread>

namespace OMOS
{

void delay(uint32_t ms)
{
    if (OXF::isVirtualClock() || ms == 0)
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace OMOS
