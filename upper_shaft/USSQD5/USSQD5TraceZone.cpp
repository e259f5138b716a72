/*
 * Holds the package's trace zone and writes a line only when the zone is enabled for its level.
 */
#include "upper_shaft/USSQD5/USSQD5TraceZone.h"

namespace USSQD5
{

TCSI::CTraceZone traceZone("USS", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace USSQD5
