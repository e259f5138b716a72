#include "service_mode/SRC/SRCTraceZone.h"

#include "serialisation/BTI/ITypedWriter.h"

namespace SRC
{

TCSI::CTraceZone traceZone("SRC", TCSI::eWarning);

void traceWarning(const std::string& text)
{
    if (traceZone.isEnabled(TCSI::eWarning))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace SRC
