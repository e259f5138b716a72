/*
 * Writes trace texts to one shared zone, dropping a text before any writer is fetched when its
 * level is disabled.
 */
#include "actuators/TTAKR7/TTAKR7TraceZone.h"

namespace TTAKR7
{

TCSI::CTraceZone traceZone("TTAKR7", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace TTAKR7
