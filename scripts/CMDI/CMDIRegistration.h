// The start-up registration of the command package's script commands with the command factory.
#pragma once

namespace CMDI
{

void registerCommandCreators();

} // namespace CMDI
