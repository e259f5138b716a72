/*
 * Gives the namespace one trace zone; trace fetches a writer only when the zone is enabled for the
 * level.
 */
#include "sensors_inputs/MSSQD5/MSSQD5TraceZone.h"

namespace MSSQD5
{

TCSI::CTraceZone traceZone("MSSQD5", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace MSSQD5
