// The trace zone "IOP" of the I/O point packages: the registry's broken invariants and the
// ramp strategy trees refused when they are read. Any thread.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace IOPI
{

extern TCSI::CTraceZone iopTraceZone;

// Writes text at level to the zone when the level is enabled.
void traceIOP(int level, const std::string& text);

} // namespace IOPI
