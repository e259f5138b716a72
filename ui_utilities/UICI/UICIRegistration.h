// Registration of the user-interface core's messages with the message factory and of its script
// commands with the command factory; called once each by the start-up routine.
#pragma once

namespace UICI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace UICI
