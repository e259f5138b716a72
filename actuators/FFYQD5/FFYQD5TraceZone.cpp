/*
 * Defines the package's trace zone and a helper that fetches a writer only when the zone is
 * enabled for the level.
 */
#include "actuators/FFYQD5/FFYQD5TraceZone.h"

namespace FFYQD5
{

TCSI::CTraceZone traceZone("FFYQD5", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace FFYQD5
