// The trace zone of the serialisation package ("SERI", level Warning), made while the program's
// static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace SERI
{

extern TCSI::CTraceZone traceZone;

} // namespace SERI
