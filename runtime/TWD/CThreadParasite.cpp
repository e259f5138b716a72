#include "runtime/TWD/CThreadParasite.h"

#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/TWD/evTWDStop.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace TWD
{

CThreadParasite::CThreadParasite(OMThread* watchedThread, uint32_t deadlineMs)
    : m_deadline(deadlineMs), m_period(deadlineMs / 2), m_watchedThread(watchedThread)
{
    TCSI_ASSERT_TEXT(watchedThread != nullptr, "thread parasite without a thread");
    OMReactive::setThread(watchedThread);
    MSGI::CMsgTimer::CMsgTimerReceiver::setThread(watchedThread);

    OMLeafState& working = root().leaf("Working");
    OMLeafState& stopped = root().leaf("Stopped");
    m_stopped = &stopped;
    working.on<evTWDStop>(stopped, [this] { stopTimer(); });

    // Without a free message timer the thread is not watched (the refusal is traced): a watch
    // that never sees an expiry would report a healthy thread as stuck.
    m_timed = startPeriodicTimer(m_period);
    OSSI::TimeStamp now = 0;
    OSSI::getTimeStamp(now);
    m_lastExpiryTime.store(now);
    TCSI_ASSERT_TEXT(startBehavior(), "thread parasite did not start");
}

CThreadParasite::~CThreadParasite()
{
    TCSI_ASSERT_TEXT(isStopped(), "thread parasite deleted while working");
    if (isTimerRunning())
        stopTimer();
}

bool CThreadParasite::isStopped() const
{
    return isIn(*m_stopped);
}

void CThreadParasite::receive(const MSGI::CMsgTimer&)
{
    OSSI::TimeStamp now = 0;
    OSSI::getTimeStamp(now);
    m_lastExpiryTime.store(now);
    if (getTimeSinceExpiry() / 1000 > static_cast<int32_t>(m_deadline))
        m_alive.store(false);
}

int64_t CThreadParasite::getTimeSinceLastTaken() const
{
    OSSI::TimeStamp now = 0;
    OSSI::getTimeStamp(now);
    OSSI::TimeStamp last = m_lastExpiryTime.load();
    return OSSI::getTimeStampDifference(last, now);
}

bool CThreadParasite::check()
{
    if (!m_alive.load())
        return false;
    if (!m_timed)
        return true;
    // The timer counts only once messaging has started: until then no expiry can be overdue,
    // and the wait begins when it has started.
    if (!MSGI::CPendingMessages::isMessagingStarted())
    {
        m_waitingForMessaging = true;
        return true;
    }
    if (m_waitingForMessaging)
    {
        m_waitingForMessaging = false;
        OSSI::TimeStamp now = 0;
        OSSI::getTimeStamp(now);
        m_lastExpiryTime.store(now);
        return true;
    }
    // A negative difference is a counter that wrapped after a very long silence.
    const int64_t silenceMs = getTimeSinceLastTaken() / 1000;
    return silenceMs >= 0 && silenceMs <= static_cast<int64_t>(m_period) + m_deadline;
}

} // namespace TWD
