/*
 * Both trace forms share one level check and fetch a writer only after it passes; the caller has
 * built the text by then.
 */
#include "main_shaft/UMS/UMSTraceZone.h"

namespace UMS
{

TCSI::CTraceZone traceZone("UMS", TCSI::eWarning);

void trace(const TCSI::CTraceZone& zone, int level, const std::string& text)
{
    if (zone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        zone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

void trace(int level, const std::string& text)
{
    trace(traceZone, level, text);
}

} // namespace UMS
