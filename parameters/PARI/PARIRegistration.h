// Start-up registration of the package's message classes with the message factory.
#pragma once

namespace PARI
{

void registerMessageCreators();

} // namespace PARI
