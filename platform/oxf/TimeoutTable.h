// The framework's table of pending timeouts: a fixed number of slots, sized once by OXF::init,
// counted down by the tick (real or virtual) and posted to their statechart's thread when due.
//
// A slot is taken when a state arms a timeout and stays taken until its event has been taken or
// dropped; a full table refuses the timeout (reported, counted) instead of failing. Slot memory
// is kept for the life of the process, so a timeout event still queued somewhere never dangles.
// Any thread: the tick thread, the statecharts' threads, OXF::init and OXF::end.
#pragma once

#include "platform/oxf/OMTimeout.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace oxf
{

class TimeoutTable
{
public:
    static TimeoutTable& instance();

    // Opens the table with room for capacity pending timeouts; tick count restarts at 0.
    void open(uint32_t capacity);
    // Cancels everything and refuses further timeouts.
    void close();

    [[nodiscard]] bool arm(OMReactive* reactive, OMState* state, uint16_t specIndex,
                           uint16_t timeoutId, uint32_t ticks);
    void cancelState(const OMReactive* reactive, const OMState* state);
    bool cancelId(const OMReactive* reactive, uint16_t timeoutId);
    void cancelReactive(const OMReactive* reactive);

    // Advances the time to tick `now` and posts every timeout due by then.
    void tick(uint64_t now);
    uint64_t now() const;

    struct Claim
    {
        bool live = false;
        OMState* state = nullptr;
        uint16_t specIndex = 0;
    };
    // Called when a timeout event is taken: frees the slot and says whether it still counts.
    Claim claim(OMTimeout* timeout);
    // Called when a timeout event is dropped without being taken.
    void release(OMTimeout* timeout);

    uint32_t capacity() const;
    uint32_t pending() const;
    uint32_t highWaterMark() const;
    uint32_t refusedCount() const;

private:
    void freeSlot(OMTimeout& slot);

    mutable std::mutex m_mutex;
    std::unique_ptr<OMTimeout[]> m_slots;
    uint32_t m_allocated = 0;
    uint32_t m_capacity = 0;
    uint32_t m_pending = 0;
    uint32_t m_highWater = 0;
    uint32_t m_refused = 0;
    uint64_t m_now = 0;
};

} // namespace oxf
