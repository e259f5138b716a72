/*
 * Defines the single zone object behind the header's extern declaration.
 */
#include "scripts/CMDI/CMDITraceZone.h"

namespace CMDI
{

TCSI::CTraceZone traceZone("CMDI", TCSI::eError);

} // namespace CMDI
