// A lock for code that holds it for a few dozen instructions and calls nothing outside itself
// meanwhile (a pool's block taken or given back). Taking it is one atomic exchange, giving it back
// a plain store. A thread that finds it taken spins briefly, then yields its processor to the
// holder, which may have been preempted. Not recursive. Usable with std::lock_guard.
#pragma once

#include <atomic>

class CSpinLock
{
public:
    void lock()
    {
        if (!m_held.exchange(true, std::memory_order_acquire))
            return;
        wait();
    }
    void unlock() { m_held.store(false, std::memory_order_release); }

private:
    void wait();
    std::atomic<bool> m_held{false};
};
