/*
 * Owns the one trace zone that the service pages share and writes fatal texts to it only while
 * that level is enabled.
 */
#include "ui_subapps/UICSrc/UICSrcTraceZone.h"

#include "serialisation/TCSI/CTraceZone.h"

namespace UICSrc
{

namespace
{
TCSI::CTraceZone s_zone("UICSrc", TCSI::eWarning);
} // namespace

TCSI::CTraceZone& getTraceZone()
{
    return s_zone;
}

void traceFatal(const char* text)
{
    if (!s_zone.isEnabled(TCSI::eFatalError))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    s_zone.getWriter(writer, TCSI::eFatalError, TCSI::eDefault);
    writer->write(text);
}

} // namespace UICSrc
