// The trace zone of the needle bar clutch's interface package ("NBCI", level Warning), made
// while the program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace NBCI
{

extern TCSI::CTraceZone traceZone;

} // namespace NBCI
