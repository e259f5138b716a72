// The start-up sequence's entry for this package: the pointing message's creator goes into the
// message factory.
#pragma once

namespace PDCI
{

void registerMessageCreators();

} // namespace PDCI
