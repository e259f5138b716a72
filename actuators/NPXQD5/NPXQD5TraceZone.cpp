/*
 * Defines the package's trace zone and the helper that writes one text to it.
 */
#include "actuators/NPXQD5/NPXQD5TraceZone.h"

namespace NPXQD5
{

TCSI::CTraceZone traceZone("NPXQD5", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    // A writer is fetched only for an enabled level.
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace NPXQD5
