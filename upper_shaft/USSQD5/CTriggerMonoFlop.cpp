/*
 * Drives the two clock outputs of the safety circuit from a statechart built in the constructor.
 * Callers only trigger start and stop events; the states give the arming pulses, and in triggerMF
 * a periodic timer message calls receive, which pulses the monoflop and checks the watchdog.
 * resolveOutputs must come before initialize, which opens the outputs and starts the statechart. A
 * failed check ends the train through the same stop event and raises an exception.
 */
#include "upper_shaft/USSQD5/CTriggerMonoFlop.h"

#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "platform/oxf/OMState.h"
#include "runtime/TWD/CThreadWatchDog.h"
#include "serialisation/EXMI/CTAV_ThreadWatchdogDeadlineMissed.h"
#include "serialisation/EXMI/IExmMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "upper_shaft/USSQD5/USSQD5TraceZone.h"

#include <string>

namespace USSQD5
{

namespace
{
// Ids that tell the two timeouts apart, not lengths: both steps last START_STEP_MS.
constexpr uint16_t FIRST_STEP_TIMEOUT = 1;
constexpr uint16_t SECOND_STEP_TIMEOUT = 2;

IOPI::IDigitalOutput* findOutput(const char* name)
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    TCSI_ASSERT_TEXT(points != nullptr, "upper shaft security without an I/O point registry");
    IOPI::IDigitalOutput* output = IOPI::IDigitalOutput::castFrom(points->getIOPoint(name));
    TCSI_ASSERT_TEXT(output != nullptr,
                     (std::string("no digital output \"") + name + "\"").c_str());
    return output;
}
} // namespace

using MonoFlop = CUpperShaftSecurity::CTriggerMonoFlop;

MonoFlop::CTriggerMonoFlop(OMThread* thread) : OMReactive(thread)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "safety circuit clock without a thread");
    // The security owns the monoflop and deletes it on this thread.
    setShouldDelete(false);
    m_watchDog = std::make_unique<TWD::CThreadWatchDog>(thread);

    OMLeafState& idle = root().leaf("idle");
    OMLeafState& waitFFStart1 = root().leaf("waitFFStart1");
    OMLeafState& waitFFStart2 = root().leaf("waitFFStart2");
    OMLeafState& triggerMF = root().leaf("triggerMF");
    root().setDefault(idle);

    // Entering idle clears a kept stop, so the next start begins without one. Threads are checked
    // only in triggerMF, so the watchdog is reset before a new train begins.
    idle.onEntry([this] { m_stopPending = false; })
        .on<toStartTrigger_CTriggerMonoFlop_Event>(waitFFStart1, [this] {
            m_watchDog->resetAll();
            pulse(m_monoflopClock);
        });

    // A stop here does not cut the steps short. After start and then stop in this state, the
    // flip-flop pulse still goes out, waitFFStart2 runs its time and goes to idle, and the second
    // monoflop pulse is not given.
    waitFFStart1
        .timeout(FIRST_STEP_TIMEOUT, START_STEP_MS,
                 [this, &waitFFStart2] {
                     pulse(m_flipflopClock);
                     transitionTo(waitFFStart2);
                 })
        .on<toStopTrigger_CTriggerMonoFlop_Event>([this] { m_stopPending = true; })
        .on<toStartTrigger_CTriggerMonoFlop_Event>([this] { m_stopPending = false; });

    waitFFStart2
        .timeout(SECOND_STEP_TIMEOUT, START_STEP_MS,
                 [this, &idle, &triggerMF] {
                     if (m_stopPending)
                         transitionTo(idle);
                     else
                         transitionTo(triggerMF);
                 })
        .on<toStopTrigger_CTriggerMonoFlop_Event>([this] { m_stopPending = true; })
        .on<toStartTrigger_CTriggerMonoFlop_Event>([this] { m_stopPending = false; });

    triggerMF
        .onEntry([this] {
            pulse(m_monoflopClock);
            if (!startPeriodicTimer(m_retriggerPeriodMs))
                trace(TCSI::eError, "safety circuit: no message timer for the retrigger pulse");
        })
        .onExit([this] { stopTimer(); })
        .on<toStopTrigger_CTriggerMonoFlop_Event>(idle);
}

// Deletion runs no exit action of triggerMF, so a timer still running is stopped here.
MonoFlop::~CTriggerMonoFlop()
{
    cancelEvents();
    if (isTimerRunning())
        stopTimer();
}

void MonoFlop::resolveOutputs()
{
    m_flipflopClock = findOutput(FLIPFLOP_CLOCK);
    m_monoflopClock = findOutput(MONOFLOP_CLOCK);
}

void MonoFlop::initialize(SYMI::CStepTokenPtr token, uint32_t retriggerPeriodMs)
{
    TCSI_ASSERT_TEXT(m_flipflopClock != nullptr && m_monoflopClock != nullptr,
                     "safety circuit clock initialised before its outputs were found");
    m_retriggerPeriodMs = retriggerPeriodMs;
    m_watchDog->watchAllThreads(WATCHDOG_DEADLINE_MS, 0, token);
    // All four are asked, whatever one of them answers.
    bool ready = m_flipflopClock->open();
    // The call stands left of the && because a refusal before it would otherwise skip it.
    ready = m_flipflopClock->activate() && ready;
    ready = m_monoflopClock->open() && ready;
    ready = m_monoflopClock->activate() && ready;
    if (!ready)
    {
        trace(TCSI::eError, "safety circuit: a clock output could not be opened or activated");
        if (token.get() != nullptr)
            token.get()->fail();
    }
    // Both clocks start at 0, so the first 1 of a pulse changes the line. This is done after a
    // refusal too, and the statechart is then started as well.
    static_cast<void>(m_monoflopClock->write(0));
    static_cast<void>(m_flipflopClock->write(0));
    if (!startBehavior() && token.get() != nullptr)
        token.get()->fail();
}

void MonoFlop::stopWatching(SYMI::CStepTokenPtr token)
{
    m_watchDog->stopAll(std::move(token));
}

// Counts in idle and during the two start steps; in triggerMF, where the train already runs, it
// has no effect.
void MonoFlop::startTrigger()
{
    static_cast<void>(triggerEvent(new toStartTrigger_CTriggerMonoFlop_Event()));
}

void MonoFlop::stopTrigger()
{
    static_cast<void>(triggerEvent(new toStopTrigger_CTriggerMonoFlop_Event()));
}

// Called once per retrigger period: at 20 ms that makes 50 monoflop pulses and 50 watchdog checks
// a second.
void MonoFlop::receive(const MSGI::CMsgTimer& /*message*/)
{
    pulse(m_monoflopClock);
    if (m_watchDog->checkNext())
        return;
    stopTrigger();
    EXMI::IExmMGR* exceptions = EXMI::IExmMGR::getInstance();
    if (exceptions == nullptr)
    {
        trace(TCSI::eError, DEADLINE_MISSED_TEXT);
        return;
    }
    EXMI::IException* error =
        new EXMI::CTAV_ThreadWatchdogDeadlineMissed(DEADLINE_MISSED_TEXT, EXMI::eSeverityError);
    // This reference keeps the exception alive until throwException has returned; release then
    // gives it up.
    error->addRef();
    exceptions->throwException(error);
    error->release();
}

// There is no delay between the writes: the line stays at 1 for as long as the repeated writes
// take, and the caller is held up meanwhile.
void MonoFlop::pulse(IOPI::IDigitalOutput* output)
{
    // The write's result does not change the train: a lost pulse shows as a disarmed circuit.
    for (int i = 0; i < PULSE_REPEAT_COUNT; ++i)
        static_cast<void>(output->write(1));
    static_cast<void>(output->write(0));
}

} // namespace USSQD5
