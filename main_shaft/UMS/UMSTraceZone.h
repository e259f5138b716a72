// The trace zone of the main shaft package ("UMS", level Warning).
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace UMS
{

extern TCSI::CTraceZone traceZone;

// Writes one line at the level when the zone is enabled for it.
void trace(const TCSI::CTraceZone& zone, int level, const std::string& text);

// Writes one line to the package's zone.
void trace(int level, const std::string& text);

} // namespace UMS
