// Start-up registrations of the hook swivel control's interface package: its message classes
// with the message factory and its script commands with the command factory.
#pragma once

namespace HSCI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace HSCI
