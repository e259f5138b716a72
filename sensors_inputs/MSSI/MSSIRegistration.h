// The start-up sequence's entries for this package: the creators of its three message classes
// go into the message factory, its five script commands into the command factory.
#pragma once

namespace MSSI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace MSSI
