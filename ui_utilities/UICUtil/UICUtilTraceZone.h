// The UI utilities' trace zone "UICUtil" (initial level 3, warnings): pictures, pages, script
// links and styles that could not be had or were refused. Any thread.
#pragma once

#include <string>

namespace TCSI
{
class CTraceZone;
}

namespace UICUtil
{

TCSI::CTraceZone& getTraceZone();

// A warning line of the zone, written when warnings are on.
void traceWarning(const std::string& text);
// An error line of the zone, written when errors are on.
void traceError(const std::string& text);

} // namespace UICUtil
