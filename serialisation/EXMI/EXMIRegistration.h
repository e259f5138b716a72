// Enters the message classes of the exception package with the message factory. Called once
// by the start-up sequence, on the main thread.
#pragma once

namespace EXMI
{

void registerMessageCreators();

} // namespace EXMI
