// The start-up sequence's entry for this package: its message classes go into the message
// factory here.
#pragma once

namespace TCS
{

void registerMessageCreators();

} // namespace TCS
