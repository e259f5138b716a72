/*
 * Defines the pools behind the three poller events, 8 each.
 */
#include "io/UHD/UHDEvents.h"

namespace UHD
{

CMEMORYPOOL_DEFINE(evUHDStart, 8)
CMEMORYPOOL_DEFINE(evUHDStop, 8)
CMEMORYPOOL_DEFINE(evUHDDeinit, 8)

} // namespace UHD
