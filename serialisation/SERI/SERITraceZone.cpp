#include "serialisation/SERI/SERITraceZone.h"

namespace SERI
{

TCSI::CTraceZone traceZone("SERI", TCSI::eWarning);

} // namespace SERI
