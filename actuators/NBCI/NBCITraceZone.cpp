/*
 * Defines the zone object that the package's header declares extern.
 */
#include "actuators/NBCI/NBCITraceZone.h"

namespace NBCI
{

TCSI::CTraceZone traceZone("NBCI", TCSI::eWarning);

} // namespace NBCI
