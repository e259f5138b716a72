// The shape of the sewing controller's queued events, written once.
//
// Each event class has its own id, takes its instances from a pool of 8 blocks named after the
// class (the pool serves from the heap when all 8 are in use) and counts its live instances,
// heap ones included, so a poster that must not queue an event twice posts only while the
// count is 0. Events that complete a phase step keep a copy of the step token; the framework
// deletes the event after its receiver has taken it (or refused it), which releases the copy
// and so completes the step. A class is declared in one line:
//
//     SWC_EVENT(evSWCStartFading, 3201)              // in a header
//     SWC_TOKEN_EVENT(evSWCEnterSewingMode, 3206)
//     SWC_EVENT_POOL(evSWCStartFading)               // in its source file
//
// Events are made on any thread and deleted on the receiver's thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace SWC
{

// Blocks of each event class's pool.
inline constexpr uint16_t kEventPoolBlocks = 8;

template <class Event, uint16_t ID> class TSwcEvent : public OMEventOf<ID>
{
public:
    ~TSwcEvent() override { s_live.fetch_sub(1, std::memory_order_relaxed); }

    // Live instances of the class, from the pool and from the heap.
    static int getNrOfInstances() { return s_live.load(std::memory_order_relaxed); }

protected:
    TSwcEvent() { s_live.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<int> s_live{0};
};

// An event that holds the step token of the phase step that posted it.
template <class Event, uint16_t ID> class TSwcTokenEvent : public TSwcEvent<Event, ID>
{
public:
    TSwcTokenEvent() = default;
    explicit TSwcTokenEvent(SYMI::CStepTokenPtr token) : m_token(std::move(token)) {}

    const SYMI::CStepTokenPtr& getToken() const { return m_token; }

private:
    SYMI::CStepTokenPtr m_token;
};

} // namespace SWC

#define SWC_EVENT(Name, ID)                                                                        \
    class Name : public SWC::TSwcEvent<Name, ID>                                                   \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
    };

#define SWC_TOKEN_EVENT(Name, ID)                                                                  \
    class Name : public SWC::TSwcTokenEvent<Name, ID>                                              \
    {                                                                                              \
        CMEMORYPOOL_DECLARE(Name)                                                                  \
    public:                                                                                        \
        using TSwcTokenEvent::TSwcTokenEvent;                                                      \
    };

#define SWC_EVENT_POOL(Name) CMEMORYPOOL_DEFINE(Name, SWC::kEventPoolBlocks)
