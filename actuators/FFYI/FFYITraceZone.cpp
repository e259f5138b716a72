/*
 * Defines the zone; other static objects cannot count on finding it constructed.
 */
#include "actuators/FFYI/FFYITraceZone.h"

namespace FFYI
{

TCSI::CTraceZone traceZone("FFYI", TCSI::eWarning);

} // namespace FFYI
