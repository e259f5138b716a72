// The trace zone of the upper feed's interface package ("UFYI", level Warning), made while the
// program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace UFYI
{

extern TCSI::CTraceZone traceZone;

} // namespace UFYI
