// The main drive: the strategy through which the sewing controller starts and stops the machine
// while it sews. It holds the machine-running flag that the rest of the sewing controller asks,
// and tells the facade when the machine started, stopped or is about to start. The base answers
// every strategy operation with a broken invariant (doInitialize and unsetSwcZLTStopController
// with false); CSwcMainDriveComposition is the machine's strategy.
//
// Runs on the sewing controller thread.
#pragma once

#include "sewing_control/SWC/ASwcObject.h"

#include <cstdint>

namespace SWC
{

class ISewingController;

class CSwcMainDrive : public ASwcObject
{
public:
    // A null facade is a broken invariant.
    explicit CSwcMainDrive(ISewingController* controller);

    virtual void doConfirmReadyForStart(int value);
    virtual void doDisableStart();
    virtual void doEnableStart();
    virtual bool doInitialize();
    virtual void doRegisterImmediatelyBeforeStart();
    virtual void doRegisterMainDriveForZLT();
    virtual void doRegisterMainDriveForZLTFreeHandSewing();
    virtual void doRegisterMainDriveForRegularSewing();
    virtual bool doReleaseBreakAtBottom();
    virtual bool doReleaseBreakAtPreselected();
    virtual bool doReleaseBreakAtTop();
    virtual bool doReleaseCancelFading();
    virtual bool doReleaseStartFading();
    virtual bool doReleaseStopPositionReached();
    virtual void doRevokeAllRestrictions();
    virtual void doRevokeConditions();
    virtual void doRevokeConditionsForThreadlessSitchingMode();
    virtual void doRevokeSpeedRestriction();
    virtual void doSetConditionsForZLTMode();
    virtual void doSetConditionsForFreeHandSewingMode();
    virtual void doSetConditionsForServiceBalanceAdjustmentMode();
    virtual void doSetConditionsForSewingMode();
    virtual void doSetConditionsForThreadlessStitchingMode();
    virtual void doSetSpeedRestriction(int32_t value);
    virtual void doUnregisterImmediatelyBeforeStart();
    virtual void doUnregisterMainDrive();
    virtual bool isMachineRunning();
    // The start handshake reached the drive: the facade prepares the start.
    virtual void onImmediatelyBeforeStart(bool value);
    // Flag set, then the facade told.
    virtual void onMachineStarted();
    // Flag cleared, then the facade told.
    virtual void onMachineStopped();
    virtual bool setSwcZLTStopController();
    virtual bool unsetSwcZLTStopController();

protected:
    ISewingController* getSewingController() const { return m_controller; }

private:
    bool m_isMachineRunning = false;
    ISewingController* m_controller;
};

} // namespace SWC
