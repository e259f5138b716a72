/*
 * Holds the trace zone for this namespace and writes error texts to it, fetching a writer only
 * while the error level is enabled.
 */
#include "machine_control/MAC/MACTraceZone.h"

#include "serialisation/BTI/ITypedWriter.h"

namespace MAC
{

TCSI::CTraceZone traceZone("MAC", TCSI::eWarning);

void traceError(const std::string& text)
{
    if (traceZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace MAC
