/*
 * Defines the package's trace zone and writes to it, asking for a writer only once the level is
 * known to be enabled.
 */
#include "io/IOPI/IOPTraceZone.h"

namespace IOPI
{

TCSI::CTraceZone iopTraceZone("IOP", TCSI::eWarning);

void traceIOP(int level, const std::string& text)
{
    if (!iopTraceZone.isEnabled(level))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    iopTraceZone.getWriter(writer, level, TCSI::eDefault);
    writer->write(text);
}

} // namespace IOPI
