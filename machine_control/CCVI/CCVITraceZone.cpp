/*
 * Defines this package's own trace zone and an error helper that asks for a writer only when level
 * Error is enabled.
 */
#include "machine_control/CCVI/CCVITraceZone.h"

#include "serialisation/BTI/ITypedWriter.h"

namespace CCVI
{

TCSI::CTraceZone traceZone("CCVI", TCSI::eWarning);

void traceError(const std::string& text)
{
    if (traceZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace CCVI
