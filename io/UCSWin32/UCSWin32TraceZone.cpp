#include "io/UCSWin32/UCSWin32TraceZone.h"

namespace UCSWin32
{

TCSI::CTraceZone ucsTraceZone("UCSWin32", TCSI::eWarning);

void traceUCS(int level, const std::string& text)
{
    if (!ucsTraceZone.isEnabled(level))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    ucsTraceZone.getWriter(writer, level, TCSI::eDefault);
    writer->write(text);
}

} // namespace UCSWin32
