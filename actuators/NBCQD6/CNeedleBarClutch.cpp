/*
 * Turns incoming messages into events for a statechart, whose entry, exit and transition actions
 * switch the magnet, run the message timer and send the reports. The receivers change the
 * permission, basting and window flags at once, while their events wait in the queue, so an action
 * sees the newest flags and not those at the time of posting. The constructor builds the states,
 * resolveRelations finds the magnet, and initialize needs that magnet before it starts the chart.
 * One timer serves all timed states, so each must stop it on leaving.
 */
#include "actuators/NBCQD6/CNeedleBarClutch.h"

#include "actuators/NBCQD6/NBCQD6Events.h"
#include "actuators/NBCQD6/NBCQD6TraceZone.h"
#include "io/IOPI/IDigitalOutput.h"
#include "io/IOPI/IIOPointMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace NBCQD6
{

namespace
{
// The two ways a window is accepted: a forward window entered turning forward (or without a
// direction), a backward window entered turning backward.
bool enteredForward(const UMSI::CMsgUMSPositionWindowReached& message)
{
    return message.getInWindow() && (message.getDirection() == 1 || message.getDirection() == 0);
}

bool enteredBackward(const UMSI::CMsgUMSPositionWindowReached& message)
{
    return message.getInWindow() && message.getDirection() == -1;
}
} // namespace

CNeedleBarClutch::CNeedleBarClutch(OMThread* thread) : OMReactive(thread), m_thread(thread)
{
    TCSI_ASSERT_TEXT(thread != nullptr, "needle bar clutch without a thread");
    // The manager owns the statechart and deletes it in its terminate step.
    setShouldDelete(false);
    buildStates();
}

CNeedleBarClutch::~CNeedleBarClutch()
{
    // Queued events and a running timer would otherwise still address this object after its
    // destruction.
    cancelEvents();
    stopTimer();
}

// Builds the whole chart once, in the constructor. An event goes to the innermost active state
// first and to the enclosing ones only if it is not taken there: evNBCTimeElapsed leads from
// declutch to declutched, but in declutchingDoClutch it reaches the transition of declutching.
void CNeedleBarClutch::buildStates()
{
    OMLeafState& deInitialized = root().leaf("deInitialized");
    OMOrState& clutchingAndDeclutching = root().orState("clutchingAndDeclutching");
    OMOrState& triggerDeclutching = clutchingAndDeclutching.orState("triggerDeclutching");
    OMLeafState& triggerDeclutchingIdle = triggerDeclutching.leaf("triggerDeclutching_idle");
    OMOrState& gettingEncoderPosition = triggerDeclutching.orState("gettingEncoderPosition");
    OMLeafState& stopped = gettingEncoderPosition.leaf("stopped");
    OMOrState& declutching = gettingEncoderPosition.orState("declutching");
    OMLeafState& declutchingDoClutch = declutching.leaf("declutchingDoClutch");
    OMLeafState& declutched = declutching.leaf("declutched");
    OMLeafState& declutch = declutching.leaf("declutch");
    OMLeafState& currentOff = gettingEncoderPosition.leaf("currentOff");
    OMOrState& triggerClutching = clutchingAndDeclutching.orState("triggerClutching");
    OMLeafState& idle = triggerClutching.leaf("idle");
    OMLeafState& clutchingDoDeclutch = triggerClutching.leaf("clutchingDoDeclutch");
    OMLeafState& clutching = triggerClutching.leaf("clutching");
    OMLeafState& clutched = triggerClutching.leaf("clutched");
    root().setDefault(clutchingAndDeclutching);
    clutchingAndDeclutching.setDefault(triggerClutching);
    // Entering gettingEncoderPosition therefore ends in declutch, whose entry switches the magnet
    // on.
    gettingEncoderPosition.setDefault(declutching);
    declutching.setDefault(declutch);

    // Row 1.
    clutchingAndDeclutching.on<evNBCDeInit>(deInitialized,
                                            [this](evNBCDeInit& e) { release(e.token); });

    // Rows 2, 3.
    triggerDeclutching.on<evNBCDeclutchIsDisabled>(triggerClutching);
    // Goes straight to clutching, whose entry switches the magnet off without waiting for a
    // window.
    triggerDeclutching.on<evNBCClutch>(clutching);

    // Rows 4 to 6.
    limitHeldMagnet(triggerDeclutchingIdle);
    triggerDeclutchingIdle.on<evNBCOnDeclutchPosition>(gettingEncoderPosition)
        .on<evNBCDeclutch>(declutch)
        .on<evNBCDoClutchTriggered>(triggerClutching);

    // Row 7: reported after the whole declutch side has been left.
    gettingEncoderPosition.on<evNBCDoClutchTriggered>(triggerClutching,
                                                      [this] { reportPendingDeclutched(); });

    // Rows 8 to 10.
    timed(stopped, m_magnetDwellTime);
    // The transition to itself leaves and re-enters the state, so a further evNBCDeclutch starts
    // the dwell time afresh.
    stopped.on<evNBCDeclutch>(stopped)
        .on<evNBCTimeElapsed>(currentOff)
        .on<evNBCMainDriveMoved>(declutched);

    // Row 11.
    declutching.on<evNBCTimeElapsed>(triggerClutching, [this] { m_needleBarDeclutched = true; });

    // Row 12.
    timed(declutchingDoClutch, m_magnetSwitchOnTime);
    // The switch-on time starts again here. With 30 ms and a clutch command 20 ms after the magnet
    // went on, the uncoupling counts about 50 ms after switching, unless a clutch position comes
    // first.
    declutchingDoClutch.on<evNBCOnClutchPosition>(clutching);

    // Row 13.
    declutched
        .onEntry([this] {
            // The flag outlives the report below, so a later clutch command makes
            // reportPendingDeclutched send false once more.
            m_needleBarDeclutched = true;
            report(false);
            // A drive that stopped while the magnet switched on sent its report then.
            if (UMSI::CMsgUMSDriveState::getLastState() == 0)
                post<evNBCMainDriveStopped>();
        })
        .on<evNBCMainDriveStopped>(stopped);

    // Rows 14 to 16.
    declutch.onEntry([this] {
        // The magnet goes on before the timer starts, so the period covers the time it needs to
        // act.
        setMagnet(true);
        startTimer(m_magnetSwitchOnTime);
    });
    declutch.onExit([this] { stopTimer(); });
    declutch.on<evNBCOnClutchPosition>(clutching)
        .on<evNBCTimeElapsed>(declutched)
        .on<evNBCDoClutchTriggered>(declutchingDoClutch);

    // Rows 17, 18.
    currentOff.onEntry([this] { setMagnet(false); })
        .on<evNBCDeclutch>(declutch)
        .on<evNBCMainDriveMoved>(declutched);

    // Rows 19, 20.
    triggerClutching.on<evNBCDoDeclutchTriggered>(triggerDeclutching).on<evNBCDeclutch>(declutch);

    // Rows 21 to 23.
    limitHeldMagnet(idle);
    // The pending uncoupling arises when the time ran out in declutchingDoClutch, which sets the
    // flag without a report. The clutch position then sends false here, and clutched sends true
    // later, so listeners see both changes in order.
    idle.on<evNBCDoDeclutchTriggered>(triggerDeclutching)
        .on<evNBCOnClutchPosition>(clutching, [this] { reportPendingDeclutched(); })
        .on<evNBCClutch>(clutching);

    // Rows 24, 25.
    clutchingDoDeclutch.onEntry([this] { startTimer(m_magnetSwitchOffTime); })
        .onExit([this] {
            // As an exit action this runs on every way out, not only on expiry, so the finished
            // coupling is reported before another uncoupling starts.
            m_needleBarDeclutched = false;
            report(true);
            stopTimer();
        })
        .on<evNBCOnDeclutchPosition>([this] { report(true); })
        .on<evNBCTimeElapsed>(triggerDeclutching);

    // Rows 26, 27.
    clutching.onEntry([this] {
        setMagnet(false);
        startTimer(m_magnetSwitchOffTime);
    });
    clutching.onExit([this] { stopTimer(); });
    // A declutch command that comes while the magnet is still letting go is kept by this state
    // change. The switch-off time runs once more in full before triggerDeclutching waits for its
    // window.
    clutching.on<evNBCDoDeclutchTriggered>(clutchingDoDeclutch).on<evNBCTimeElapsed>(clutched);

    // Row 28.
    clutched
        .onEntry([this] {
            m_needleBarDeclutched = false;
            // Basting sends no reports and has already left the windows, so the rest of the entry
            // does not apply.
            if (m_bastingMode)
                return;
            // The report goes out before the windows are left. Without permission no declutch
            // position is needed any more, and the next accepted command subscribes them again.
            report(true);
            if (!m_declutchEnabled)
                unregisterPositionWindows();
        })
        .on<evNBCOnDeclutchPosition>([this] { report(true); });
}

// The period is taken and captured by reference because the states are built in the constructor,
// when the times are still 0; a copy would keep that 0 for good. The argument must therefore be a
// member and not a temporary.
void CNeedleBarClutch::timed(OMState& state, const uint16_t& periodMs)
{
    state.onEntry([this, &periodMs] { startTimer(periodMs); }).onExit([this] { stopTimer(); });
}

void CNeedleBarClutch::limitHeldMagnet(OMState& state)
{
    const auto arm = [this] {
        // A second stop event finds m_dwellRunning set and does not prolong a dwell that already
        // runs.
        if (m_magnetOn && !m_dwellRunning && UMSI::CMsgUMSDriveState::getLastState() == 0)
        {
            m_dwellRunning = true;
            startTimer(m_magnetDwellTime);
        }
    };
    const auto disarm = [this] {
        if (m_dwellRunning)
        {
            m_dwellRunning = false;
            stopTimer();
        }
    };
    // Arming on entry is needed as well as on the stop event, since a shaft that already stands
    // sends no new one.
    state.onEntry(arm).onExit(disarm);
    state.on<evNBCMainDriveStopped>(arm).on<evNBCMainDriveMoved>(disarm);
    // An expiry of a timer that an earlier state ran is stale here.
    state.on<evNBCTimeElapsed>([this, disarm] {
        // The flag tells the expiries apart: an event queued just before declutching was left
        // arrives here with m_dwellRunning false and must not switch the magnet off.
        if (!m_dwellRunning)
            return;
        // Disarming also stops the periodic timer, and as the magnet is off afterwards, arm does
        // nothing until it is on again.
        disarm();
        setMagnet(false);
    });
}

// The timer repeats until it is stopped, hence the stop in each timed state's exit. If it cannot
// be started the state is still entered, but only another event can then end it.
void CNeedleBarClutch::startTimer(uint16_t periodMs)
{
    if (!startPeriodicTimer(periodMs))
        trace(TCSI::eError, "no message timer for " + std::to_string(periodMs) + " ms");
}

// The event is only queued here; the state changes later, when the thread takes it from the queue.
template <class E, class... A> void CNeedleBarClutch::post(A&&... args)
{
    if (!OMReactive::send(new E(std::forward<A>(args)...)))
        trace(TCSI::eError, std::string(E::eventName) + " refused by the event queue: dropped");
}

// Must succeed before initialize, which asserts the magnet. The output belongs to the registry's
// side: this class uses the pointer and never deletes it.
bool CNeedleBarClutch::resolveRelations()
{
    IOPI::IIOPointMGR* points = IOPI::IIOPointMGR::getInstance();
    if (points == nullptr)
    {
        trace(TCSI::eError, std::string(className) + ": no I/O point registry");
        return false;
    }
    IOPI::IIOPoint* point = points->getIOPoint(MAGNET_NAME);
    m_magnet = IOPI::IDigitalOutput::castFrom(point);
    if (m_magnet == nullptr)
    {
        trace(TCSI::eError, std::string(className) + ": \"" + MAGNET_NAME + "\" " +
                                (point == nullptr ? "is missing" : "is not a digital output"));
        return false;
    }
    return true;
}

void CNeedleBarClutch::initialize(SYMI::CStepTokenPtr token)
{
    TCSI_ASSERT_TEXT(m_magnet != nullptr, "needle bar clutch initialised without its magnet");
    // The results are kept and tested together at the end, so a failed open still lets the magnet
    // be commanded off and the chart be started.
    const bool opened = m_magnet->open();
    const bool activated = m_magnet->activate();
    // Comes before startBehavior so that m_magnetOn is already false when the first state's entry
    // action reads it.
    setMagnet(false);
    const bool started = startBehavior();
    if (opened && activated && started)
        registerPositionWindows();
    else if (token.get() != nullptr)
        token.get()->fail();
}

void CNeedleBarClutch::deInit(SYMI::CStepTokenPtr token)
{
    // The event carries the token along, so the step stays open until the transition has run
    // release.
    if (OMReactive::send(new evNBCDeInit(token)))
        return;
    trace(TCSI::eError, "evNBCDeInit refused by the event queue: magnet released at once");
    release(token);
}

void CNeedleBarClutch::release(SYMI::CStepTokenPtr& token)
{
    // The off command is written while the output is still active. The windows are left even if
    // the deactivation is refused, and the token may be empty, as on power down.
    setMagnet(false);
    if (m_magnet != nullptr && !m_magnet->deactivate() && token.get() != nullptr)
        token.get()->fail();
    unregisterPositionWindows();
}

void CNeedleBarClutch::serializeAttributes(SERI::ISerContext& context)
{
    // The names are the keys of the configuration record. The three times are in milliseconds, at
    // most 65535 each.
    SERI::declare(context, "MagnetSwitchOnTime", m_magnetSwitchOnTime);
    SERI::declare(context, "MagnetSwitchOffTime", m_magnetSwitchOffTime);
    SERI::declare(context, "MagnetDwellTime", m_magnetDwellTime);
    SERI::declare(context, "MaxSpeed", m_maxSpeed);
}

void CNeedleBarClutch::receive(const NBCI::CMsgNBCEnableDeclutch& message)
{
    // Set before registerPositionWindows, which reads it to choose between the speed limit and the
    // zero window time.
    m_declutchEnabled = message.getNBCDeclutchIsEnabled();
    registerPositionWindows();
    // One withdrawal waiting in the queue is enough.
    if (!m_declutchEnabled && evNBCDeclutchIsDisabled::getNrOfInstances() == 0)
        post<evNBCDeclutchIsDisabled>();
}

void CNeedleBarClutch::receive(const NBCI::CMsgNBCSetNeedleBarClutch& message)
{
    using NBCI::CMsgNBCSetNeedleBarClutch;
    // Read as a plain integer so that a value such as 2 can be traced and refused before anything
    // changes, basting mode included.
    const int32_t command = message.getCommandValue();
    if (command != CMsgNBCSetNeedleBarClutch::eCommand_DoClutch &&
        command != CMsgNBCSetNeedleBarClutch::eCommand_DoDeclutch)
    {
        trace(TCSI::eError, "CMsgNBCSetNeedleBarClutch: Command " + std::to_string(command) +
                                " is neither 0 (clutch) nor 1 (declutch): ignored");
        return;
    }
    // Either valid command ends basting, even a declutch command that is dropped below for want of
    // permission.
    m_bastingMode = false;
    if (command == CMsgNBCSetNeedleBarClutch::eCommand_DoClutch)
    {
        // The test avoids sending the window settings again, which registerPositionWindows does
        // even when already subscribed.
        if (!m_windowsRegistered)
            registerPositionWindows();
        // Takes effect only on the declutching side, as no state of triggerClutching has a
        // transition for it.
        post<evNBCDoClutchTriggered>();
        return;
    }
    // Not allowed: dropped without a reply.
    if (!m_declutchEnabled)
        return;
    if (!m_windowsRegistered)
        registerPositionWindows();
    post<evNBCDoDeclutchTriggered>();
}

void CNeedleBarClutch::receive(const CMsgNBCSetBastingMagnet& message)
{
    // Set before the event is posted, so the state changes it causes send no reports.
    m_bastingMode = true;
    unregisterPositionWindows();
    if (message.getBastingMagnetOn())
        post<evNBCDeclutch>();
    else
        post<evNBCClutch>();
}

// If a message for a moving shaft is handled after the state has become 0, evNBCMainDriveStopped
// is posted, in line with the shaft's present state.
void CNeedleBarClutch::receive(const UMSI::CMsgUMSDriveState& /*message*/)
{
    // The newest state counts, not the one this message carried.
    const int32_t state = UMSI::CMsgUMSDriveState::getLastState();
    if (state == 0)
        post<evNBCMainDriveStopped>();
    else if (state == 1)
        post<evNBCMainDriveMoved>();
    else
        trace(TCSI::eError, "CMsgUMSDriveState: State " + std::to_string(state) +
                                " is neither 0 (stopped) nor 1 (moving): ignored");
}

void CNeedleBarClutch::receive(const UMSI::CMsgUMSPositionWindowReached& message)
{
    // The name selects the window and the direction must fit it: the forward declutch window
    // entered with direction 1 or 0 posts the event, with -1 nothing. Other names are passed over.
    const std::string& name = message.getWindowName();
    if (name == s_declutchBackwardWindowName)
    {
        if (enteredBackward(message))
            post<evNBCOnDeclutchPosition>();
    }
    else if (name == s_declutchForwardWindowName)
    {
        if (enteredForward(message))
            post<evNBCOnDeclutchPosition>();
    }
    else if (name == m_clutchBackwardWindowName)
    {
        if (enteredBackward(message))
            post<evNBCOnClutchPosition>();
    }
    else if (name == m_clutchForwardWindowName)
    {
        if (enteredForward(message))
            post<evNBCOnClutchPosition>();
    }
}

void CNeedleBarClutch::receive(const MSGI::CMsgTimer& /*message*/)
{
    // The expiry does not say which state started the timer, so the active state has to judge it.
    post<evNBCTimeElapsed>();
}

void CNeedleBarClutch::registerPositionWindows()
{
    if (!m_windowsRegistered)
    {
        registerWindow(s_declutchForwardWindowName, 0);
        registerWindow(m_clutchForwardWindowName, 0);
    }
    // Runs on each call, also when the windows are already subscribed, so that a changed
    // permission reaches the declutch window.
    if (m_declutchEnabled)
        m_maxSpeedSender.send(m_maxSpeed, std::string(s_declutchForwardWindowName));
    else
        UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeSender::send(
            0U, std::string(s_declutchForwardWindowName));
    m_windowsRegistered = true;
}

void CNeedleBarClutch::unregisterPositionWindows()
{
    // Makes repeated calls harmless: basting, clutched and release may each ask without knowing
    // who left the windows first.
    if (!m_windowsRegistered)
        return;
    m_windowsRegistered = false;
    unregisterWindow(s_declutchForwardWindowName);
    unregisterWindow(m_clutchForwardWindowName);
}

void CNeedleBarClutch::setMagnet(bool on)
{
    // Records the commanded state, not a measured one; limitHeldMagnet relies on it.
    m_magnetOn = on;
    // The write's result does not change what the clutch does next.
    if (m_magnet != nullptr)
        static_cast<void>(m_magnet->write(on ? 1U : 0U));
}

void CNeedleBarClutch::report(bool clutched)
{
    // Basting is tested at sending time, so events queued before basting began stay silent too.
    if (!m_bastingMode)
        m_stateSender.send(clutched);
}

void CNeedleBarClutch::reportPendingDeclutched()
{
    if (!m_needleBarDeclutched)
        return;
    // Clearing the flag afterwards gives one report per uncoupling from here. In basting mode
    // nothing is sent, yet the flag is cleared all the same.
    report(false);
    m_needleBarDeclutched = false;
}

} // namespace NBCQD6
