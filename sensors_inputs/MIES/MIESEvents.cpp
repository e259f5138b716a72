/*
 * Holds the pool definitions that the event classes only declare.
 */
#include "sensors_inputs/MIES/MIESEvents.h"

namespace MIES
{

CMEMORYPOOL_DEFINE(evMIESPrepareTerminate, 8)
CMEMORYPOOL_DEFINE(evMIESTerminate, 8)

} // namespace MIES
