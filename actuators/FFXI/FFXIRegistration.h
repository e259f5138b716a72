// The start-up sequence's entries for the fabric feed X's interface package: the creators of
// its six message classes go into the message factory, its three script commands into the
// command factory.
#pragma once

namespace FFXI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace FFXI
