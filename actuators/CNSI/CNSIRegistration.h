// The start-up sequence's entries for the console stepper's interface package: the creators of
// its three message classes go into the message factory, its four script commands into the
// command factory.
#pragma once

namespace CNSI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace CNSI
