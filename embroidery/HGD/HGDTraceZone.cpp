/*
 * Sends one message about a bad hoop description to the format error hook and, if the zone lets
 * errors through, to the trace.
 */
#include "embroidery/HGD/HGDTraceZone.h"

#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCSI/CTraceZone.h"

namespace HGD
{

namespace
{
TCSI::CTraceZone s_hgdZone("HGD", TCSI::eWarning);
} // namespace

void reportHoopDataError(uint16_t hoopId, const std::string& what)
{
    const std::string text = "Hoop data " + std::to_string(hoopId) + ": " + what;
    SERI::reportFormatError(-1, text.c_str());
    // The hook above has been called whatever the zone's level.
    if (s_hgdZone.isEnabled(TCSI::eError))
    {
        RcPtr<BTI::ITypedWriter> writer;
        s_hgdZone.getWriter(writer, TCSI::eError, TCSI::eDefault);
        writer->write(text);
    }
}

} // namespace HGD
