// The mode master's operations: every wish to change the machine's run mode ends here. The
// mode controller implements them on the machine controller's thread; callers on other threads
// use the MACI messages instead.
#pragma once

#include "runtime/SYMI/ERunModes.h"

namespace MACI
{

class IMachineController
{
public:
    virtual ~IMachineController() = default;

    // false adds one lock on run-mode changes, true removes one.
    virtual void allowChangeRunMode(bool allow) = 0;
    virtual void enterEmbroideryMode() = 0;
    // While changes are locked both are refused with (LAST_RUNMODE, LAST_SUBMODE).
    virtual void changeToPreviousMode() = 0;
    virtual void changeToPreviousRunMode() = 0;
    virtual void enterProductionTestMode(SYMI::ESYMISubModes subMode) = 0;
    virtual void enterServiceMode(SYMI::ESYMISubModes subMode) = 0;
    virtual void enterSetupMode(SYMI::ESYMISubModes subMode) = 0;
    virtual void enterSewingMode() = 0;
    virtual void enterStitchRegulatorMode(SYMI::ESYMISubModes subMode) = 0;
    virtual void enterUICalibrationMode() = 0;
    // Ends the system, once the main motor is known to stand.
    virtual void terminate() = 0;
};

} // namespace MACI
