/*
 * Drives one manager through its life by turning queued events into calls on it. The post methods
 * put events in the queue, the statechart picks the manager operation from the current state, and
 * the outcome goes back through the system callback, either directly or through a step token. The
 * next step is meant to be posted only after the previous one was reported done. The runner owns
 * its manager, and m_created decides whether termination involves it.
 */
#include "runtime/SYM/CSubSystemRunner.h"

#include "runtime/SYM/CBootLog.h"
#include "runtime/SYM/SYMEvents.h"
#include "runtime/SYMI/ISubSystemMGR.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace SYM
{

// The thread is read from the parameter because the base class is initialised before m_manager is
// set.
CSubSystemRunner::CSubSystemRunner(SYMI::ISubSystemMGR* manager, SYMI::IManagerCB* systemCB)
    : OMReactive(manager->getThread()), m_manager(manager), m_systemCB(systemCB)
{
    // The states and their handlers must exist before the behaviour starts, since starting enters
    // the chart.
    buildStatechart();
    startBehavior();
}

CSubSystemRunner::~CSubSystemRunner()
{
    delete m_manager;
}

const char* CSubSystemRunner::getName() const
{
    return m_manager->getName();
}

// The locals are references to states that belong to the chart, so the handlers that capture them
// stay valid after this method returns.
void CSubSystemRunner::buildStatechart()
{
    OMLeafState& registered = root().leaf("Registered");
    OMOrState& booting = root().orState("Booting");
    OMLeafState& subSystemCreated = booting.leaf("SubSystemCreated");
    OMLeafState& relationsResolved = booting.leaf("RelationsResolved");
    OMLeafState& configurationRead = booting.leaf("ConfigurationRead");
    OMOrState& running = root().orState("Running");
    OMLeafState& initializing = running.leaf("Initializing");
    OMLeafState& calibrating = running.leaf("Calibrating");
    OMLeafState& enteringRunMode = running.leaf("EnteringRunMode");
    OMLeafState& runModeEntered = running.leaf("RunModeEntered");
    OMLeafState& modeChangePrepared = running.leaf("ModeChangePrepared");
    OMLeafState& fatalErrorOccured = root().leaf("FatalErrorOccured");
    OMLeafState& terminationPrepared = root().leaf("TerminationPrepared");
    OMLeafState& terminating = root().leaf("Terminating");
    OMFinalState& ended = root().finalState();

    registered.on<evSYMNextStep>(subSystemCreated, [this] {
        CBootLog::write(getName(), "create");
        m_manager->doCreateSubSystem();
        // Set only once creation has returned; a termination that arrives in Registered finds it
        // false.
        m_created = true;
        m_systemCB->onDone();
    });
    registered.on<evSYMTerminate>(terminationPrepared);

    booting.on<evSYMFatalError>(fatalErrorOccured);
    booting.on<evSYMTerminate>(terminationPrepared);
    // No target is given here because it depends on the result. On false the runner stays in
    // SubSystemCreated and reports a fatal error; Booting still answers the fatal error or
    // termination that follows.
    subSystemCreated.on<evSYMNextStep>([this, &relationsResolved] {
        CBootLog::write(getName(), "resolve relations");
        bool ok = m_manager->doResolveRelations();
        if (ok)
            transitionTo(relationsResolved);
        reportSynchronous(ok);
    });
    relationsResolved.on<evSYMNextStep>([this, &configurationRead] {
        CBootLog::write(getName(), "read configuration");
        bool ok = m_manager->doReadConfiguration();
        if (ok)
            transitionTo(configurationRead);
        reportSynchronous(ok);
    });
    // The state changes when the work begins, not when it ends. A manager that ignores its token,
    // as CPlaceholderMGR does, completes the step as soon as the call returns.
    configurationRead.on<evSYMNextStep>(initializing, [this] {
        CBootLog::write(getName(), "initialise");
        m_manager->doInitialize(SYMI::CStepTokenPtr(new SYMI::CStepToken(this)));
    });

    running.on<evSYMSystemInitialized>([this] { m_manager->onSystemInitialized(); });
    running.on<evSYMSystemCalibrated>([this] { m_manager->onSystemCalibrated(); });
    // Shutdown belongs to leaving Running, so it happens once: a later termination starts from
    // FatalErrorOccured, whose transition does not call it again.
    running.on<evSYMFatalError>(fatalErrorOccured, [this] { m_manager->doShutdown(); });
    running.on<evSYMTerminate>(terminationPrepared, [this] { m_manager->doShutdown(); });
    initializing.on<evSYMNextStep>(calibrating, [this] {
        CBootLog::write(getName(), "calibrate");
        m_manager->doCalibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(this)));
    });
    // Post-calibration ends in the same state as a prepared mode change, so the first run mode is
    // entered by the same path as later ones.
    calibrating.on<evSYMNextStep>(modeChangePrepared, [this] {
        CBootLog::write(getName(), "post-calibrate");
        m_manager->doPostCalibrate(SYMI::CStepTokenPtr(new SYMI::CStepToken(this)));
    });
    modeChangePrepared.on<evSYMEnterRunMode>(enteringRunMode, [this](evSYMEnterRunMode& ev) {
        m_manager->doEnterRunMode(ev.runMode, ev.subMode,
                                  SYMI::CStepTokenPtr(new SYMI::CStepToken(this)));
    });
    // Starting takes no token and reports nothing back.
    enteringRunMode.on<evSYMNextStep>(runModeEntered, [this] { m_manager->doStart(); });
    runModeEntered.on<evSYMPrepareModeChange>(
        modeChangePrepared, [this](evSYMPrepareModeChange& ev) {
            m_manager->doPrepareModeChange(ev.runMode, ev.subMode,
                                           SYMI::CStepTokenPtr(new SYMI::CStepToken(this)));
        });

    fatalErrorOccured.onEntry([this] { m_manager->onFatalError(); });
    fatalErrorOccured.on<evSYMTerminate>(terminationPrepared);

    // The preparation's token reports straight to the system manager.
    terminationPrepared.onEntry([this] {
        // The report is still made for a manager that was never created, so the system manager
        // gets its answer to the first termination event from this runner too.
        if (!m_created)
        {
            m_systemCB->onDone();
            return;
        }
        CBootLog::write(getName(), "prepare-terminate");
        // With the system callback in the token, a copy released late does not call into a runner
        // that has already been deleted.
        m_manager->doPrepareTerminate(SYMI::CStepTokenPtr(new SYMI::CStepToken(m_systemCB)));
    });
    terminationPrepared.on<evSYMTerminate>(terminating, [this] {
        // Only the manager's call is skipped; the move to Terminating and its delayed report still
        // take place.
        if (!m_created)
            return;
        CBootLog::write(getName(), "terminate");
        m_manager->doTerminate();
    });

    terminating.timeout(TERMINATED_TIMEOUT, TERMINATED_PAUSE_MS, ended);
    // Reported on leaving the state, while the runner still exists; reaching the final state leads
    // to its deletion.
    terminating.onExit([this] { m_systemCB->onDone(); });
}

void CSubSystemRunner::reportSynchronous(bool ok)
{
    if (ok)
        m_systemCB->onDone();
    else
        m_systemCB->onFatalError();
}

void CSubSystemRunner::onDone()
{
    m_systemCB->onDone();
}

void CSubSystemRunner::onFatalError()
{
    m_systemCB->onFatalError();
}

void CSubSystemRunner::post(OMEvent* event)
{
    // A step of the start or the end waits behind a full queue: a flood on the subsystem's
    // thread delays its step, it does not end the machine.
    const bool sent = sendKept(event);
    // The send stands outside the assertion, so the event goes out whether or not the check is
    // compiled in.
    TCSI_ASSERT(sent);
}

// The state gives this event its meaning. From Registered, six in a row create, resolve relations,
// read the configuration, initialise, calibrate and post-calibrate; the next one counts only after
// a run mode has been requested, and then starts it.
void CSubSystemRunner::postNextStep()
{
    post(new evSYMNextStep());
}

void CSubSystemRunner::postEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    post(new evSYMEnterRunMode(runMode, subMode));
}

// Handled only in RunModeEntered, so the mode must have been started first.
void CSubSystemRunner::postPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    post(new evSYMPrepareModeChange(runMode, subMode));
}

// Needed twice for a full termination: the first event prepares, the second terminates.
void CSubSystemRunner::postTerminate()
{
    post(new evSYMTerminate());
}

void CSubSystemRunner::postFatalError()
{
    // Refusal ignored: the system is going down anyway.
    [[maybe_unused]] bool queued = send(new evSYMFatalError());
}

// Only the Running states handle this, so the initialise step must have begun before it arrives.
void CSubSystemRunner::postSystemInitialized()
{
    post(new evSYMSystemInitialized());
}

void CSubSystemRunner::postSystemCalibrated()
{
    post(new evSYMSystemCalibrated());
}

} // namespace SYM
