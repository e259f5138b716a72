// The start-up sequence's entries for this package: the sensor-change message's creator goes
// into the message factory, its script command into the command factory.
#pragma once

namespace UTOI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace UTOI
