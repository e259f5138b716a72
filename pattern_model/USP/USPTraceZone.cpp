/*
 * Defines the one trace zone that the package's sources share.
 */
#include "pattern_model/USP/USPTraceZone.h"

namespace USP
{

TCSI::CTraceZone traceZone("USP", TCSI::eWarning);

} // namespace USP
