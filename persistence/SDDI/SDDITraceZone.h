// The trace zone "SDDI" of the logic-device interface package (default level 3, warnings).
// Any thread.
#pragma once

#include "serialisation/TCSI/CTraceZone.h"

namespace SDDI
{

TCSI::CTraceZone& getSDDITraceZone();

} // namespace SDDI
