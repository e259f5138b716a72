// The trace zone of the condition manager ("CCV", level Warning), made while the program's
// static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace CCV
{

extern TCSI::CTraceZone traceZone;

// Writes the text to the zone at level Error, when the zone is enabled for it.
void traceError(const std::string& text);

} // namespace CCV
