/*
 * Holds the panel's one static trace zone and builds the text about a missing bus only when the
 * zone lets errors through.
 */
#include "ui_simulator/UICSim/UICSimTraceZone.h"

#include "serialisation/TCSI/CTraceZone.h"

namespace UICSim
{

namespace
{
TCSI::CTraceZone s_zone("UICSim", TCSI::eWarning);
} // namespace

TCSI::CTraceZone& getTraceZone()
{
    return s_zone;
}

void traceNoMessageBus(const char* what)
{
    if (!s_zone.isEnabled(TCSI::eError))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    s_zone.getWriter(writer, TCSI::eError, TCSI::eDefault);
    writer->write("no message bus, ").write(what).write(" not sent");
}

} // namespace UICSim
