/*
 * Holds the subsystem's trace zone and passes the three level functions through one helper.
 */
#include "service_mode/SRC/SRCTraceZone.h"

#include "serialisation/BTI/ITypedWriter.h"

namespace SRC
{

TCSI::CTraceZone traceZone("SRC", TCSI::eWarning);

namespace
{
void trace(int level, const std::string& text)
{
    // A writer is fetched only when the zone is enabled for the level; the caller has built the
    // text by then either way.
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}
} // namespace

void traceError(const std::string& text)
{
    trace(TCSI::eError, text);
}

void traceWarning(const std::string& text)
{
    trace(TCSI::eWarning, text);
}

void traceInfo(const std::string& text)
{
    trace(TCSI::eInfo, text);
}

} // namespace SRC
