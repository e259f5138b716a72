#include "emulator/PFE/PFETraceZone.h"

namespace PFE
{

TCSI::CTraceZone pfeTraceZone("PFE", 3);

void tracePFE(int level, const std::string& text)
{
    if (!pfeTraceZone.isEnabled(level))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    pfeTraceZone.getWriter(writer, level, TCSI::eDefault);
    writer->write(text);
}

} // namespace PFE
