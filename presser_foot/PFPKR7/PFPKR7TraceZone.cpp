/*
 * Owns the namespace's trace zone, at warning level by default, and writes a text only when its
 * level is enabled.
 */
#include "presser_foot/PFPKR7/PFPKR7TraceZone.h"

namespace PFPKR7
{

TCSI::CTraceZone traceZone("PFPKR7", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace PFPKR7
