// The start-up sequence's entry for this package: of its message classes only the save request
// can be made by name, so only its creator goes into the message factory.
#pragma once

namespace PFEI
{

void registerMessageCreators();

} // namespace PFEI
