// The start-up sequence's entry for this package: the creators of the five stitch-regulator
// interface messages go into the message factory.
#pragma once

namespace ASLI
{

void registerMessageCreators();

} // namespace ASLI
