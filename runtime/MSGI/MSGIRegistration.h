// The start-up sequence's entries for this package: the package's message classes go into the
// message factory here; CMsgTimer::initTimerSlots builds the timer slots; startMessaging (in
// CPendingMessages.h) is called when the system reports itself initialised.
#pragma once

namespace MSGI
{

void registerMessageCreators();

} // namespace MSGI
