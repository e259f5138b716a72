#include "serialisation/TCSI/CDropCounter.h"

#include "serialisation/TCSI/CTraceZone.h"

namespace TCSI
{

CDropCounter::CDropCounter(CTraceZone& zone, const char* what) : m_zone(zone), m_what(what) {}

void CDropCounter::say(const std::string& queue)
{
    // Taken before writing: the line itself may go through the queue that dropped.
    const uint32_t dropped = m_burst.exchange(0, std::memory_order_relaxed);
    if (dropped == 0 || !m_zone.isEnabled(eWarning))
        return;
    RcPtr<BTI::ITypedWriter> writer;
    m_zone.getWriter(writer, eWarning, eDefault);
    writer->write(queue)
        .write(": queue full, ")
        .write(dropped)
        .write(" ")
        .write(m_what)
        .write(" dropped");
}

} // namespace TCSI
