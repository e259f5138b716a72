// What a sender does with what a full queue refused: it counts it and says the loss once per
// burst, in one Warning line naming the queue and the count, when the queue takes from it again
// (the burst is over then, and its size known). Any thread; the counts are atomic.
//
//     if (!receiver->send(event)) m_dropped.noteDropped();
//     else m_dropped.noteQueued("window");
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace TCSI
{

class CTraceZone;

class CDropCounter
{
public:
    // zone and what (what was dropped: "messages", "log records") must outlive the counter.
    CDropCounter(CTraceZone& zone, const char* what);

    void noteDropped()
    {
        m_burst.fetch_add(1, std::memory_order_relaxed);
        m_total.fetch_add(1, std::memory_order_relaxed);
        s_processTotal.fetch_add(1, std::memory_order_relaxed);
    }
    // A send was taken again: a burst of drops before it is said now, naming queue.
    void noteQueued(const std::string& queue)
    {
        if (m_burst.load(std::memory_order_relaxed) != 0)
            say(queue);
    }

    uint64_t getTotal() const { return m_total.load(std::memory_order_relaxed); }
    // Drops of the burst not yet said.
    uint32_t getBurst() const { return m_burst.load(std::memory_order_relaxed); }
    // Everything dropped by any counter of the process.
    static uint64_t getProcessTotal() { return s_processTotal.load(std::memory_order_relaxed); }

private:
    void say(const std::string& queue);

    CTraceZone& m_zone;
    const char* m_what;
    std::atomic<uint32_t> m_burst{0};
    std::atomic<uint64_t> m_total{0};
    static inline std::atomic<uint64_t> s_processTotal{0};
};

} // namespace TCSI
