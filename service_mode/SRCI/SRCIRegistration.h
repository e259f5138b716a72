// The start-up sequence's entry for this package: its message classes go into the message
// factory.
#pragma once

namespace SRCI
{

void registerMessageCreators();

} // namespace SRCI
