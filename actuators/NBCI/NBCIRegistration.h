// Start-up registrations of the needle bar clutch's interface package: its message classes with
// the message factory and its script command with the command factory.
#pragma once

namespace NBCI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace NBCI
