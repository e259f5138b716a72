// The trace zone of the command package ("CMDI", level Error), made while the program's static
// objects are constructed. A script's commands trace to their script's zone when it has one.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace CMDI
{

extern TCSI::CTraceZone traceZone;

} // namespace CMDI
