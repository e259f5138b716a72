/*
 * Defines the one zone object that the header declares extern.
 */
#include "actuators/UFYI/UFYITraceZone.h"

namespace UFYI
{

TCSI::CTraceZone traceZone("UFYI", TCSI::eWarning);

} // namespace UFYI
