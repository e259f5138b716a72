/*
 * Both entries look up the registered trace controller anew on each call and forward to it; with
 * none registered, the caller gets a fresh CNullWriter, or false, never a null answer.
 */
#include "serialisation/TCSI/getLogToFileWriter.h"

#include "serialisation/TCSI/CNullWriter.h"
#include "serialisation/TCSI/ITraceController.h"

namespace TCSI
{

void getLogToFileWriter(RcPtr<BTI::ITypedWriter>& out, const char* fileName)
{
    if (ITraceController* controller = ITraceController::getInstance())
        controller->getLogToFileWriter(out, fileName);
    else
        out = RcPtr<BTI::ITypedWriter>(new CNullWriter);
}

bool isLogToFileEnabled()
{
    ITraceController* controller = ITraceController::getInstance();
    return controller != nullptr && controller->isLogToFileEnabled();
}

} // namespace TCSI
