// The thread watchdog's probe on one watched thread: a small statechart and message-timer
// receiver that lives on that thread.
//
// Its periodic timer (half the deadline) must be taken by the watched thread. An expiry taken
// more than the deadline after it was due clears the alive flag (until reset). Time is counted
// in the message timers' ticks. check answers
// whether the thread still answers: false when the flag is cleared, and also while an expiry is
// overdue, which is the case of a thread that is stalled or deadlocked and so never takes the
// message at all: timer expiries are posted at least once per period after the last one was
// taken, so when none was taken for a period plus the deadline, one has waited longer than the
// deadline. States: Working, and Stopped after evTWDStop. Built on the watchdog's thread; the
// expiry handling and the statechart run on the watched thread; check and reset on the owner's.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"

#include <atomic>
#include <cstdint>

namespace TWD
{

class CThreadParasite : public OMReactive, public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    // A null thread is a broken invariant. Binds to the watched thread, starts the timer with
    // half the deadline as period and starts the statechart.
    CThreadParasite(OMThread* watchedThread, uint32_t deadlineMs);
    // The parasite must be stopped (a broken invariant otherwise).
    ~CThreadParasite() override;

    bool check();
    void reset() { m_alive.store(true); }
    bool isAlive() const { return m_alive.load(); }
    bool isStopped() const;
    OMThread* getWatchedThread() const { return m_watchedThread; }
    uint32_t getDeadline() const { return m_deadline; }

    // The timer expiry, on the watched thread.
    void receive(const MSGI::CMsgTimer& message) override;

private:
    // Microseconds since the last expiry was taken (or since creation).
    int64_t getTimeSinceLastTaken() const;

    const uint32_t m_deadline;
    const uint32_t m_period;
    OMThread* const m_watchedThread;
    std::atomic<bool> m_alive{true};
    // The message timers' tick at which the last expiry was taken (or at creation).
    std::atomic<uint64_t> m_lastExpiryTick{0};
    // Messaging (and so the timer) had not started at the last check.
    bool m_waitingForMessaging = false;
    // The periodic timer runs; false when no message timer was free.
    bool m_timed = false;
    OMState* m_stopped = nullptr;
};

} // namespace TWD
