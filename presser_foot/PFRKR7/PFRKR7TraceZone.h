// The trace zone of the presser foot recognition's package ("PFRKR7", level Warning), made while
// the program's static objects are constructed, and the one way the package writes a line to it.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace PFRKR7
{

extern TCSI::CTraceZone traceZone;

// Writes one line at the level when the zone is enabled for it.
void trace(int level, const std::string& text);

} // namespace PFRKR7
