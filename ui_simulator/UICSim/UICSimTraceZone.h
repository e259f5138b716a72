// The simulator panel's trace zone "UICSim" (initial level 3, warnings) and its trace texts.
// Any thread.
#pragma once

namespace TCSI
{
class CTraceZone;
}

namespace UICSim
{

TCSI::CTraceZone& getTraceZone();

// Error: a panel key or knob could not reach the machine because the message bus (its manager
// or the bus itself) is missing; what names the dropped bus message.
void traceNoMessageBus(const char* what);

} // namespace UICSim
