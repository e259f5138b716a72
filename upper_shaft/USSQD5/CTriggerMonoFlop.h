// The clock side of the safety circuit: arms the circuit by one monoflop pulse, one flip-flop
// pulse a step later and one more monoflop pulse after a second step, then keeps the retriggerable
// monoflop up with a pulse every retrigger period. A pulse is ten writes of 1 and then a 0. At
// every retrigger the thread watchdog looks at the next watched thread; a dead one stops the
// train at once (the hardware then disarms the circuit) and is raised as
// TAV_ThreadWatchdogDeadlineMissed.
//
//     ROOT
//       idle (default)    toStartTrigger: watchdog resetAll, monoflop pulse --> waitFFStart1
//       waitFFStart1      5 ms: flip-flop pulse --> waitFFStart2
//       waitFFStart2      5 ms --> triggerMF, or idle when a stop came during the two steps
//       triggerMF         entry: monoflop pulse, retrigger timer on; exit: timer off
//                         toStopTrigger --> idle
//
// A stop during the two start steps is kept and ends the train when the steps are over, so the
// circuit never stays armed after the security gave it up; a start in the steps withdraws it.
// The 5 ms steps take one tick of the 10 ms clock. Runs on the security's thread: its states,
// the retrigger timer and the watchdog's checks.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "upper_shaft/USSQD5/CUpperShaftSecurity.h"

#include <cstdint>
#include <memory>

namespace IOPI
{
class IDigitalOutput;
}

namespace TWD
{
class CThreadWatchDog;
}

namespace USSQD5
{

struct toStartTrigger_CTriggerMonoFlop_Event : OMEventOf<31000>
{
    static constexpr const char* eventName = "toStartTrigger_CTriggerMonoFlop_Event";
};
struct toStopTrigger_CTriggerMonoFlop_Event : OMEventOf<31001>
{
    static constexpr const char* eventName = "toStopTrigger_CTriggerMonoFlop_Event";
};

class CUpperShaftSecurity::CTriggerMonoFlop : public OMReactive,
                                              public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    static constexpr const char* FLIPFLOP_CLOCK = "doScFlipflopClock";
    static constexpr const char* MONOFLOP_CLOCK = "doScMonoflopClock";
    static constexpr int PULSE_REPEAT_COUNT = 10;
    static constexpr uint32_t START_STEP_MS = 5;
    static constexpr uint32_t WATCHDOG_DEADLINE_MS = 100;
    static constexpr const char* DEADLINE_MISSED_TEXT = "A Process has missed its deadline!";

    // Bound to thread; makes the thread watchdog there. A null thread is a broken invariant.
    explicit CTriggerMonoFlop(OMThread* thread);
    ~CTriggerMonoFlop() override;

    // Finds both clock outputs; a missing registry or point, or a point that is no digital
    // output, is a broken invariant.
    void resolveOutputs();
    // Takes the retrigger period, has the watchdog watch every working thread, opens and
    // activates both clocks and starts the statechart; any refusal fails the token.
    void initialize(SYMI::CStepTokenPtr token, uint32_t retriggerPeriodMs);
    // Stops every parasite of the watchdog; the token completes once all have stopped.
    void stopWatching(SYMI::CStepTokenPtr token);
    void shutdown() {}

    void startTrigger();
    void stopTrigger();

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    // The retrigger pulse and the look at the next watched thread.
    void receive(const MSGI::CMsgTimer& message) override;

    uint32_t getRetriggerPeriod() const { return m_retriggerPeriodMs; }
    TWD::CThreadWatchDog* getWatchDog() const { return m_watchDog.get(); }

private:
    void pulse(IOPI::IDigitalOutput* output);

    uint32_t m_retriggerPeriodMs = 20;
    std::unique_ptr<TWD::CThreadWatchDog> m_watchDog;
    IOPI::IDigitalOutput* m_flipflopClock = nullptr;
    IOPI::IDigitalOutput* m_monoflopClock = nullptr;
    // A stop came while the start steps ran.
    bool m_stopPending = false;
};

} // namespace USSQD5
