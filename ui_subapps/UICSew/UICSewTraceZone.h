// The sewing pages' trace zone "UICSew" (initial level 3, warnings). Any thread.
#pragma once

#include <string>

namespace TCSI
{
class CTraceZone;
}

namespace UICSew
{

TCSI::CTraceZone& getTraceZone();

// An error on the default channel: the text as it stands.
void traceError(const std::string& text);

} // namespace UICSew
