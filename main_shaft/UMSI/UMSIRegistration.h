// The start-up sequence's entry for this package: the creators of its thirteen message classes
// go into the message factory.
#pragma once

namespace UMSI
{

void registerMessageCreators();

} // namespace UMSI
