#include "runtime/SYM/CSystemMGR.h"

#include "platform/oxf/OMOSEventFlag.h"
#include "platform/oxf/OMThread.h"
#include "runtime/SYM/CBootLog.h"
#include "runtime/SYM/CSubSystemRunner.h"
#include "runtime/SYM/SYMEvents.h"
#include "runtime/SYMI/IChangeRunModeCB.h"
#include "runtime/SYMI/ISubSystemMGR.h"
#include "runtime/THM/CThreadMGR.h"
#include "serialisation/EXMI/EXMIFileFault.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace SYM
{

namespace
{
// The singleton and the termination requests from outside are reached from any thread (the
// signal watcher among them) while the dispatcher may be ending the system manager.
std::mutex s_systemMGRInstanceMutex;
CSystemMGR* s_systemMGRInstance = nullptr;
bool s_systemMGRCreated = false;
bool s_systemMGRTerminationRequested = false;
// Asked for since the system began, whatever became of the request: long work stops early.
std::atomic<bool> s_systemMGRTerminationAsked{false};
OMOSEventFlag* s_systemMGRShutdownEvent = nullptr;
std::atomic<CSystemMGR::FatalErrorObserver> s_systemMGRFatalErrorObserver{nullptr};
std::atomic<CSystemMGR::TerminationReport> s_systemMGRTerminationReport{nullptr};

TCSI::CTraceZone s_systemMGRZone("SYM", TCSI::eWarning);

void writeStartBanner(const CVersionInfo& version)
{
    if (!s_systemMGRZone.isEnabled(TCSI::eInfo))
        return;
    const std::string lines[] = {std::string(78, '+'), "+++++++ Starting Application +++++++",
                                 "+++++++ " + version.toLongString() + " +++++++"};
    for (const std::string& line : lines)
    {
        RcPtr<BTI::ITypedWriter> writer;
        s_systemMGRZone.getWriter(writer, TCSI::eInfo, TCSI::eMaster);
        writer->write(line);
    }
}
} // namespace

void CSystemMGR::createInstance()
{
    CSystemMGR* manager = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_systemMGRInstanceMutex);
        TCSI_ASSERT(!s_systemMGRCreated);
        s_systemMGRCreated = true;
        s_systemMGRShutdownEvent = new OMOSEventFlag();
        manager = new CSystemMGR();
        s_systemMGRInstance = manager;
    }
    manager->startBehavior();
    std::lock_guard<std::mutex> lock(s_systemMGRInstanceMutex);
    if (s_systemMGRTerminationRequested)
        manager->receiveEvTerminate();
}

CSystemMGR* CSystemMGR::getInstance()
{
    std::lock_guard<std::mutex> lock(s_systemMGRInstanceMutex);
    TCSI_ASSERT(s_systemMGRInstance != nullptr);
    return s_systemMGRInstance;
}

bool CSystemMGR::hasInstance()
{
    std::lock_guard<std::mutex> lock(s_systemMGRInstanceMutex);
    return s_systemMGRInstance != nullptr;
}

bool CSystemMGR::isTerminationRequested()
{
    return s_systemMGRTerminationAsked.load();
}

void CSystemMGR::requestTermination()
{
    // The request is queued before anyone can see it asked: a boot step that stops early
    // because the machine is ending then reports to a statechart that already knows, and its
    // failure is not taken for a fatal error.
    std::lock_guard<std::mutex> lock(s_systemMGRInstanceMutex);
    if (s_systemMGRInstance != nullptr)
    {
        // Refused only once the statechart has ended, when termination is under way anyway.
        [[maybe_unused]] bool queued = s_systemMGRInstance->send(new evSYMTerminate());
    }
    else if (!s_systemMGRCreated)
    {
        s_systemMGRTerminationRequested = true;
    }
    s_systemMGRTerminationAsked.store(true);
}

void CSystemMGR::setFatalErrorObserver(FatalErrorObserver observer)
{
    s_systemMGRFatalErrorObserver.store(observer);
}

void CSystemMGR::setTerminationReport(TerminationReport report)
{
    s_systemMGRTerminationReport.store(report);
}

void CSystemMGR::runUntilTerminated()
{
    postSubSystemsRegistered();
    waitUntilTerminated();
}

void CSystemMGR::postSubSystemsRegistered()
{
    std::lock_guard<std::mutex> lock(s_systemMGRInstanceMutex);
    TCSI_ASSERT(s_systemMGRInstance != nullptr);
    s_systemMGRInstance->post(new evSYMSubSystemsRegistered());
}

void CSystemMGR::waitUntilTerminated()
{
    OMOSEventFlag* shutdown = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_systemMGRInstanceMutex);
        shutdown = s_systemMGRShutdownEvent;
        TCSI_ASSERT(shutdown != nullptr);
    }
    shutdown->wait(OMOSEventFlag::Infinite);
    std::lock_guard<std::mutex> lock(s_systemMGRInstanceMutex);
    delete s_systemMGRShutdownEvent;
    s_systemMGRShutdownEvent = nullptr;
    // A later process-wide start (the tests run several systems in one process) may create
    // the next system manager.
    s_systemMGRCreated = false;
    s_systemMGRTerminationRequested = false;
    s_systemMGRTerminationAsked.store(false);
}

CSystemMGR::CSystemMGR() : OMReactive(OMThread::getMainThread())
{
    buildStatechart();
}

CSystemMGR::~CSystemMGR()
{
    // The framework deletes the manager on the dispatcher when its statechart has ended. The
    // start-up routine goes on to tear the process down only from here, so that nothing of
    // the system manager is left running when it does.
    std::lock_guard<std::mutex> lock(s_systemMGRInstanceMutex);
    if (s_systemMGRInstance == this)
        s_systemMGRInstance = nullptr;
    if (s_systemMGRShutdownEvent != nullptr)
        s_systemMGRShutdownEvent->signal();
}

void CSystemMGR::buildStatechart()
{
    OMLeafState& waitOnFirstSubSystemRegister = root().leaf("WaitOnFirstSubSystemRegister");
    OMLeafState& waitOnSubSystemRegister = root().leaf("WaitOnSubSystemRegister");
    OMOrState& bootingSubSystems = root().orState("BootingSubSystems");
    OMLeafState& creatingSubSystems = bootingSubSystems.leaf("CreatingSubSystems");
    OMLeafState& resolvingRelations = bootingSubSystems.leaf("ResolvingRelations");
    OMLeafState& readingConfiguration = bootingSubSystems.leaf("ReadingConfiguration");
    OMLeafState& initializing = bootingSubSystems.leaf("Initializing");
    OMLeafState& calibrating = bootingSubSystems.leaf("Calibrating");
    OMLeafState& postcalibrating = bootingSubSystems.leaf("Postcalibrating");
    OMLeafState& started = bootingSubSystems.leaf("Started");
    OMLeafState& settingRunMode = bootingSubSystems.leaf("SettingRunMode");
    OMLeafState& runModeSet = bootingSubSystems.leaf("RunModeSet");
    OMLeafState& prepareModeChange = bootingSubSystems.leaf("PrepareModeChange");
    OMLeafState& fatalErrorOccured = root().leaf("FatalErrorOccured");
    OMOrState& terminate = root().orState("Terminate");
    OMLeafState& waitingForStep = terminate.leaf("WaitingForStep");
    OMLeafState& prepareTermination = terminate.leaf("PrepareTermination");
    OMLeafState& terminating = terminate.leaf("Terminating");
    OMLeafState& pause = terminate.leaf("Pause");
    OMFinalState& ended = root().finalState();
    m_prepareTermination = &prepareTermination;
    m_pause = &pause;

    // Registration. A termination request before the end of registration waits for it, so
    // that every manager registered by then is terminated.
    auto subSystemsRegistered = [this, &bootingSubSystems, &fatalErrorOccured, &terminate] {
        if (m_terminationDeferred)
            transitionTo(terminate);
        else if (m_runners.empty())
        {
            m_fatalReason = "no subsystem was registered";
            transitionTo(fatalErrorOccured);
        }
        else
            transitionTo(bootingSubSystems);
    };
    waitOnFirstSubSystemRegister.on<evSYMRegisterSubSystem>(
        waitOnSubSystemRegister, [this](evSYMRegisterSubSystem& ev) {
            THM::CThreadMGR::getInstance()->registerThread(getThread(), "SYM");
            writeStartBanner(m_version);
            appendRunner(ev.manager);
        });
    waitOnFirstSubSystemRegister.on<evSYMSubSystemsRegistered>(subSystemsRegistered);
    waitOnFirstSubSystemRegister.on<evSYMTerminate>([this] { m_terminationDeferred = true; });
    waitOnSubSystemRegister.on<evSYMRegisterSubSystem>(
        [this](evSYMRegisterSubSystem& ev) { appendRunner(ev.manager); });
    waitOnSubSystemRegister.on<evSYMSubSystemsRegistered>(subSystemsRegistered);
    waitOnSubSystemRegister.on<evSYMTerminate>([this] { m_terminationDeferred = true; });

    // Booting: one runner at a time, phase after phase.
    bootingSubSystems.onEntry([this] { restartCursor(); });
    // The reason is taken while the phase that failed is still the current state.
    bootingSubSystems.on<evSYMFatalError>([this, &fatalErrorOccured] {
        noteFatalReason();
        m_stepPending = false;
        broadcastFatalError();
        transitionTo(fatalErrorOccured);
    });
    bootingSubSystems.on<evSYMTerminate>(terminate);

    // Each phase steps the runners in order; after the last one, the phase's closing action
    // and the first step of the next phase.
    phaseStep(creatingSubSystems, resolvingRelations, [this] { resolveNext(); });
    resolvingRelations.on<evSYMResolveRelation>(
        [this](evSYMResolveRelation& ev) { orderRelation(ev.manager); });
    resolvingRelations.on<evSYMDone>([this, &readingConfiguration] {
        m_stepPending = false;
        if (firstUnresolved() < m_runners.size())
            return resolveNext();
        m_relationsClosed = true;
        restartCursor();
        transitionTo(readingConfiguration);
    });
    phaseStep(readingConfiguration, initializing, [this] { restartCursor(); });
    phaseStep(initializing, calibrating,
              [this] { broadcastThenRestart(&CSubSystemRunner::postSystemInitialized); });
    phaseStep(calibrating, postcalibrating,
              [this] { broadcastThenRestart(&CSubSystemRunner::postSystemCalibrated); });
    phaseStep(postcalibrating, started,
              [this] { broadcast(&CSubSystemRunner::postSystemCalibrated); });
    for (OMState* phase : {&initializing, &calibrating, &postcalibrating})
        phase->on<evSYMRegisterModeMaster>(
            [this](evSYMRegisterModeMaster& ev) { registerModeMasterIfFirst(ev.callback); });
    started.onEntry([this] {
        CBootLog::write("SYM", "started");
        if (m_modeMaster != nullptr)
            m_modeMaster->onSystemStarted();
    });

    // Run-mode changes: prepare from the last to the first, enter from the first to the last,
    // start everywhere at once, then tell the mode master.
    auto acceptChange = [this](evSYMChangeRunMode& ev) {
        if (ev.requester == nullptr || ev.requester != m_modeMaster)
            return false;
        m_runMode = ev.runMode;
        m_subMode = ev.subMode;
        return true;
    };
    // A request during a change is rejected, whoever makes it; the change goes on.
    auto rejectChange = [](evSYMChangeRunMode& ev) {
        if (ev.requester != nullptr)
            ev.requester->onRunModeChangeRejected();
    };
    started.on<evSYMChangeRunMode>([this, acceptChange, &settingRunMode](evSYMChangeRunMode& ev) {
        if (!acceptChange(ev))
            return;
        m_cursor = 0;
        m_runners[m_cursor]->postEnterRunMode(m_runMode, m_subMode);
        m_stepPending = true;
        transitionTo(settingRunMode);
    });
    settingRunMode.on<evSYMDone>([this, &runModeSet] {
        m_stepPending = false;
        if (advanceCursor())
        {
            m_runners[m_cursor]->postEnterRunMode(m_runMode, m_subMode);
            m_stepPending = true;
            return;
        }
        for (CSubSystemRunner* runner : m_runners)
            runner->postNextStep();
        transitionTo(runModeSet);
    });
    settingRunMode.on<evSYMChangeRunMode>(rejectChange);
    runModeSet.onEntry([this] { m_modeMaster->onRunModeChanged(m_runMode, m_subMode); });
    runModeSet.on<evSYMChangeRunMode>(
        [this, acceptChange, &prepareModeChange](evSYMChangeRunMode& ev) {
            if (!acceptChange(ev))
                return;
            m_cursor = m_runners.size() - 1;
            m_runners[m_cursor]->postPrepareModeChange(m_runMode, m_subMode);
            m_stepPending = true;
            transitionTo(prepareModeChange);
        });
    prepareModeChange.on<evSYMDone>([this, &settingRunMode] {
        m_stepPending = false;
        if (m_cursor > 0)
        {
            --m_cursor;
            m_runners[m_cursor]->postPrepareModeChange(m_runMode, m_subMode);
            m_stepPending = true;
            return;
        }
        m_runners[m_cursor]->postEnterRunMode(m_runMode, m_subMode);
        m_stepPending = true;
        transitionTo(settingRunMode);
    });
    prepareModeChange.on<evSYMChangeRunMode>(rejectChange);

    // Booting stopped; only termination leaves. A report of the step that was running when
    // the error came is the last one that step makes.
    fatalErrorOccured.onEntry([this] {
        CBootLog::write("SYM", "fatal error");
        if (FatalErrorObserver observer = s_systemMGRFatalErrorObserver.load())
            observer(m_fatalReason);
    });
    fatalErrorOccured.on<evSYMTerminate>(terminate);
    fatalErrorOccured.on<evSYMDone>([this] { m_stepPending = false; });

    // Termination: wait for the report of a step still running, so that it is not taken for
    // the report of a termination step; then every manager prepares, last to first, and
    // terminates, last to first.
    waitingForStep.onEntry([this] {
        if (!m_stepPending)
            beginTermination();
    });
    auto stepEnded = [this] {
        m_stepPending = false;
        beginTermination();
    };
    waitingForStep.on<evSYMDone>(stepEnded);
    waitingForStep.on<evSYMFatalError>(stepEnded);
    // A failed preparation does not hold termination up.
    auto prepared = [this, &terminating] {
        if (m_cursor > 0)
            return m_runners[--m_cursor]->postTerminate();
        m_cursor = m_runners.size() - 1;
        m_runners[m_cursor]->postTerminate();
        transitionTo(terminating);
    };
    prepareTermination.on<evSYMDone>(prepared);
    prepareTermination.on<evSYMFatalError>(prepared);
    terminating.on<evSYMDone>([this, &pause] {
        if (m_cursor > 0)
            return m_runners[--m_cursor]->postTerminate();
        transitionTo(pause);
    });
    pause.timeout(CLOSING_PAUSE_TIMEOUT, CLOSING_PAUSE_MS, [this, &ended] {
        if (TerminationReport report = s_systemMGRTerminationReport.load())
            report();
        CBootLog::write("SYM", "terminated");
        transitionTo(ended);
    });
}

void CSystemMGR::post(OMEvent* event)
{
    // As a subsystem's step: it waits behind a full queue.
    const bool sent = sendKept(event);
    TCSI_ASSERT(sent);
}

void CSystemMGR::registerSubSystem(THMI::IThreadOwner* manager)
{
    TCSI_ASSERT(manager != nullptr);
    {
        CMutexGuard guard(m_mutex);
        m_registered[manager->getName()] = true;
    }
    post(new evSYMRegisterSubSystem(manager));
}

void CSystemMGR::resolveRelation(THMI::IThreadOwner* manager)
{
    if (!m_relationsClosed)
        post(new evSYMResolveRelation(manager));
}

void CSystemMGR::registerModeMaster(SYMI::IChangeRunModeCB* modeMaster)
{
    post(new evSYMRegisterModeMaster(modeMaster));
}

bool CSystemMGR::isSubSystemRegistered(const std::string& name)
{
    CMutexGuard guard(m_mutex);
    auto it = m_registered.find(name);
    return it != m_registered.end() && it->second;
}

void CSystemMGR::receiveEvChangeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                        SYMI::IChangeRunModeCB* requester)
{
    post(new evSYMChangeRunMode(runMode, subMode, requester));
}

void CSystemMGR::receiveEvTerminate()
{
    // Queued first, as in requestTermination.
    post(new evSYMTerminate());
    s_systemMGRTerminationAsked.store(true);
}

void CSystemMGR::onDone()
{
    post(new evSYMDone());
}

void CSystemMGR::onFatalError()
{
    post(new evSYMFatalError());
}

void CSystemMGR::appendRunner(THMI::IThreadOwner* manager)
{
    // Every registered owner is a subsystem manager: they register through their interfaces.
    auto* subSystem = dynamic_cast<SYMI::ISubSystemMGR*>(manager);
    TCSI_ASSERT(subSystem != nullptr);
    m_runners.push_back(new CSubSystemRunner(subSystem, this));
}

void CSystemMGR::phaseStep(OMState& phase, OMState& next, std::function<void()> afterLast)
{
    phase.on<evSYMDone>([this, &next, afterLast = std::move(afterLast)] {
        m_stepPending = false;
        if (advanceCursor())
            return stepCursor();
        afterLast();
        transitionTo(next);
    });
}

void CSystemMGR::broadcast(void (CSubSystemRunner::*post)())
{
    for (CSubSystemRunner* runner : m_runners)
        (runner->*post)();
}

void CSystemMGR::broadcastThenRestart(void (CSubSystemRunner::*post)())
{
    broadcast(post);
    restartCursor();
}

void CSystemMGR::restartCursor()
{
    m_cursor = 0;
    stepCursor();
}

void CSystemMGR::stepCursor()
{
    m_runners[m_cursor]->postNextStep();
    m_stepPending = true;
}

bool CSystemMGR::advanceCursor()
{
    if (m_cursor + 1 >= m_runners.size())
        return false;
    ++m_cursor;
    return true;
}

std::size_t CSystemMGR::firstUnresolved() const
{
    std::size_t i = 0;
    while (i < m_runners.size() && m_resolvedRunners.count(m_runners[i]) != 0)
        ++i;
    return i;
}

void CSystemMGR::resolveNext()
{
    m_cursor = firstUnresolved();
    m_resolvedRunners.insert(m_runners[m_cursor]);
    stepCursor();
}

void CSystemMGR::orderRelation(THMI::IThreadOwner* requested)
{
    CSubSystemRunner* requester = m_runners[m_cursor];
    TCSI_ASSERT(requested != nullptr && requested != requester->getManager());
    auto found = std::find_if(m_runners.begin(), m_runners.end(), [requested](CSubSystemRunner* r) {
        return r->getManager() == requested;
    });
    TCSI_ASSERT(found != m_runners.end());
    CSubSystemRunner* target = *found;
    // Already resolved, or resolving: the order stands.
    if (static_cast<std::size_t>(found - m_runners.begin()) <= m_cursor)
        return;
    TCSI_ASSERT(m_resolvedRunners.count(target) == 0);
    m_runners.erase(found);
    m_runners.insert(m_runners.begin() + static_cast<std::ptrdiff_t>(m_cursor), target);
    // The cursor stays on the requester, which has moved one place back.
    ++m_cursor;
}

void CSystemMGR::registerModeMasterIfFirst(SYMI::IChangeRunModeCB* modeMaster)
{
    if (m_modeMaster == nullptr)
        m_modeMaster = modeMaster;
}

void CSystemMGR::noteFatalReason()
{
    // A runner whose step was pending failed it; otherwise the exception manager reported a
    // fatal exception.
    if (m_stepPending && m_cursor < m_runners.size())
        m_fatalReason = std::string(m_runners[m_cursor]->getName()) + " failed its step in " +
                        getCurrentStateName();
    else
        m_fatalReason = "a fatal exception was thrown";
    // The step or the exception knows only that it failed: the file at fault is named with it.
    const std::string file = EXMI::lastFileFault();
    if (!file.empty())
        m_fatalReason += " (the last file refused or damaged: " + file + ")";
}

void CSystemMGR::broadcastFatalError()
{
    for (CSubSystemRunner* runner : m_runners)
        runner->postFatalError();
}

void CSystemMGR::beginTermination()
{
    if (m_runners.empty())
        return transitionTo(*m_pause);
    m_cursor = m_runners.size() - 1;
    m_runners[m_cursor]->postTerminate();
    transitionTo(*m_prepareTermination);
}

} // namespace SYM
