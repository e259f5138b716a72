// The start-up sequence's entries for this package: its message classes go into the message
// factory, its script command into the command factory.
#pragma once

namespace SRCI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace SRCI
