/*
 * Writes a text to the package's trace zone, fetching a writer only when the zone takes the level.
 */
#include "actuators/HSCKR7/HSCKR7TraceZone.h"

namespace HSCKR7
{

TCSI::CTraceZone traceZone("HSCKR7", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace HSCKR7
