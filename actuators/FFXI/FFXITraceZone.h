// The trace zone of the fabric feed X's interface package ("FFXI", level Warning), made while
// the program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace FFXI
{

extern TCSI::CTraceZone traceZone;

} // namespace FFXI
