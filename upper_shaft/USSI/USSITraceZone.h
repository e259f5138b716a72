// The trace zone of the upper shaft security's interface package ("USSI", level Warning), made
// while the program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace USSI
{

extern TCSI::CTraceZone traceZone;

} // namespace USSI
