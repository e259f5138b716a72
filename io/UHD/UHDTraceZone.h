// The trace zone "UHD" of the input pollers: refused configurations and failed readings.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace UHD
{

extern TCSI::CTraceZone traceZone;

} // namespace UHD
