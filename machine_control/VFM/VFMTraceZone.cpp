/*
 * Defines the trace zone and the helper that asks for a writer only when the level is enabled.
 */
#include "machine_control/VFM/VFMTraceZone.h"

#include "serialisation/BTI/ITypedWriter.h"

namespace VFM
{

TCSI::CTraceZone traceZone("VFM", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace VFM
