// Enters the machine controller interface's message classes with the message factory and its
// script commands with the command factory. Called once by the start-up routine.
#pragma once

namespace MACI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace MACI
