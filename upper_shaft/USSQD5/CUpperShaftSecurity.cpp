/*
 * Decides when the upper shaft security is active: a key or foot control input arms the safety
 * circuit, and further inputs or drive requests must then come in time to keep it up. Input
 * reports and CMsgUSSSet messages become events; the statechart reacts to them by starting or
 * stopping the monoflop's pulse train and announcing the state. Construction builds the
 * statechart, resolveRelations makes the contexts and the monoflop, and initialize starts them
 * all. The configuration must be read before initialize, where the monoflop takes its period.
 */
#include "upper_shaft/USSQD5/CUpperShaftSecurity.h"

#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/oxf/OMState.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "upper_shaft/USSQD5/CInputPollerContext.h"
#include "upper_shaft/USSQD5/CTriggerMonoFlop.h"
#include "upper_shaft/USSQD5/USSQD5TraceZone.h"

#include <string>

namespace USSQD5
{

namespace
{
constexpr uint16_t WAIT_CTL_TIMEOUT = 1;
constexpr uint16_t ACTIVATE_TIMEOUT = 2;
constexpr uint16_t WAIT_RETRIGGER_TIMEOUT = 3;

// The longest retrigger period the message timer can run.
constexpr uint32_t MAX_RETRIGGER_MS = MSGI::CMsgTimer::MAX_TICKS * 10U;
} // namespace

CUpperShaftSecurity::CUpperShaftSecurity(OMThread* thread)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "upper shaft security without a thread");
    OMReactive::setThread(thread);
    // The manager owns the security and deletes it in its terminate step.
    setShouldDelete(false);
    buildStates();
}

CUpperShaftSecurity::~CUpperShaftSecurity()
{
    cancelEvents();
    // The contexts' pollers and the monoflop go on this thread, the one they run on.
    m_keyContext.reset();
    m_footControlContext.reset();
    m_mainMotorContext.reset();
    m_monoFlop.reset();
}

// Runs in the constructor, before the contexts and the monoflop exist and before the configuration
// is read. The reactions therefore reach them through this, and the times are given as functions
// that are asked later.
void CUpperShaftSecurity::buildStates()
{
    OMLeafState& inaktiv = root().leaf("inaktiv");
    OMLeafState& waitCTL = root().leaf("waitCTL");
    OMOrState& triggerState = root().orState("triggerState");
    OMLeafState& activate = triggerState.leaf("activate");
    OMLeafState& hold = triggerState.leaf("hold");
    OMLeafState& waitRetrigger = triggerState.leaf("waitRetrigger");
    // No reaction is declared for this state, so after a thread failure the security stays off
    // whatever key or drive events follow.
    OMLeafState& failed = root().leaf("threadFailed");
    root().setDefault(inaktiv);
    triggerState.setDefault(activate);

    inaktiv
        .on<toKeySense_CUpperShaftSecurity_Event>(waitCTL, [this] { m_monoFlop->startTrigger(); })
        .on<toThreadFailed_CUpperShaftSecurity_Event>(failed);

    waitCTL
        .timeout(
            WAIT_CTL_TIMEOUT, [this] { return m_timeWaitCtlMs; },
            [this, &inaktiv, &triggerState] {
                // The motor input's value counts only at the end of the wait. With 1 the state is
                // announced and activate entered; with 0 the train just started is stopped, and no
                // false is sent because no true went out.
                if (m_mainMotorContext->getValue() > 0)
                {
                    sendActive(true);
                    transitionTo(triggerState);
                }
                else
                {
                    transitionTo(inaktiv, [this] { stopTrigger(); });
                }
            })
        .on<toThreadFailed_CUpperShaftSecurity_Event>(failed, [this] { stopTrigger(); });

    const auto fallBack = [this] {
        sendActive(false);
        stopTrigger();
    };
    // Declared on the outer state, so a motor input falling to 0 ends activate, hold and
    // waitRetrigger alike.
    triggerState.on<toMotorCtrlOff_CUpperShaftSecurity_Event>(inaktiv, fallBack)
        .on<toThreadFailed_CUpperShaftSecurity_Event>(failed, fallBack);

    // A further key sense enters activate again and so restarts its time; without that or a drive
    // request the security falls back.
    activate
        .timeout(
            ACTIVATE_TIMEOUT, [this] { return lengthOf(m_timeOutUSS); },
            [this, &inaktiv, fallBack] { transitionTo(inaktiv, fallBack); })
        .on<toKeySense_CUpperShaftSecurity_Event>(activate)
        .on<toActivateMsg_CUpperShaftSecurity_Event>(hold);

    // hold has no time limit: only a request with false, the motor control going off or a thread
    // failure ends it.
    hold.on<toDeactivateMsg_CUpperShaftSecurity_Event>(waitRetrigger);

    waitRetrigger
        .timeout(
            WAIT_RETRIGGER_TIMEOUT, [this] { return lengthOf(m_waitRetriggerMs); },
            [this, &inaktiv] {
                transitionTo(inaktiv, [this] {
                    stopTrigger();
                    sendActive(false);
                });
            })
        .on<toKeySense_CUpperShaftSecurity_Event>(activate)
        .on<toActivateMsg_CUpperShaftSecurity_Event>(hold);
}

// The retrigger period must be set before initialize hands it to the monoflop; the statechart asks
// for the other three as it runs.
void CUpperShaftSecurity::setTimes(int32_t timeOutUSS, uint32_t timeWaitCtlMs,
                                   int32_t waitRetriggerMs, uint32_t timeOutMonoFlopMs)
{
    m_timeOutUSS = timeOutUSS;
    m_timeWaitCtlMs = timeWaitCtlMs;
    m_waitRetriggerMs = waitRetriggerMs;
    m_timeOutMonoFlopMs = timeOutMonoFlopMs;
}

void CUpperShaftSecurity::shutdown()
{
    if (m_monoFlop)
        m_monoFlop->shutdown();
}

void CUpperShaftSecurity::readConfiguration()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    // Without a stored record the defaults stand.
    if (persistence != nullptr)
        static_cast<void>(persistence->loadObject(this));
    // A period above the limit is replaced by 20, not cut to the limit; one equal to the limit
    // stays.
    if (m_timeOutMonoFlopMs > MAX_RETRIGGER_MS)
    {
        trace(TCSI::eError, std::string(className) + ": TimeOutMonoFlopMs " +
                                std::to_string(m_timeOutMonoFlopMs) + " is above " +
                                std::to_string(MAX_RETRIGGER_MS) + ": 20 taken");
        m_timeOutMonoFlopMs = 20;
    }
}

void CUpperShaftSecurity::resolveRelations()
{
    OMThread* thread = OMReactive::getThread();
    m_keyContext = std::make_unique<CInputPollerContext>(KEY_INPUT, this, thread);
    m_footControlContext = std::make_unique<CInputPollerContext>(FOOT_CONTROL_INPUT, this, thread);
    m_mainMotorContext = std::make_unique<CInputPollerContext>(MAIN_MOTOR_INPUT, this, thread);
    m_monoFlop = std::make_unique<CTriggerMonoFlop>(thread);
    m_monoFlop->resolveOutputs();
}

void CUpperShaftSecurity::initialize(SYMI::CStepTokenPtr token)
{
    TCSI_ASSERT_TEXT(m_monoFlop != nullptr, "upper shaft security initialised before resolving");
    m_footControlContext->initialize(token);
    m_keyContext->initialize(token);
    m_mainMotorContext->initialize(token);
    m_monoFlop->initialize(token, m_timeOutMonoFlopMs);
    // The initial transition: the security is not active, and the inputs are watched from now.
    sendActive(false);
    // Polling starts last because start reports the current value at once, and inputChanged needs
    // all three contexts to tell who reports.
    m_footControlContext->start();
    m_keyContext->start();
    m_mainMotorContext->start();
    if (!startBehavior() && token.get() != nullptr)
        token.get()->fail();
}

void CUpperShaftSecurity::prepareTerminate(SYMI::CStepTokenPtr token)
{
    if (m_monoFlop)
        m_monoFlop->stopWatching(std::move(token));
}

void CUpperShaftSecurity::activateMsg()
{
    static_cast<void>(triggerEvent(new toActivateMsg_CUpperShaftSecurity_Event()));
}

void CUpperShaftSecurity::deactivateMsg()
{
    static_cast<void>(triggerEvent(new toDeactivateMsg_CUpperShaftSecurity_Event()));
}

void CUpperShaftSecurity::keyRelease()
{
    static_cast<void>(triggerEvent(new toKeyRelease_CUpperShaftSecurity_Event()));
}

void CUpperShaftSecurity::keySense()
{
    static_cast<void>(triggerEvent(new toKeySense_CUpperShaftSecurity_Event()));
}

void CUpperShaftSecurity::motorCtrlOff()
{
    static_cast<void>(triggerEvent(new toMotorCtrlOff_CUpperShaftSecurity_Event()));
}

void CUpperShaftSecurity::motorCtrlOn()
{
    static_cast<void>(triggerEvent(new toMotorCtrlOn_CUpperShaftSecurity_Event()));
}

void CUpperShaftSecurity::threadFailed()
{
    static_cast<void>(triggerEvent(new toThreadFailed_CUpperShaftSecurity_Event()));
}

// A request with true leads from activate or waitRetrigger to hold, one with false from hold to
// waitRetrigger. Elsewhere it has no effect, so the drive alone cannot arm the circuit.
void CUpperShaftSecurity::receive(const USSI::CMsgUSSSet& message)
{
    if (message.getActivate())
        activateMsg();
    else
        deactivateMsg();
}

// Key and foot control count alike: in inaktiv, the foot control going from 0 to 1 starts the
// pulse train just as the key does.
void CUpperShaftSecurity::inputChanged(const CInputPollerContext* context, int32_t value)
{
    if (context == m_keyContext.get() || context == m_footControlContext.get())
    {
        if (value > 0)
            keySense();
        else
            keyRelease();
        return;
    }
    TCSI_ASSERT_TEXT(context != nullptr && context == m_mainMotorContext.get(),
                     "an input report from none of the security's contexts");
    if (value > 0)
        motorCtrlOn();
    else
        motorCtrlOff();
}

void CUpperShaftSecurity::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "PollingRate", m_pollingRate);
    SERI::declare(context, "TimeOutUSS", m_timeOutUSS);
    SERI::declare(context, "TimeWaitCtlMs", m_timeWaitCtlMs);
    SERI::declare(context, "WaitRetriggerMs", m_waitRetriggerMs);
    SERI::declare(context, "TimeOutMonoFlopMs", m_timeOutMonoFlopMs);
}

// Compares nothing itself: the statechart sends true on entering triggerState and false on each
// way out, and initialize sends the first false.
void CUpperShaftSecurity::sendActive(bool active)
{
    USSI::CMsgUSSState::CMsgUSSStateSender::send(active);
}

void CUpperShaftSecurity::stopTrigger()
{
    m_monoFlop->stopTrigger();
}

} // namespace USSQD5
