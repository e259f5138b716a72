#include "embroidery/UEPExp/UEPTraceZone.h"

#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/CTraceZone.h"

namespace UEPExp
{

namespace
{
TCSI::CTraceZone s_uepZone("UEP", TCSI::eWarning);

void write(int level, const std::string& text)
{
    if (!s_uepZone.isEnabled(level))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    s_uepZone.getWriter(writer, level, TCSI::eDefault);
    writer->write(text);
}
} // namespace

void reportDesignStreamError(const char* kind, int offset, const std::string& what)
{
    const std::string text =
        std::string(kind) + " stream at byte " + std::to_string(offset) + ": " + what;
    SERI::reportFormatError(offset, text.c_str());
    write(TCSI::eError, text);
}

void traceDesignWarning(const std::string& what)
{
    write(TCSI::eWarning, what);
}

} // namespace UEPExp
