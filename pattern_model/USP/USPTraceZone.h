// The trace zone of the stitch-pattern model ("USP", level Warning), made while the program's
// static objects are constructed. The model reports through its error manager, not here.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace USP
{

extern TCSI::CTraceZone traceZone;

} // namespace USP
