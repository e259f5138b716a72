#include "presser_foot/PCS/PCSTraceZone.h"

namespace PCS
{

TCSI::CTraceZone traceZone("PCS", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace PCS
