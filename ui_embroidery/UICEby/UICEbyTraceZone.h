// The embroidery user interface's trace zone "UICEby" (initial level 3, warnings), made when the
// program starts so that the tracing lists it. The embroidery code traces only what it refuses
// or cannot do: a value from outside (a widget, a file read back) that names no hoop, stitch
// data whose walk does not give one record per node, and a snapshot file that cannot be kept or
// read back. Any thread.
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
// An error line of the zone, written when errors are on.
void traceError(const std::string& text);

} // namespace UICEby
