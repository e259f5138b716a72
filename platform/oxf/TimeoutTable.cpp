/*
 * Keeps the framework's pending timeouts in one fixed array whose slots are themselves the events
 * sent to the reactives. A slot goes from Free to Armed when a state arms it, to Posted when a
 * tick or fireDue finds it due and its thread's queue accepts it, and back to Free when the event
 * is claimed or released. Cancelling frees an armed slot at once but only marks a posted one,
 * because the queue still holds its address. One mutex guards the slots, the counters and the
 * time.
 */
#include "platform/oxf/TimeoutTable.h"

#include "platform/oxf/OMReactive.h"
#include "platform/oxf/OMThread.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

namespace oxf
{

TimeoutTable& TimeoutTable::instance()
{
    static TimeoutTable table;
    return table;
}

void TimeoutTable::open(uint32_t capacity, bool realClock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Slots may only be replaced while none is in use; otherwise the old ones stay (a queued
    // timeout event must never dangle) and only the limit changes.
    bool inUse = false;
    for (uint32_t i = 0; i < m_allocated; ++i)
        inUse = inUse || m_slots[i].m_status != OMTimeout::Status::Free;
    // With 100 slots made and one still in use, open(200) keeps the limit at 100; open(50) keeps
    // the array and lowers the limit to 50.
    if (capacity > m_allocated && !inUse)
    {
        m_slots.reset(new OMTimeout[capacity]);
        m_allocated = capacity;
    }
    m_capacity = std::min(capacity, m_allocated);
    // Slots still waiting in a queue since before count against the new limit too, so the mark
    // starts from them.
    m_highWater = m_pending;
    m_refused = 0;
    m_now = 0;
    m_realClock = realClock;
}

void TimeoutTable::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (uint32_t i = 0; i < m_allocated; ++i)
    {
        OMTimeout& slot = m_slots[i];
        if (slot.m_status == OMTimeout::Status::Armed)
            freeSlot(slot);
        else if (slot.m_status == OMTimeout::Status::Posted)
            slot.m_status = OMTimeout::Status::Cancelled;
    }
    // A limit of zero makes every later arm fail. Posted slots stay pending until their events are
    // taken or dropped.
    m_capacity = 0;
}

// The hook and the due time are copied under the lock and used after it: the hook takes a lock of
// its own, and the slot may already be posted or reused by then.
bool TimeoutTable::arm(OMReactive* reactive, OMState* state, uint16_t specIndex, uint16_t timeoutId,
                       uint32_t ticks, uint32_t ms)
{
    void (*hook)(uint64_t) = nullptr;
    uint64_t dueMs = 0;
    bool armed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const OMTimeout* slot = armLocked(reactive, state, specIndex, timeoutId, ticks, ms);
        armed = slot != nullptr;
        if (armed && m_realClock)
        {
            hook = m_armHook;
            dueMs = slot->m_dueMs;
        }
    }
    if (hook != nullptr)
        hook(dueMs);
    return armed;
}

OMTimeout* TimeoutTable::armLocked(OMReactive* reactive, OMState* state, uint16_t specIndex,
                                   uint16_t timeoutId, uint32_t ticks, uint32_t ms)
{
    // m_pending counts armed, posted and cancelled slots, and the limit never exceeds the array,
    // so passing this test means the scan finds a free slot.
    if (m_pending < m_capacity)
    {
        for (uint32_t i = 0; i < m_allocated; ++i)
        {
            OMTimeout& slot = m_slots[i];
            if (slot.m_status != OMTimeout::Status::Free)
                continue;
            slot.m_reactive = reactive;
            slot.m_state = state;
            slot.m_specIndex = specIndex;
            slot.m_timeoutId = timeoutId;
            slot.m_delayTicks = ticks;
            // Counted from the last tick seen: armed at tick 7 for 3 ticks, it is due at tick 10.
            slot.m_dueTick = m_now + ticks;
            slot.m_dueMs = m_realClock ? steadyNowMs() + ms : 0;
            slot.m_status = OMTimeout::Status::Armed;
            ++m_pending;
            m_highWater = std::max(m_highWater, m_pending);
            return &slot;
        }
    }
    ++m_refused;
    return nullptr;
}

// Needs the lock held and a slot that is not Free, else m_pending would be counted down twice.
void TimeoutTable::freeSlot(OMTimeout& slot)
{
    slot.m_status = OMTimeout::Status::Free;
    slot.m_reactive = nullptr;
    slot.m_state = nullptr;
    --m_pending;
}

void TimeoutTable::cancelState(const OMReactive* reactive, const OMState* state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (uint32_t i = 0; i < m_allocated; ++i)
    {
        OMTimeout& slot = m_slots[i];
        if (slot.m_reactive != reactive || slot.m_state != state)
            continue;
        if (slot.m_status == OMTimeout::Status::Armed)
            freeSlot(slot);
        else if (slot.m_status == OMTimeout::Status::Posted)
            slot.m_status = OMTimeout::Status::Cancelled;
    }
}

// True when at least one armed or posted timeout had this id. The scan goes on past the first
// match, and one cancelled before does not count.
bool TimeoutTable::cancelId(const OMReactive* reactive, uint16_t timeoutId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    bool any = false;
    for (uint32_t i = 0; i < m_allocated; ++i)
    {
        OMTimeout& slot = m_slots[i];
        if (slot.m_reactive != reactive || slot.m_timeoutId != timeoutId)
            continue;
        if (slot.m_status == OMTimeout::Status::Armed)
        {
            freeSlot(slot);
            any = true;
        }
        else if (slot.m_status == OMTimeout::Status::Posted)
        {
            slot.m_status = OMTimeout::Status::Cancelled;
            any = true;
        }
    }
    return any;
}

// Afterwards no armed slot names the reactive, so postDue no longer follows its pointer.
void TimeoutTable::cancelReactive(const OMReactive* reactive)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (uint32_t i = 0; i < m_allocated; ++i)
    {
        OMTimeout& slot = m_slots[i];
        if (slot.m_reactive != reactive)
            continue;
        if (slot.m_status == OMTimeout::Status::Armed)
            freeSlot(slot);
        else if (slot.m_status == OMTimeout::Status::Posted)
            slot.m_status = OMTimeout::Status::Cancelled;
    }
}

void TimeoutTable::tick(uint64_t now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now = now;
    postDue(now, m_realClock ? steadyNowMs() : 0);
}

void TimeoutTable::fireDue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_realClock)
        postDue(m_now, steadyNowMs());
}

// The maximum value means nothing is armed or the clock is virtual. A timeout whose queue refused
// it is still armed, so the result may lie in the past.
uint64_t TimeoutTable::nextDueMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    uint64_t next = std::numeric_limits<uint64_t>::max();
    if (!m_realClock)
        return next;
    for (uint32_t i = 0; i < m_allocated; ++i)
        if (m_slots[i].m_status == OMTimeout::Status::Armed)
            next = std::min(next, m_slots[i].m_dueMs);
    return next;
}

void TimeoutTable::setArmHook(void (*hook)(uint64_t dueMs))
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_armHook = hook;
}

uint64_t TimeoutTable::steadyNowMs()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Runs with the table's lock held, also across queue(), which takes the thread's own lock. Code
// holding a queue's lock, or running inside onEventQueued, must therefore not call into the table.
void TimeoutTable::postDue(uint64_t now, uint64_t nowMs)
{
    for (uint32_t i = 0; i < m_allocated; ++i)
    {
        OMTimeout& slot = m_slots[i];
        if (slot.m_status != OMTimeout::Status::Armed)
            continue;
        // Due includes the exact moment: on the virtual clock a timeout for tick 10 is skipped at
        // 9 and posted at 10.
        if (m_realClock ? slot.m_dueMs > nowMs : slot.m_dueTick > now)
            continue;
        OMThread* thread = slot.m_reactive->getThread();
        // A full queue keeps the timeout due; the next tick tries again.
        slot.m_status = OMTimeout::Status::Posted;
        if (thread == nullptr || !thread->queue(&slot, slot.m_reactive))
            slot.m_status = OMTimeout::Status::Armed;
    }
}

uint64_t TimeoutTable::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

// Only a slot still Posted gives a live claim, so a cancel that came while the event was queued
// wins. State and index are copied out first, since the freed slot may be armed again once the
// lock is gone.
TimeoutTable::Claim TimeoutTable::claim(OMTimeout* timeout)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Claim claim;
    if (timeout->m_status == OMTimeout::Status::Posted)
    {
        claim.live = true;
        claim.state = timeout->m_state;
        claim.specIndex = timeout->m_specIndex;
    }
    if (timeout->m_status != OMTimeout::Status::Free)
        freeSlot(*timeout);
    return claim;
}

void TimeoutTable::release(OMTimeout* timeout)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (timeout->m_status != OMTimeout::Status::Free)
        freeSlot(*timeout);
}

uint32_t TimeoutTable::capacity() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_capacity;
}

uint32_t TimeoutTable::pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending;
}

uint32_t TimeoutTable::highWaterMark() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_highWater;
}

// Counts arms that found no slot since open, not posts refused by a full queue.
uint32_t TimeoutTable::refusedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refused;
}

} // namespace oxf
