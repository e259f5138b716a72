// The trace zone of the needle position's interface package ("NPXI", level Warning), made while
// the program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace NPXI
{

extern TCSI::CTraceZone traceZone;

} // namespace NPXI
