// The start-up registrations of the command package: its script commands with the command
// factory, its message classes with the message factory.
#pragma once

namespace CMDI
{

void registerCommandCreators();
void registerMessageCreators();

} // namespace CMDI
