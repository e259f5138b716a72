/*
 * Lets a failing thread hand over its failure and wait, for a bounded time, until another thread
 * calls recorded().
 */
#include "serialisation/TCSI/CAssertionReport.h"

namespace TCSI
{

std::atomic<bool> CAssertionReport::s_reporting{false};

void CAssertionReport::report(const std::function<bool()>& post, std::chrono::milliseconds maxWait)
{
    if (s_reporting.exchange(true))
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared before post(), because recorded() may run before the wait starts; the predicate
        // then ends it at once.
        m_recorded = false;
    }
    if (post())
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait_for(lock, maxWait, [this] { return m_recorded; });
    }
    s_reporting.store(false);
}

void CAssertionReport::recorded()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_recorded = true;
    }
    m_done.notify_all();
}

} // namespace TCSI
