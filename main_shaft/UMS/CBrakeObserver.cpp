/*
 * Keeps the brake time of a sliding window in a ring of buckets and compares its sum with the
 * limit at each timer tick. addBrakeTime fills the current bucket, and onTimer sums the ring
 * before it moves on to the oldest bucket and clears it. m_overheated limits the timer to one
 * report per episode and lets the drive-state receiver repeat it.
 */
#include "main_shaft/UMS/CBrakeObserver.h"

#include "main_shaft/UMS/CHammerObserver.h"
#include "serialisation/SERI/Declare.h"

#include <numeric>
#include <string>

namespace UMS
{

namespace
{
TCSI::CTraceZone brakeObserverZone("UMS_CBrakeObserver", TCSI::eWarning);
} // namespace

// The ring is sized from m_observingTimeS, which is declared before m_buckets and so already has
// its default; reordering these members would break that.
CDrive::CBrakeObserver::CBrakeObserver()
    : m_buckets(static_cast<size_t>(m_observingTimeS), 0),
      m_brakeTime("BrakeTime (ms/ObsTime)", brakeObserverZone, 0)
{
    if (!startPeriodicTimer(kBucketMs))
        traceDrive(TCSI::eError, "UMS_CBrakeObserver: the timer could not be started");
}

CDrive::CBrakeObserver::~CBrakeObserver()
{
    stopTimer();
}

void CDrive::CBrakeObserver::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "MaxBrakeTimeMs", m_maxBrakeTimeMs);
    // Read into a local first, so that a value out of range never reaches the member that has to
    // match the ring's length.
    int32_t observingTimeS = m_observingTimeS;
    SERI::declare(context, "ObservingTimeS", observingTimeS);
    SERI::declare(context, "Log", m_log);
    if (observingTimeS < 1 || observingTimeS > kMaxObservingTimeS)
    {
        traceDrive(TCSI::eError, std::string(CLASS_NAME) + ": ObservingTimeS " +
                                     std::to_string(observingTimeS) + " is outside 1 to " +
                                     std::to_string(kMaxObservingTimeS) + "; " +
                                     std::to_string(m_observingTimeS) + " is kept");
        return;
    }
    if (observingTimeS != m_observingTimeS)
    {
        m_observingTimeS = observingTimeS;
        m_buckets.assign(static_cast<size_t>(observingTimeS), 0);
        // The old index could lie outside a shorter ring.
        m_index = 0;
    }
}

void CDrive::CBrakeObserver::addBrakeTime(long ms)
{
    m_buckets[m_index] += ms;
}

void CDrive::CBrakeObserver::onTimer()
{
    const long sum = std::accumulate(m_buckets.begin(), m_buckets.end(), 0L);
    m_brakeTime.setValue(static_cast<int32_t>(sum));
    m_index = m_index + 1 >= m_buckets.size() ? 0 : m_index + 1;
    m_buckets[m_index] = 0;
    // The limit itself is still allowed: with 30000 ms, a sum of 30000 clears the flag and 30010
    // raises the error.
    if (sum <= m_maxBrakeTimeMs)
    {
        m_overheated = false;
    }
    else if (!m_overheated)
    {
        m_overheated = true;
        raiseMainDriveBlocked(OVERHEAT_TEXT);
    }
}

void CDrive::CBrakeObserver::receive(const MSGI::CMsgTimer&)
{
    onTimer();
}

void CDrive::CBrakeObserver::receive(const UMSI::CMsgUMSDriveState&)
{
    if (m_overheated)
        raiseMainDriveBlocked(OVERHEAT_TEXT);
}

} // namespace UMS
