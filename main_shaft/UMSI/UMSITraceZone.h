// The trace zone of the main shaft's interface package ("UMSI", level Warning), made while the
// program's static objects are constructed.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace UMSI
{

extern TCSI::CTraceZone traceZone;

} // namespace UMSI
