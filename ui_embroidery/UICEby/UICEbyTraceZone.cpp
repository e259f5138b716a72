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

void traceWarning(const std::string& text)
{
    if (!s_zone.isEnabled(TCSI::eWarning))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    s_zone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
    writer->write(text);
}

} // namespace UICEby
