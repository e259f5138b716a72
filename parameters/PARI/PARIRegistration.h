// Start-up registration of the package's message classes with the message factory and of its
// script commands with the command factory.
#pragma once

namespace PARI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace PARI
