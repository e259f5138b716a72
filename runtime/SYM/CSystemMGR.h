// The system manager: registers the subsystem managers, boots them, carries out run-mode
// changes and terminates them. One statechart on the framework's dispatcher thread.
//
// Each registered manager gets a runner (CSubSystemRunner) on the manager's own thread. The
// system manager walks the runners one at a time, in registration order, through the phases
// create, resolve relations, read configuration, initialise, calibrate and post-calibrate: it
// posts a step to the runner at the cursor and waits for its done report before it moves on.
// A relation request during the resolve phase moves the requested manager ahead of the
// requester. Afterwards the first registered mode master requests run modes: the managers
// prepare from the last to the first (not before the first change), enter from the first to
// the last, and start together; a request during a change is rejected through the requester's
// callback. Termination prepares and then terminates every manager from the last to the first,
// pauses 500 ms and releases the start-up routine blocked in runUntilTerminated.
//
// All public operations may be called from any thread; except the getters they only post an
// event. A fatal error (a failed step, or the exception manager) stops booting and waits for
// termination.
//
//     ROOT
//       WaitOnFirstSubSystemRegister -- evSYMRegisterSubSystem --> WaitOnSubSystemRegister
//       WaitOnSubSystemRegister      -- evSYMSubSystemsRegistered --> BootingSubSystems
//                                       (Terminate when asked before, FatalErrorOccured when empty)
//       BootingSubSystems            -- evSYMFatalError --> FatalErrorOccured; evSYMTerminate -->
//       Terminate
//         CreatingSubSystems -> ResolvingRelations -> ReadingConfiguration -> Initializing
//           -> Calibrating -> Postcalibrating     one evSYMDone per runner, then the next phase
//         Started     -- evSYMChangeRunMode --> SettingRunMode
//         SettingRunMode    -- last evSYMDone --> RunModeSet
//         RunModeSet  -- evSYMChangeRunMode --> PrepareModeChange
//         PrepareModeChange -- first runner's evSYMDone --> SettingRunMode
//       FatalErrorOccured            -- evSYMTerminate --> Terminate
//       Terminate
//         WaitingForStep -> PrepareTermination -> Terminating -> Pause (500 ms) --> Final
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"
#include "ExternalSource/PrecompiledHeader/CVersionInfo.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/SYMI/ERunModes.h"
#include "runtime/SYMI/IManagerCB.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace SYMI
{
class IChangeRunModeCB;
}

namespace THMI
{
class IThreadOwner;
}

namespace SYM
{

class CSubSystemRunner;

class CSystemMGR : public OMReactive, public SYMI::IManagerCB
{
public:
    // Creates the shutdown event and the manager on the framework's main thread, and starts it.
    // A second call is a broken invariant.
    static void createInstance();
    // Broken invariant before createInstance or after the system manager has ended.
    static CSystemMGR* getInstance();
    static bool hasInstance();
    // Posts the end of registration, blocks until every subsystem has terminated and the
    // closing pause has passed, then deletes the shutdown event. Called once by the start-up
    // routine, after the framework's dispatcher has started.
    static void runUntilTerminated();
    // The two halves of runUntilTerminated, for a caller that must go on between them.
    static void postSubSystemsRegistered();
    static void waitUntilTerminated();
    // Asks for termination from outside the machine software (SIGINT, SIGTERM): like
    // receiveEvTerminate when the system manager exists; remembered when it does not exist
    // yet; ignored once it has ended. Any thread.
    static void requestTermination();
    // Whether termination was asked for (requestTermination, receiveEvTerminate) in the life
    // of the present system, so that long work under way (a script being read) ends early.
    // Any thread.
    static bool isTerminationRequested();

    // Told, on the dispatcher thread, why booting or running stopped, as the system manager
    // enters its fatal state. The program ends itself there; without an observer the system
    // waits in that state for termination. Set once, before the system manager is made.
    using FatalErrorObserver = void (*)(const std::string& reason);
    static void setFatalErrorObserver(FatalErrorObserver observer);

    // Called on the dispatcher thread once every manager has terminated, before the boot log's
    // closing "SYM terminated": the start-up routine reports there what the run left undone.
    // Any thread may set it; null calls nothing.
    using TerminationReport = void (*)();
    static void setTerminationReport(TerminationReport report);

    // Registers a manager (which must have its thread) for booting. Called by the manager
    // interfaces' setInstance. A null manager is a broken invariant.
    void registerSubSystem(THMI::IThreadOwner* manager);
    // Reports that the resolving manager asked for this manager's interface; nothing once the
    // resolve phase has ended. Called by the manager interfaces' getInstance.
    void resolveRelation(THMI::IThreadOwner* manager);
    // The first registration during initialise, calibrate or post-calibrate becomes the mode
    // master; later ones are ignored.
    void registerModeMaster(SYMI::IChangeRunModeCB* modeMaster);
    bool isSubSystemRegistered(const std::string& name);
    // Accepted from the mode master only; the answer comes through the requester's callback.
    void receiveEvChangeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                SYMI::IChangeRunModeCB* requester);
    void receiveEvTerminate();
    // The machine software's version record ("EmulatorKR7", 28.45.90).
    const CVersionInfo* getVersion() const { return &m_version; }

    // A step finished or failed (runner callbacks, the preparation tokens of termination, and
    // the exception manager for fatal exceptions). Any thread.
    void onDone() override;
    void onFatalError() override;

private:
    // The closing pause after the last manager has terminated.
    static constexpr uint16_t CLOSING_PAUSE_TIMEOUT = 1;
    static constexpr uint32_t CLOSING_PAUSE_MS = 500;

    CSystemMGR();
    ~CSystemMGR() override;

    void buildStatechart();
    void post(OMEvent* event);

    void appendRunner(THMI::IThreadOwner* manager);
    // The boot phase's evSYMDone: steps the next runner; after the last one runs afterLast and
    // goes on to the next phase.
    void phaseStep(OMState& phase, OMState& next, std::function<void()> afterLast);
    // Posts to every runner, in order.
    void broadcast(void (CSubSystemRunner::*post)());
    void broadcastThenRestart(void (CSubSystemRunner::*post)());
    // Moves the cursor to the first runner and posts its step.
    void restartCursor();
    // Posts the next step to the runner at the cursor.
    void stepCursor();
    // The first runner whose relations are not resolved yet, or the list's size.
    std::size_t firstUnresolved() const;
    void resolveNext();
    void orderRelation(THMI::IThreadOwner* requested);
    void registerModeMasterIfFirst(SYMI::IChangeRunModeCB* modeMaster);
    void broadcastFatalError();
    // Why booting or running stopped, for the fatal-error observer.
    void noteFatalReason();
    // True when a runner follows the cursor; moves the cursor there.
    bool advanceCursor();
    // Starts termination at the last runner; without runners goes straight to the pause.
    void beginTermination();

    CVersionInfo m_version{"EmulatorKR7", 28, 45, 90};
    CMutex m_mutex; // guards m_registered
    std::map<std::string, bool> m_registered;
    // In boot order; a runner deletes itself (on its manager's thread) when its statechart ends.
    std::vector<CSubSystemRunner*> m_runners;
    // The runners whose resolve step has been posted.
    std::set<const CSubSystemRunner*> m_resolvedRunners;
    std::size_t m_cursor = 0;
    SYMI::ERunModes m_runMode = SYMI::Sewing;
    SYMI::ESYMISubModes m_subMode = SYMI::Default;
    std::atomic<bool> m_relationsClosed{false};
    SYMI::IChangeRunModeCB* m_modeMaster = nullptr;
    // A step was posted to a runner and its report has not come yet.
    bool m_stepPending = false;
    // Termination was asked for before registration ended.
    bool m_terminationDeferred = false;
    std::string m_fatalReason;

    OMState* m_pause = nullptr;
    OMState* m_prepareTermination = nullptr;
};

} // namespace SYM
