// The sewing controller's manager ("SWC", priority 13). It makes the stitch manager and the
// mode changer (which makes the controller facade and the four sewing modes) on the sewing
// controller thread and turns the system manager's phases and run-mode entries into the mode
// changer's events: an entry posts the event of the sewing mode the run mode and sub-mode call
// for, carrying the step token, so the step completes once the mode changer has taken it;
// doStart, after every completed entry, lets a freshly selected mode begin to sew; the
// preparation of a mode change runs synchronously in the mode changer. The manager owns neither
// part: the mode changer deletes the facade and the stitch manager when it terminates, and the
// framework deletes the mode changer after that.
//
// Phases run on the sewing controller thread; the four queries may be asked from any thread.
#pragma once

#include "sewing_control/SWC/CSewingController.h"
#include "sewing_control/SWCI/ISewingControllerMGR.h"

#include <atomic>
#include <functional>

namespace SWC
{

class CStitchManager;
class CSwcModeChanger;

class CSewingControllerMGR : public SWCI::ISewingControllerMGR
{
public:
    static constexpr unsigned PRIORITY = 13;

    // Makes the stitch manager in place of the machine's (tests hand in their own).
    using StitchManagerFactory = std::function<CStitchManager*(OMThread*)>;

    // The manager table's entry: constructs the manager, gives it its thread and registers it.
    static void create();

    explicit CSewingControllerMGR(StitchManagerFactory makeStitchManager = {},
                                  CSewingController::WorkerFactory makeWorker = {});
    ~CSewingControllerMGR() override;

    unsigned getPriority() const override { return PRIORITY; }

    using ISewingControllerMGR::doEnterEmbroideryMode;
    using ISewingControllerMGR::doEnterSewingMode;
    using ISewingControllerMGR::doEnterStitchRegulatorMode;
    using ISewingControllerMGR::doPrepareModeChange;

    void doCreateSubSystem() override;
    bool doResolveRelations() override;
    bool doReadConfiguration() override;
    void doInitialize(SYMI::CStepTokenPtr token) override;
    void doStart() override;
    void doPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                             SYMI::CStepTokenPtr token) override;
    void doPrepareTerminate(SYMI::CStepTokenPtr token) override;
    void doTerminate() override;
    void doEnterSewingMode(SYMI::CStepTokenPtr token) override;
    void doEnterEmbroideryMode(SYMI::CStepTokenPtr token) override;
    void doEnterStitchRegulatorMode(SYMI::ESYMISubModes subMode,
                                    SYMI::CStepTokenPtr token) override;
    void doEnterServiceMode(SYMI::ESYMISubModes subMode, SYMI::CStepTokenPtr token) override;
    virtual void doEnterServiceBalanceAdjustmentMode(SYMI::CStepTokenPtr token);

    bool isInSewingMode() override;
    bool isSilent() override;
    bool isSilentSubMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
    bool isSewingSubMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;

    // The parts, for tests and the in-process roads: null before doCreateSubSystem and after
    // doTerminate.
    CStitchManager* getStitchManager() const { return itsCStitchManager; }
    CSwcModeChanger* getModeChanger() const { return itsCSwcModeChanger.load(); }

private:
    // The mode changer; a missing one is a broken invariant.
    CSwcModeChanger& modeChanger() const;

    StitchManagerFactory m_makeStitchManager;
    CSewingController::WorkerFactory m_makeWorker;
    CStitchManager* itsCStitchManager = nullptr;
    std::atomic<CSwcModeChanger*> itsCSwcModeChanger{nullptr};
};

} // namespace SWC
