// The start-up routine's registrations of the presser foot interface package: its messages with
// the message factory and its script commands with the command factory, each once.
#pragma once

namespace PFPI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace PFPI
