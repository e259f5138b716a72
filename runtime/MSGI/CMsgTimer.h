// Message timers: a delay or a period for components without a statechart timeout.
//
// A component derives from CMsgTimer::CMsgTimerReceiver and starts a one-shot or periodic timer
// in milliseconds; that takes one of 60 slots. The tick thread (CMyTimerFactory, every tick
// after the framework's own timeouts) counts the active slots down and, when one runs out,
// posts the one shared CMsgTimer to the receiver's own thread, where the typed receive runs.
// An expiry is posted only while the previous one is not yet handled, so a slow receiver loses
// expiries instead of queuing them. Nothing counts before messaging has started. The slot
// table is guarded by the service's mutex (tick thread and the threads that start and stop
// timers); no allocation per expiry.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMemoryPool.h"
#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgReceiver.h"

#include <atomic>
#include <cstdint>

namespace MSGI
{

class CMsgTimer : public IMessage
{
    CMEMORYPOOL_DECLARE(CMsgTimer)

public:
    static constexpr int SLOT_COUNT = 60;

    // An expiry is never dropped for a full queue: whoever waits for it would wait for ever.
    bool keepsState() const override { return true; }
    static constexpr uint32_t MAX_TICKS = 65535;

    class CMsgTimerReceiver : public IMsgReceiver
    {
    public:
        CMsgTimerReceiver();
        ~CMsgTimerReceiver() override;

        // Starting a timer that already runs, or a duration of more than 65,535 ticks, is a
        // broken invariant. A 61st running timer is refused: false, with an error trace that
        // names the slots, and the timer does not run. Durations are rounded down to whole
        // ticks, at least one.
        [[nodiscard]] bool startOneShotTimer(unsigned ms);
        [[nodiscard]] bool startPeriodicTimer(unsigned ms);
        // Stops a running timer; an expiry already posted is then not handled, also when the
        // timer is started again before it arrives. Call on the receiver's own thread.
        void stopTimer();
        bool isTimerRunning() const { return m_slot.load(std::memory_order_relaxed) >= 0; }

        // Microseconds since the last expiry was posted.
        int32_t getTimeSinceExpiry() const;

        // On the receiver's own thread: runs the handler unless the timer was stopped.
        void receive(IMessage& message) override;
        // The component's timeout handler.
        virtual void receive(const CMsgTimer& message) = 0;

    private:
        friend class CMsgTimer;
        bool start(unsigned ms, bool oneShot);

        std::atomic<bool> m_oneShot{false};
        // An expiry is posted and not yet handled (set by the tick, cleared after handling).
        std::atomic<bool> m_pending{false};
        // The posted expiry belongs to a timer stopped since: it must not reach the handler, also
        // when the timer was started again meanwhile.
        std::atomic<bool> m_stale{false};
        // The receiver's own thread is in receive (stopping from the handler is not stale).
        std::atomic<bool> m_inReceive{false};
        std::atomic<int16_t> m_slot{-1};
        std::atomic<int64_t> m_expiryTime{0};
    };

    CMsgTimer() = default;

    const char* getName() const override { return "CMsgTimer"; }
    // The timer message has no channel and is never serialised: both are broken invariants.
    void serializeAttributes(SERI::ISerContext& context) override;
    IMsgChannel* getChannel() override;
    void dispatchTo(IMsgReceiver& receiver) const override;

    // Takes a free slot for the receiver and returns its index (0 to 59); -1 when all are taken.
    static int allocateTimerSlot(unsigned ms, CMsgTimerReceiver* receiver);
    static void freeTimerSlot(int index);
    // One tick of the tick thread.
    static void onTick();

    // The start-up sequence builds the free list once (also done on first use).
    static void initTimerSlots();
    // Milliseconds per tick, as the framework's tick timer runs (10 unless told otherwise).
    static void setTickUnit(uint16_t ms);
    static uint16_t getTickUnit();

    // Slot figures: in use now, the most in use at one time.
    static int getActiveCount();
    static int getHighWaterMark();
};

} // namespace MSGI
