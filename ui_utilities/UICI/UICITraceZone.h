// The user-interface core's trace zone "UICI" (initial level 3, warnings) and its few trace
// texts. Any thread.
#pragma once

namespace TCSI
{
class CTraceZone;
}

namespace UICI
{

TCSI::CTraceZone& getTraceZone();

// Warning: a confirmation handle was failed; what names the handle ("phase" for a root on a
// step token, "handle" otherwise).
void traceFailedConfirmation(const char* what);
// Info: a bus message reached a handler that was not ready for it and was dropped.
void traceDroppedMessage(const char* handlerName, const char* messageName);

} // namespace UICI
