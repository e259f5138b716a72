/*
 * Writes the subsystem's trace text through one shared zone, fetching a writer only when the zone
 * has the level enabled.
 */
#include "sensors_inputs/LMSFum/LMSFumTraceZone.h"

namespace LMSFum
{

TCSI::CTraceZone traceZone("LMSFum", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace LMSFum
