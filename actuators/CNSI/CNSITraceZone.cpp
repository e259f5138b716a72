/*
 * Defines the zone object that the header declares for the package.
 */
#include "actuators/CNSI/CNSITraceZone.h"

namespace CNSI
{

TCSI::CTraceZone traceZone("CNSI", TCSI::eWarning);

} // namespace CNSI
