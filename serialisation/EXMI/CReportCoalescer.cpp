/*
 * Thins out raised exceptions through a thread-local pointer to the coalescer of the innermost
 * open scope. Each scope saves the previous pointer and puts it back, so scopes nest and must
 * close in reverse order on their own thread. Single reports and the summary both leave through
 * raiseUncoalesced, which does not consult that pointer and so cannot lead back into take().
 */
#include "serialisation/EXMI/CReportCoalescer.h"

#include "serialisation/EXMI/CTAV_Info.h"
#include "serialisation/EXMI/EXMIEarlyExceptions.h"
#include "serialisation/EXMI/IException.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <utility>

namespace EXMI
{

namespace
{
thread_local CReportCoalescer* t_current = nullptr;
} // namespace

CReportCoalescer::CReportCoalescer(std::string source, uint32_t individually)
    : m_source(std::move(source)), m_individually(individually)
{
}

CReportCoalescer::~CReportCoalescer()
{
    flush();
}

CReportCoalescer::CScope::CScope(CReportCoalescer& coalescer) : m_outer(t_current)
{
    t_current = &coalescer;
}

CReportCoalescer::CScope::~CScope()
{
    t_current = m_outer;
}

CReportCoalescer* CReportCoalescer::current()
{
    return t_current;
}

void CReportCoalescer::take(IException* exception)
{
    TCSI_ASSERT_TEXT(exception != nullptr, "null exception raised");
    if (m_raised < m_individually)
    {
        ++m_raised;
        raiseUncoalesced(exception);
        return;
    }
    if (m_heldBack++ == 0)
    {
        m_firstHeldId = exception->getId();
        m_heldSeverity = exception->getSeverity();
    }
    m_heldSeverity = std::max(m_heldSeverity, exception->getSeverity());
    // Takes the count from 0 to 1 and back, which lets the exception go; read its id and severity
    // before this.
    exception->addRef();
    exception->release();
}

void CReportCoalescer::flush()
{
    if (m_heldBack == 0)
        return;
    const std::string text =
        m_source + ": \xE2\x80\xA6 and " + groupThousands(m_heldBack) + " more";
    m_heldBack = 0;
    raiseUncoalesced(new CTAV_Info(m_firstHeldId, m_heldSeverity, text.c_str()));
}

std::string CReportCoalescer::groupThousands(uint64_t count)
{
    std::string digits = std::to_string(count);
    // For 1234567 the commas go in at 4, then 1, giving 1,234,567; 950 starts at 0 and gets none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

} // namespace EXMI
