// The event a due timeout delivers to its statechart.
//
// Timeouts belong to a state: the state arms them on entry and its exit cancels them, also when
// one is already due and its event waits in the queue (such an event is then dropped when it is
// taken). Timeout events are not allocated: they are the slots of the framework's timeout table,
// which OXF::init sizes with the maximum of pending timeouts. The slot is free again as soon as
// its event has been taken or dropped.
#pragma once

#include "platform/oxf/OMEvent.h"

#include <cstdint>

class OMReactive;
class OMState;

namespace oxf
{
class TimeoutTable;
}

class OMTimeout : public OMEvent
{
public:
    OMTimeout() : OMEvent(TimeoutId, Kind::Timeout) { setDeleteAfterConsume(false); }

    // The id the state gave the timeout.
    uint16_t getTimeoutId() const { return m_timeoutId; }
    // Its length in ticks, and the tick at which it is due.
    uint32_t getDelayTicks() const { return m_delayTicks; }
    uint64_t getDueTick() const { return m_dueTick; }

private:
    friend class oxf::TimeoutTable;
    enum class Status : uint8_t
    {
        Free,
        Armed,
        Posted,
        Cancelled
    };

    OMReactive* m_reactive = nullptr;
    OMState* m_state = nullptr;
    uint16_t m_specIndex = 0;
    uint16_t m_timeoutId = 0;
    uint32_t m_delayTicks = 0;
    uint64_t m_dueTick = 0;
    // On the real clock: the steady clock's millisecond at which it is due.
    uint64_t m_dueMs = 0;
    Status m_status = Status::Free;
};
