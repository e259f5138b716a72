// The start-up sequence's entries for this package: the creators of its thirteen message classes
// go into the message factory, its fifteen script commands into the command factory.
#pragma once

namespace UMSI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace UMSI
