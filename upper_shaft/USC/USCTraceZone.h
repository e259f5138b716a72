// The trace zone of the upper shaft control ("USC", level Warning) and the one way the package
// writes a line to it.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace USC
{

extern TCSI::CTraceZone traceZone;

// Writes one line at the level when the zone is enabled for it.
void trace(int level, const std::string& text);

} // namespace USC
