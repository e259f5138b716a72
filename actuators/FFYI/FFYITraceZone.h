// The trace zone of the fabric feed's interface package ("FFYI", level Warning), made while
// the program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace FFYI
{

extern TCSI::CTraceZone traceZone;

} // namespace FFYI
