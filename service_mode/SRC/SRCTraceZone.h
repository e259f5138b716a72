// The trace zone of the service subsystem ("SRC", level Warning), made while the program's
// static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace SRC
{

extern TCSI::CTraceZone traceZone;

// Write the text to the zone at level Error, Warning or Info, when the zone is enabled for it.
void traceError(const std::string& text);
void traceWarning(const std::string& text);
void traceInfo(const std::string& text);

} // namespace SRC
