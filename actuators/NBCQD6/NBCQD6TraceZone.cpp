/*
 * Writes the package's traces through one shared zone, fetching a writer only when the level is
 * enabled.
 */
#include "actuators/NBCQD6/NBCQD6TraceZone.h"

namespace NBCQD6
{

TCSI::CTraceZone traceZone("NBCQD6", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace NBCQD6
