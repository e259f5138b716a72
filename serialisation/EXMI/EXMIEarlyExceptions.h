// Exceptions that have nowhere to go yet: thrown before the exception manager exists (the
// emulator reads its files before any manager is made) or before its registration server runs
// (damaged data met while the managers are created and read their configuration). Such an
// error must reach someone even when the boot stops before the manager runs: it is written to
// the error output and the boot log at once, with its text (file, class and what was wrong),
// and kept; the exception manager takes the kept ones when it is made and hands them on once it
// runs. Any thread.
#pragma once

#include <vector>

namespace EXMI
{

class IException;

// Throws the exception at the exception manager; while there is none, announces and keeps it.
// Takes the exception as throwException does. While a coalescer's scope is open on the calling
// thread, the coalescer takes it instead (CReportCoalescer).
void raiseException(IException* exception);
// The same without asking a coalescer (the coalescer's own way out).
void raiseUncoalesced(IException* exception);

// Writes "t52sim: exception <id> severity <severity>: <text>" to the error output and the same
// to the boot log; information (severity 0) is not written.
void announceEarlyException(const IException& exception);

// The exceptions kept while there was no manager, in the order they were raised, unreferenced
// (count 0) and owned by the caller now: thrown at a manager or deleted. None are kept
// afterwards.
std::vector<IException*> takeKeptExceptions();

// Lets go of exceptions kept by an earlier start that no manager took.
void forgetKeptExceptions();

} // namespace EXMI
