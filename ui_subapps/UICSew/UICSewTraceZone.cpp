/*
 * Holds the one trace zone of the sewing pages and writes error texts to it.
 */
#include "ui_subapps/UICSew/UICSewTraceZone.h"

#include "serialisation/TCSI/CTraceZone.h"

namespace UICSew
{

namespace
{
TCSI::CTraceZone s_zone("UICSew", TCSI::eWarning);
} // namespace

TCSI::CTraceZone& getTraceZone()
{
    return s_zone;
}

void traceError(const std::string& text)
{
    if (!s_zone.isEnabled(TCSI::eError))
        return;
    // Fetched only after the level test, so a disabled level costs no writer.
    RcPtr<BTI::ITypedWriter> writer;
    s_zone.getWriter(writer, TCSI::eError, TCSI::eDefault);
    writer->write(text.c_str());
}

} // namespace UICSew
