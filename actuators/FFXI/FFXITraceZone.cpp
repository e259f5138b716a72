/*
 * Defines the zone; static objects elsewhere cannot count on it being constructed before them.
 */
#include "actuators/FFXI/FFXITraceZone.h"

namespace FFXI
{

TCSI::CTraceZone traceZone("FFXI", TCSI::eWarning);

} // namespace FFXI
