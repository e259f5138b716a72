// The start-up sequence's entries for this package: its message classes go into the message
// factory, its script commands into the command factory.
#pragma once

namespace EMMI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace EMMI
