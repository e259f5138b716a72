// The trace zone "UHD" of the input pollers and stepper commands: refused configurations,
// failed readings and failed motions.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace UHD
{

extern TCSI::CTraceZone traceZone;
// The zone of the stepper command runners' position observables.
extern TCSI::CTraceZone stepperPosZone;

// One text into "UHD" at the level, when the level is enabled.
void trace(int level, const std::string& text);

} // namespace UHD
