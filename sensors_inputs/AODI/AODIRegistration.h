// The start-up sequence's entry for this package: the creators of the three audio-output
// messages go into the message factory.
#pragma once

namespace AODI
{

void registerMessageCreators();

} // namespace AODI
