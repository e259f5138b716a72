// The trace zone of the stitch-regulator foot ("ASLANS", level Warning), made while the
// program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace ASL
{

extern TCSI::CTraceZone traceZone;

// Writes the text to the zone at level Error, when the zone is enabled for it.
void traceError(const std::string& text);
// The same at level Warning.
void traceWarning(const std::string& text);

} // namespace ASL
