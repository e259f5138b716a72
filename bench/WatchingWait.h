// The wait of a baseline queue's consumer, doing what a framework thread does before it sleeps: it
// watches for a post for up to 10 us without the lock, and only then sleeps on its condition
// variable. A watch that seldom pays is tried only now and then (a score kept over the last
// watches), as the framework's is. A baseline that sleeps at once would leave the framework's
// latency beside a figure that follows how deeply the processor sleeps, not what the queue costs.
// Used by the consumer's thread and the posters' threads, under the queue's own mutex.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace benchmode
{

class CWatchingWait
{
public:
    // Off, the wait sleeps at once (the textbook queue). Set while no one waits.
    void setOn(bool on) { m_on = on; }

    // Called by a poster under the queue's mutex, before it notifies.
    void posted() { m_posts.fetch_add(1, std::memory_order_release); }

    // Waits, the lock held, until ready() holds.
    template <class Ready>
    void wait(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Ready ready)
    {
        if (ready())
            return;
        if (m_on && shouldTry())
        {
            const uint32_t seen = m_posts.load(std::memory_order_relaxed);
            const auto since = std::chrono::steady_clock::now();
            lock.unlock();
            bool woken = false;
            do
            {
                for (int i = 0; i < 16 && !woken; ++i)
                {
                    relax();
                    woken = m_posts.load(std::memory_order_acquire) != seen;
                }
            } while (!woken && std::chrono::steady_clock::now() < since + kWatchTime);
            lock.lock();
            note(woken);
        }
        cv.wait(lock, ready);
    }

private:
    static constexpr std::chrono::nanoseconds kWatchTime = std::chrono::microseconds(10);
    static constexpr uint32_t kCap = 8;
    static constexpr uint32_t kMiss = 2;
    static constexpr uint32_t kProbeEvery = 16;

    static void relax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
    bool shouldTry()
    {
        if (m_score > 0 || ++m_skipped >= kProbeEvery)
        {
            m_skipped = 0;
            return true;
        }
        return false;
    }
    void note(bool paid)
    {
        if (paid)
            m_score = m_score + 1 < kCap ? m_score + 1 : kCap;
        else
            m_score = m_score > kMiss ? m_score - kMiss : 0;
    }

    bool m_on = true;
    std::atomic<uint32_t> m_posts{0};
    uint32_t m_score = 0;
    uint32_t m_skipped = 0;
};

} // namespace benchmode
