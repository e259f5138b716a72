/*
 * Defines the package's trace zone and asks it for a writer only when the level is enabled.
 */
#include "upper_shaft/USC/USCTraceZone.h"

namespace USC
{

TCSI::CTraceZone traceZone("USC", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace USC
