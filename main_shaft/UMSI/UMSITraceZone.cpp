/*
 * Holds the single definition behind the header's extern declaration.
 */
#include "main_shaft/UMSI/UMSITraceZone.h"

namespace UMSI
{

TCSI::CTraceZone traceZone("UMSI", TCSI::eWarning);

} // namespace UMSI
