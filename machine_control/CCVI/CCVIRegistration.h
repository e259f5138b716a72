// The start-up sequence's entries for this package: its nine message classes go into the
// message factory, its three script commands into the command factory.
#pragma once

namespace CCVI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace CCVI
