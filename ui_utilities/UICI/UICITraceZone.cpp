#include "ui_utilities/UICI/UICITraceZone.h"

#include "serialisation/TCSI/CTraceZone.h"

namespace UICI
{

namespace
{
TCSI::CTraceZone s_uiciZone("UICI", TCSI::eWarning);
} // namespace

TCSI::CTraceZone& getTraceZone()
{
    return s_uiciZone;
}

void traceFailedConfirmation(const char* what)
{
    if (!s_uiciZone.isEnabled(TCSI::eWarning))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    s_uiciZone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
    writer->write("UI confirmation failed: ").write(what);
}

void traceDroppedMessage(const char* handlerName, const char* messageName)
{
    if (!s_uiciZone.isEnabled(TCSI::eInfo))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    s_uiciZone.getWriter(writer, TCSI::eInfo, TCSI::eDefault);
    writer->write(handlerName).write(" not ready, dropped ").write(messageName);
}

} // namespace UICI
