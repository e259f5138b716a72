// The trace zone of the thread tension's interface package ("TTAI", level Warning), made while
// the program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace TTAI
{

extern TCSI::CTraceZone traceZone;

} // namespace TTAI
