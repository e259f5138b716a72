// The start-up sequence's entry for this package: the creators of its two message classes go
// into the message factory.
#pragma once

namespace USSI
{

void registerMessageCreators();

} // namespace USSI
