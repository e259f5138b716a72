// The start-up sequence's entry for this package: enters the package's message classes with the
// message factory.
#pragma once

namespace MSGI
{

void registerMessageCreators();

} // namespace MSGI
