// The start-up sequence's entry for this package: the creators of the four wireless foot
// control messages go into the message factory.
#pragma once

namespace WFCI
{

void registerMessageCreators();

} // namespace WFCI
