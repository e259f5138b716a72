/*
 * Holds the one zone object and passes both severities through one helper. The helper checks the
 * level before it asks for a writer, so a line that is switched off costs little more than its
 * text.
 */
#include "ui_embroidery/UICEby/UICEbyTraceZone.h"

#include "serialisation/TCSI/CTraceZone.h"

namespace UICEby
{

namespace
{
TCSI::CTraceZone s_zone("UICEby", TCSI::eWarning);
} // namespace

TCSI::CTraceZone& getTraceZone()
{
    return s_zone;
}

namespace
{
void trace(TCSI::ETraceLevel level, const std::string& text)
{
    if (!s_zone.isEnabled(level))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    s_zone.getWriter(writer, level, TCSI::eDefault);
    writer->write(text);
}
} // namespace

void traceWarning(const std::string& text)
{
    trace(TCSI::eWarning, text);
}

void traceError(const std::string& text)
{
    trace(TCSI::eError, text);
}

} // namespace UICEby
