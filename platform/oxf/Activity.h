// Framework-wide count of outstanding work, so that a test can wait until every framework thread
// has nothing left to do (OXF::waitAllIdle) instead of sleeping.
//
// The count is the number of dispatchable queued events plus the number of framework threads
// that are awake. A thread is asleep while it blocks in its dispatch loop or in a framework event
// flag; whoever wakes it (a send, a signal, a virtual tick) adds to the count on its behalf before
// the wake-up, so the count never reads zero while work is being handed over. A thread that takes
// an event may give back the event's count later (removeLater), with its next remove at the
// latest: it counts as awake meanwhile, and it removes its own count before it waits, so the
// count is late, never early, and the line that every thread writes moves less often. Any
// thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace oxf
{

class Activity
{
public:
    static void add(int n = 1) { s_work.fetch_add(n); }

    static void remove(int n = 1)
    {
        n += t_deferred;
        t_deferred = 0;
        if (n != 0 && s_work.fetch_sub(n) == n && s_waiters.load() > 0)
        {
            // Passing through the lock orders this with a waiter between its check and its
            // sleep; the notification comes after it, so the woken waiter does not find the lock
            // still held and sleep on it a second time.
            {
                std::lock_guard<std::mutex> lock(s_mutex);
            }
            s_idle.notify_all();
        }
    }

    // Only for a thread that counts as awake, for events it has taken.
    static void removeLater(int n = 1) { t_deferred += n; }

    // Blocks until no framework thread has anything to do. Never call it on a framework thread.
    static void waitIdle()
    {
        std::unique_lock<std::mutex> lock(s_mutex);
        s_waiters.fetch_add(1);
        s_idle.wait(lock, [] { return s_work.load() <= 0; });
        s_waiters.fetch_sub(1);
    }

    static int count() { return s_work.load(); }

    // Asks for the count's line in this processor's cache, to be written soon: a sender about to
    // queue fetches it beside the queue's own lines instead of after them.
    static void prefetch() { __builtin_prefetch(&s_work, 1); }

private:
    static inline thread_local int t_deferred = 0;
    static inline std::atomic<int> s_work{0};
    static inline std::atomic<int> s_waiters{0};
    static inline std::mutex s_mutex;
    static inline std::condition_variable s_idle;
};

} // namespace oxf
