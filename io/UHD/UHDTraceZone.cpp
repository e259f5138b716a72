#include "io/UHD/UHDTraceZone.h"

namespace UHD
{

TCSI::CTraceZone traceZone("UHD", TCSI::eWarning);

} // namespace UHD
