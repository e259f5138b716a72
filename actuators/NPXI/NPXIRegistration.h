// The start-up sequence's entries for the needle position's interface package: the creators of
// its six message classes go into the message factory, its six script commands into the
// command factory.
#pragma once

namespace NPXI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace NPXI
