/*
 * Holds the one definition behind the header's extern zone.
 */
#include "parameters/PARI/PARITraceZone.h"

namespace PARI
{

TCSI::CTraceZone traceZone("PARI", TCSI::eWarning);

} // namespace PARI
