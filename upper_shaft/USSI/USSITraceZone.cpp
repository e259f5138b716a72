/*
 * Defines the one trace zone that the package's observables share.
 */
#include "upper_shaft/USSI/USSITraceZone.h"

namespace USSI
{

TCSI::CTraceZone traceZone("USSI", TCSI::eWarning);

} // namespace USSI
