// The start-up sequence's entry for this package: its message classes go into the message
// factory here.
#pragma once

namespace TCSI
{
class CTraceZone;
}

namespace TCS
{

void registerMessageCreators();
// The package's trace zone "TCS".
TCSI::CTraceZone& getPackageZone();

} // namespace TCS
