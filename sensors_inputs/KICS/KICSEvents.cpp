/*
 * Defines the memory pools from which the chart's two events come.
 */
#include "sensors_inputs/KICS/KICSEvents.h"

namespace KICS
{

CMEMORYPOOL_DEFINE(evKICSTerminate, 8)
CMEMORYPOOL_DEFINE(evKICSPrepareTerminate, 8)

} // namespace KICS
