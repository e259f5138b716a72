// The start-up sequence's entries for this package: the creators of the stitch-regulator
// interface messages go into the message factory, its script command into the command factory.
#pragma once

namespace ASLI
{

void registerMessageCreators();
void registerCommandCreators();

} // namespace ASLI
