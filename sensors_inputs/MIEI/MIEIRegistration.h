// The start-up sequence's entry for this package: the encoder message's creator goes into the
// message factory.
#pragma once

namespace MIEI
{

void registerMessageCreators();

} // namespace MIEI
