// The trace zone "UCSWin32" of the host channel: why it cannot listen, the peers it accepts and
// why it lost one. Any thread.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

#include <string>

namespace UCSWin32
{

extern TCSI::CTraceZone ucsTraceZone;

// Writes text at level to the zone when the level is enabled.
void traceUCS(int level, const std::string& text);

} // namespace UCSWin32
