// The trace zone of the parameter package ("PARI", level Warning), made while the program's
// static objects are constructed. The public parameter sets report failed stores in it.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace PARI
{

extern TCSI::CTraceZone traceZone;

} // namespace PARI
