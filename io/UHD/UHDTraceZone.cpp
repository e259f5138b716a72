/*
 * Defines the package's two trace zones, both created with the warning level, and the helper that
 * writes one text.
 */
#include "io/UHD/UHDTraceZone.h"

namespace UHD
{

TCSI::CTraceZone traceZone("UHD", TCSI::eWarning);
TCSI::CTraceZone stepperPosZone(" StepperPos", TCSI::eWarning);

void trace(int level, const std::string& text)
{
    if (!traceZone.isEnabled(level))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    traceZone.getWriter(writer, level, TCSI::eDefault);
    writer->write(text);
}

} // namespace UHD
