/*
 * Defines the trace zone that the header declares extern.
 */
#include "actuators/TTAI/TTAITraceZone.h"

namespace TTAI
{

TCSI::CTraceZone traceZone("TTAI", TCSI::eWarning);

} // namespace TTAI
