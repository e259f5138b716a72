// The start-up sequence's entries for the fabric feed's interface package: the creators of its
// seven message classes go into the message factory, its four script commands into the command
// factory.
#pragma once

namespace FFYI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace FFYI
