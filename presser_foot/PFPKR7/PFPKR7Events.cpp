/*
 * Defines the memory pool that holds the overlift event's objects.
 */
#include "presser_foot/PFPKR7/PFPKR7Events.h"

namespace PFPKR7
{

CMEMORYPOOL_DEFINE(evPFPFootOverlift, evPFPFootOverlift::POOL_BLOCKS)

} // namespace PFPKR7
