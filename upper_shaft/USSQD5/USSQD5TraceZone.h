// The trace zone of the upper shaft security ("USS", level Warning), made while the program's
// static objects are constructed, and the one way the package writes a line to it.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace USSQD5
{

extern TCSI::CTraceZone traceZone;

// Writes one line at the level when the zone is enabled for it.
void trace(int level, const std::string& text);

} // namespace USSQD5
