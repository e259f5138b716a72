/*
 * Defines the trace zone object that the package's header declares.
 */
#include "actuators/HSCI/HSCITraceZone.h"

namespace HSCI
{

TCSI::CTraceZone traceZone("HSCI", TCSI::eWarning);

} // namespace HSCI
