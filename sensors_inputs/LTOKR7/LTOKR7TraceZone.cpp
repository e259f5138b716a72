/*
 * Holds the package's one trace zone, set up with the warning level; trace fetches a writer only
 * for enabled levels.
 */
#include "sensors_inputs/LTOKR7/LTOKR7TraceZone.h"

namespace LTOKR7
{

TCSI::CTraceZone traceZone("LTOKR7", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace LTOKR7
