// The sewing mode changer: the statechart that carries the sewing controller through the run-mode
// changes. The manager turns the system manager's phase and mode calls into its events and one
// triggered operation; the mode changer decides from its state whether the controller starts
// one of its four sewing modes, falls silent while the machine is in a mode that does not sew,
// sews again, leaves the sewing mode for another run mode, or gets ready to terminate. It owns
// the controller facade and the four sewing modes, and, from termination on, the stitch manager.
//
//     ROOT
//     ├── standby (default)
//     │     evSWCEnter* (4 kinds)  ──> sewingMode (select the mode)
//     │     evSWCPrepareTerminate  ──> readyToTerminate
//     ├── sewingMode               entry: start the mode, inSewingMode; exit: not inSewingMode
//     │   │ SWCPrepareModeChange(R) ──> readyForModeChange (leave for R)
//     │   │ evSWCPrepareTerminate  ──> readyToTerminate (leave for termination)
//     │   ├── sewingModeInitialized (default)
//     │   │     evSWCDoStart ──> sewingWorking
//     │   ├── sewingWorking        entry: main drive, conditions, registration, message bus
//     │   │     SWCPrepareModeChange [silent sub-mode] ──> SewingSilent
//     │   └── SewingSilent         entry: silent; exit: not silent
//     │         SWCPrepareModeChange [sewing sub-mode] ──> sewingWorking (tie-up stitches)
//     │         SWCPrepareModeChange [otherwise]      ──> readyForModeChange (leave for R)
//     ├── readyForModeChange
//     │     evSWCEnter* (4 kinds)    ──> sewingMode (select the mode)
//     │     evSWCEnterEmbroideryMode ──> readyForModeChange (function-chain securing off)
//     │     evSWCPrepareTerminate    ──> readyToTerminate (the facade prepares termination)
//     └── readyToTerminate
//           evSWCTerminate: deletes the facade and the stitch manager, ends the statechart
//
// SWCPrepareModeChange is triggered: it is taken at once on the calling thread, so the mode is
// stopped or silent before the manager's prepare step completes. Every other event is queued.
//
// Runs on the sewing controller thread; isInSewingMode and isSilent may be read from any thread.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"
#include "runtime/SYMI/ERunModes.h"
#include "serialisation/TCSI/CObservableReactive.h"
#include "sewing_control/SWC/CSewingController.h"

#include <atomic>
#include <string>

class OMState;
class OMThread;

namespace SWC
{

class CSewingControllerMGR;
class CStitchManager;
class CSwcMode;
class CSwcModeRegularSewing;
class CSwcModeServiceBalanceAdjustmentSewing;
class CSwcModeZltFreeHandSewing;
class CSwcModeZltSewing;

// The triggered operation SWCPrepareModeChange: the coming run mode and sub-mode.
class toSWCPrepareModeChange_CSwcModeChanger_Event : public OMEventOf<31000>
{
public:
    toSWCPrepareModeChange_CSwcModeChanger_Event(SYMI::ERunModes r, SYMI::ESYMISubModes s)
        : runMode(r), subMode(s)
    {
    }
    SYMI::ERunModes runMode;
    SYMI::ESYMISubModes subMode;
};

class CSwcModeChanger : public TCSI::CObservableReactive
{
public:
    // Builds the facade (with the sewing worker makeWorker makes, the machine's without one) and
    // the four modes, and hands the facade to the stitch manager. A null stitch manager is a
    // broken invariant.
    CSwcModeChanger(const std::string& name, CStitchManager* stitchManager,
                    CSewingControllerMGR* manager, OMThread* thread,
                    const CSewingController::WorkerFactory& makeWorker = {});
    // Deletes the four modes; a facade still there prepares its termination and goes too.
    ~CSwcModeChanger() override;
    CSwcModeChanger(const CSwcModeChanger&) = delete;
    CSwcModeChanger& operator=(const CSwcModeChanger&) = delete;

    // Starts the statechart, then the facade's (always); true when both started.
    bool startBehavior() override;
    virtual bool readConfiguration();

    // Each posts its event; an event that cannot be queued is a broken invariant. The entry
    // events carry the step token, which is released once the event was taken (or refused).
    void receiveEvSWCDoStart();
    void receiveEvSWCEnterSewingMode(SYMI::CStepTokenPtr token);
    void receiveEvSWCEnterZLTSewingMode(SYMI::CStepTokenPtr token);
    void receiveEvSWCEnterFreeHandSewing(SYMI::CStepTokenPtr token);
    void receiveEvSWCEnterServiceBalanceAdjustmentMode(SYMI::CStepTokenPtr token);
    void receiveEvSWCEnterEmbroideryMode(SYMI::CStepTokenPtr token);
    // The event keeps a copy of the token, so the step completes once the mode is stopped.
    void receiveEvSWCPrepareTerminate(SYMI::CStepTokenPtr token);
    void receiveEvSWCTerminate();
    // Taken at once on the calling thread (the sewing controller thread).
    void SWCPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);

    bool isInSewingMode() const { return inSewingMode.load(); }
    bool isSilent() const { return silent.load(); }

    // The parts, for tests; the facade is null after termination.
    CSewingController* getSewingController() const { return itsCSewingController; }
    CSwcMode* getCurrentMode() const { return currentMode; }
    CSwcMode* getRegularSewingMode() const;
    CSwcMode* getServiceBalanceAdjustmentSewingMode() const;
    CSwcMode* getZltSewingMode() const;
    CSwcMode* getZltFreeHandSewingMode() const;

protected:
    // The guards: the manager's answer for the coming mode. No manager is a broken invariant.
    virtual bool isSilentSubMode(const toSWCPrepareModeChange_CSwcModeChanger_Event* event);
    virtual bool isSewingSubMode(const toSWCPrepareModeChange_CSwcModeChanger_Event* event);

private:
    void buildStatechart();
    void selectMode(CSwcMode* mode);
    void enterSewingWorking();
    void exitSewingWorking();
    void applyTieUpStitchesAndTrigger();
    void leaveForRunMode(SYMI::ERunModes runMode);
    void leaveForTermination();
    void terminateParts();
    template <class Event> void post(Event* event);

    std::string name;
    CSewingControllerMGR* itsCSewingControllerMGR;
    bool restoreImmediatelyBeforeStart = false;
    std::atomic<bool> inSewingMode{false};
    std::atomic<bool> silent{false};
    CStitchManager* itsCStitchManager = nullptr;
    CSwcMode* currentMode = nullptr;
    CSwcModeZltFreeHandSewing* itsZltFreeHandSewingMode = nullptr;
    CSwcModeZltSewing* itsZltSewingMode = nullptr;
    CSwcModeRegularSewing* itsRegularSewingMode = nullptr;
    CSwcModeServiceBalanceAdjustmentSewing* itsServiceBalanceAdjustmentSewingMode = nullptr;
    CSewingController* itsCSewingController = nullptr;
};

} // namespace SWC
