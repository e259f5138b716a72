// The producers' entries to the log-to-file output: ask whether it is enabled before formatting
// anything, then take a writer for the file name, write values into it and let it go. Without
// a registered trace controller nothing is logged: the writer discards everything and the
// output counts as disabled. Any thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "serialisation/BTI/ITypedWriter.h"

namespace TCSI
{

void getLogToFileWriter(RcPtr<BTI::ITypedWriter>& out, const char* fileName);
bool isLogToFileEnabled();

} // namespace TCSI
