/*
 * Gives the package one trace zone and a helper that fetches a writer only for enabled levels.
 */
#include "sensors_inputs/WFC/WFCTraceZone.h"

namespace WFC
{

TCSI::CTraceZone traceZone("WFC", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace WFC
