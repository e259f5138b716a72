#include "main_shaft/UMS/UMSTraceZone.h"

namespace UMS
{

TCSI::CTraceZone traceZone("UMS", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace UMS
