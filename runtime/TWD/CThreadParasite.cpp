#include "runtime/TWD/CThreadParasite.h"

#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/MSGI/MsgTimerTicks.h"
#include "runtime/TWD/evTWDStop.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace TWD
{

namespace
{

// The watch counts in the message timers' ticks, not in host time: on the virtual clock a tick
// ends only when every thread has taken its messages, and a host that pauses between two ticks
// (a loaded test machine) has no stalled thread.
int64_t ticksToMs(uint64_t ticks)
{
    return static_cast<int64_t>(ticks) * MSGI::CMsgTimer::getTickUnit();
}

} // namespace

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
    m_lastExpiryTick.store(MSGI::getMsgTimerTicks());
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
    // The expiry was posted a period after the last one was taken, at the latest.
    const uint64_t now = MSGI::getMsgTimerTicks();
    const uint64_t last = m_lastExpiryTick.exchange(now);
    const int64_t lateMs = ticksToMs(now - last) - static_cast<int64_t>(m_period);
    if (lateMs > static_cast<int64_t>(m_deadline))
        m_alive.store(false);
}

int64_t CThreadParasite::getTimeSinceLastTaken() const
{
    return ticksToMs(MSGI::getMsgTimerTicks() - m_lastExpiryTick.load()) * 1000;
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
        m_lastExpiryTick.store(MSGI::getMsgTimerTicks());
        return true;
    }
    const int64_t silenceMs = getTimeSinceLastTaken() / 1000;
    return silenceMs <= static_cast<int64_t>(m_period) + m_deadline;
}

} // namespace TWD
