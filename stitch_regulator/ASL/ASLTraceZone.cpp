/*
 * Defines the foot's trace zone and one helper that both severities share, which writes a text
 * when the zone is enabled for that level.
 */
#include "stitch_regulator/ASL/ASLTraceZone.h"

#include "serialisation/BTI/ITypedWriter.h"

namespace ASL
{

TCSI::CTraceZone traceZone("ASLANS", TCSI::eWarning);

namespace
{

void trace(int level, const std::string& text)
{
    if (traceZone.isEnabled(level))
    {
        RcPtr<BTI::ITypedWriter> writer;
        traceZone.getWriter(writer, level, TCSI::eDefault);
        // The zone may hand back no writer; the text is then dropped.
        if (!writer.isNull())
            writer->write(text);
    }
}

} // namespace

void traceError(const std::string& text)
{
    trace(TCSI::eError, text);
}

void traceWarning(const std::string& text)
{
    trace(TCSI::eWarning, text);
}

} // namespace ASL
