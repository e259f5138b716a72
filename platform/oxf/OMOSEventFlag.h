// An event flag of the framework's operating-system layer: one thread waits, another signals.
//
// The flag stays signalled until reset, so a signal before the wait is not lost. A timed wait
// follows the framework's clock: real time normally, and virtual time when OXF runs on the
// virtual clock, where the wait ends when OXF::stepTicks has moved the time past its deadline.
// A framework thread that waits counts as idle for OXF::waitAllIdle. Any thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class OMOSEventFlag
{
public:
    static constexpr int32_t Infinite = -1;

    OMOSEventFlag() = default;
    ~OMOSEventFlag();
    OMOSEventFlag(const OMOSEventFlag&) = delete;
    OMOSEventFlag& operator=(const OMOSEventFlag&) = delete;

    void signal();
    void reset();
    bool isSignalled() const;
    // Waits until signalled (true) or until timeoutMs have passed (false); Infinite waits forever.
    bool wait(int32_t timeoutMs = Infinite);

private:
    friend class OXF;
    struct Waiter;

    // Called by the virtual clock after each tick: ends the waits whose deadline has passed.
    static void onVirtualTime(uint64_t nowMs);
    void expireWaiters(uint64_t nowMs);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_signalled = false;
    Waiter* m_waiters = nullptr;
};
