/*
 * Defines the zone object that the header declares extern.
 */
#include "actuators/NPXI/NPXITraceZone.h"

namespace NPXI
{

TCSI::CTraceZone traceZone("NPXI", TCSI::eWarning);

} // namespace NPXI
