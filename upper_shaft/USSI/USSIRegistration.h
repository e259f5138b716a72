// The start-up sequence's entries for this package: the creators of its two message classes go
// into the message factory, its two script commands into the command factory.
#pragma once

namespace USSI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace USSI
