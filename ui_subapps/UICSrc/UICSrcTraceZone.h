// The service pages' trace zone "UICSrc" (initial level 3, warnings). Any thread.
#pragma once

namespace TCSI
{
class CTraceZone;
}

namespace UICSrc
{

TCSI::CTraceZone& getTraceZone();

// Fatal error on the default channel: the text as it stands.
void traceFatal(const char* text);

} // namespace UICSrc
