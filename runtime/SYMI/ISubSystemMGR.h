// The base of every subsystem manager.
//
// The system manager drives each subsystem through this interface: the boot phases, the entry
// into a run mode, the preparation of a mode change, termination and a few notifications. Every
// operation is called on the manager's own thread (by its runner). Operations that take a step
// token complete when the last copy of the token is released: the defaults release it on
// return, so a manager that keeps no copy completes at once; a manager that must wait keeps a
// copy until its work is done, or calls fail() through it.
//
// The per-mode entries come in two forms: the one with the sub-mode stores the mode and calls
// the one with only the token, which by default ends in onEnterRunMode. A manager overrides the
// token-only entry of the modes it cares about, onEnterRunMode to treat all modes alike, or
// doEnterServiceOrSetupMode to treat Service, Setup and ProductionTest together.
#pragma once

#include "runtime/SYMI/CStepTokenPtr.h"
#include "runtime/SYMI/ERunModes.h"
#include "runtime/THMI/IThreadOwner.h"

namespace SYMI
{

class ISubSystemMGR : public THMI::IThreadOwner
{
public:
    // Removes the manager from the thread manager.
    ~ISubSystemMGR() override;

    virtual void doCalibrate(CStepTokenPtr token);
    virtual void doCreateSubSystem() = 0;
    // Leaving the running state: on termination and on a fatal error.
    virtual void doShutdown() {}
    virtual void doEnterEmbroideryMode(CStepTokenPtr token);
    virtual void doEnterEmbroideryMode(ESYMISubModes subMode, CStepTokenPtr token);
    virtual void doEnterProductionTestMode(ESYMISubModes subMode, CStepTokenPtr token);
    virtual void doEnterServiceMode(ESYMISubModes subMode, CStepTokenPtr token);
    virtual void doEnterSetupMode(ESYMISubModes subMode, CStepTokenPtr token);
    virtual void doEnterSewingMode(CStepTokenPtr token);
    virtual void doEnterSewingMode(ESYMISubModes subMode, CStepTokenPtr token);
    virtual void doEnterStitchRegulatorMode(CStepTokenPtr token);
    virtual void doEnterStitchRegulatorMode(ESYMISubModes subMode, CStepTokenPtr token);
    virtual void doEnterUICalibrationMode(CStepTokenPtr token);
    virtual void doEnterUICalibrationMode(ESYMISubModes subMode, CStepTokenPtr token);
    virtual void doInitialize(CStepTokenPtr token) = 0;
    virtual void doPostCalibrate(CStepTokenPtr token);
    virtual void doPrepareModeChange(CStepTokenPtr token);
    virtual void onPrepareModeChange() {}
    // The form the system manager calls; forwards to the token-only form.
    virtual void doPrepareModeChange(ERunModes runMode, ESYMISubModes subMode, CStepTokenPtr token);
    virtual void doPrepareTerminate(CStepTokenPtr token);
    // Synchronous phases: false fails the boot.
    virtual bool doReadConfiguration() = 0;
    virtual bool doResolveRelations() = 0;
    // Runs on every manager once all of them have entered a new run mode.
    virtual void doStart() {}
    virtual void doTerminate() = 0;
    virtual void onFatalError() {}
    virtual void onSystemCalibrated() {}
    virtual void onSystemInitialized() {}
    virtual void onEnterRunMode(ERunModes runMode, ESYMISubModes subMode, CStepTokenPtr token);
    virtual void doEnterServiceOrSetupMode(ERunModes runMode, ESYMISubModes subMode,
                                           CStepTokenPtr token);

    // Stores the mode and calls the entry of that mode that takes the sub-mode. A run mode
    // outside Sewing..StitchRegulator is a broken invariant.
    void doEnterRunMode(ERunModes runMode, ESYMISubModes subMode, CStepTokenPtr token);
    ERunModes getRunMode() const { return m_runMode; }
    ESYMISubModes getSubMode() const { return m_subMode; }

private:
    ERunModes m_runMode = Sewing;
    ESYMISubModes m_subMode = Default;
};

// Hands the owner to the thread manager, which gives it its thread before returning.
void registerThreadOwner(THMI::IThreadOwner* owner);

} // namespace SYMI
