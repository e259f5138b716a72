// The start-up sequence's entry for the upper feed's interface package: the creators of its six
// message classes go into the message factory.
#pragma once

namespace UFYI
{

void registerMessageCreators();

} // namespace UFYI
