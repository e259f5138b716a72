/*
 * Writes the package's trace texts through one zone; a text of a disabled level is dropped before
 * a writer is fetched.
 */
#include "actuators/CNSKR7/CNSKR7TraceZone.h"

namespace CNSKR7
{

TCSI::CTraceZone traceZone("CNSKR7", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace CNSKR7
