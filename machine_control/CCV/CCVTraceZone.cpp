/*
 * Defines the zone and an error helper that fetches a writer only after finding level Error
 * enabled.
 */
#include "machine_control/CCV/CCVTraceZone.h"

#include "serialisation/BTI/ITypedWriter.h"

namespace CCV
{

TCSI::CTraceZone traceZone("CCV", TCSI::eWarning);

void traceError(const std::string& text)
{
    if (traceZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace CCV
