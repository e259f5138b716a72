// The start-up sequence's entries for this package: the creators of the key and LED messages go
// into the message factory, those of the two check commands into the command factory.
#pragma once

namespace KICI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace KICI
