// The trace zone of the hook swivel control's interface package ("HSCI", level Warning), made
// while the program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace HSCI
{

extern TCSI::CTraceZone traceZone;

} // namespace HSCI
