// Start-up registration of the needle bar clutch's implementation package: its basting message
// with the message factory, so scripts make it by class name.
#pragma once

namespace NBCQD6
{

void registerMessageCreators();

} // namespace NBCQD6
