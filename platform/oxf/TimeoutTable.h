// The framework's table of pending timeouts: a fixed number of slots, sized once by OXF::init,
// counted down by the tick (real or virtual) and posted to their statechart's thread when due.
// On the real clock a timeout is due its length in milliseconds after it was armed, not on the
// tick after: the tick thread wakes for it between ticks (fireDue), so a 5 ms pause armed right
// after a tick lasts 5 ms rather than a whole tick. The virtual clock stays in whole ticks.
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
    // realClock: timeouts are measured in milliseconds of the steady clock.
    void open(uint32_t capacity, bool realClock = false);
    // Cancels everything and refuses further timeouts.
    void close();

    // ticks on the virtual clock, ms on the real one.
    [[nodiscard]] bool arm(OMReactive* reactive, OMState* state, uint16_t specIndex,
                           uint16_t timeoutId, uint32_t ticks, uint32_t ms = 0);
    void cancelState(const OMReactive* reactive, const OMState* state);
    bool cancelId(const OMReactive* reactive, uint16_t timeoutId);
    void cancelReactive(const OMReactive* reactive);

    // Advances the time to tick `now` and posts every timeout due by then.
    void tick(uint64_t now);
    uint64_t now() const;

    // Real clock: posts every timeout due by now, between ticks.
    void fireDue();
    // Real clock: the steady clock's millisecond at which the next armed timeout is due;
    // UINT64_MAX when none is armed.
    uint64_t nextDueMs() const;
    // Called after a timeout was armed on the real clock (outside the table's lock) with the
    // steady clock's millisecond it is due at, so that the tick thread can wake for it before
    // the next tick.
    void setArmHook(void (*hook)(uint64_t dueMs));
    static uint64_t steadyNowMs();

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
    OMTimeout* armLocked(OMReactive* reactive, OMState* state, uint16_t specIndex,
                         uint16_t timeoutId, uint32_t ticks, uint32_t ms);
    // Posts the armed timeouts due at tick now, or on the real clock at millisecond nowMs.
    void postDue(uint64_t now, uint64_t nowMs);

    mutable std::mutex m_mutex;
    std::unique_ptr<OMTimeout[]> m_slots;
    uint32_t m_allocated = 0;
    uint32_t m_capacity = 0;
    uint32_t m_pending = 0;
    uint32_t m_highWater = 0;
    uint32_t m_refused = 0;
    uint64_t m_now = 0;
    bool m_realClock = false;
    void (*m_armHook)(uint64_t dueMs) = nullptr;
};

} // namespace oxf
