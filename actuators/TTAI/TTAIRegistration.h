// The start-up sequence's entries for the thread tension's interface package: the creators of
// its eight message classes go into the message factory, its five script commands into the
// command factory.
#pragma once

namespace TTAI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace TTAI
