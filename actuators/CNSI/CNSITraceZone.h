// The trace zone of the console stepper's interface package ("CNSI", level Warning), made while
// the program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace CNSI
{

extern TCSI::CTraceZone traceZone;

} // namespace CNSI
