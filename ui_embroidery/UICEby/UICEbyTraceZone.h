// The embroidery user interface's trace zone "UICEby" (initial level 3, warnings), made when the
// program starts so that the tracing lists it. The embroidery code traces only what it refuses:
// a value from outside (a widget, a file read back) that names no hoop, and stitch data whose
// walk does not give one record per node. Any thread.
#pragma once

#include <string>

namespace TCSI
{
class CTraceZone;
}

namespace UICEby
{

TCSI::CTraceZone& getTraceZone();

// A warning line of the zone, written when warnings are on.
void traceWarning(const std::string& text);

} // namespace UICEby
