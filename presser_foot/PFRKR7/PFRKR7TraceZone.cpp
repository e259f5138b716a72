/*
 * Holds the package's trace zone and writes text through it, fetching a writer only for enabled
 * levels.
 */
#include "presser_foot/PFRKR7/PFRKR7TraceZone.h"

namespace PFRKR7
{

TCSI::CTraceZone traceZone("PFRKR7", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace PFRKR7
