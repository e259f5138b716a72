// The trace zone of the key code map and the key code handlers ("VFM", level Warning), made
// while the program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace VFM
{

extern TCSI::CTraceZone traceZone;

// Writes the text to the zone at the level, when the zone is enabled for it.
void trace(int level, const std::string& text);

} // namespace VFM
