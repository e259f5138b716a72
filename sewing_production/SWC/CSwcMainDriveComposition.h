// The machine's main drive. For each sewing mode it creates the upper shaft control variant of
// that mode through the control's manager (sewing variant for regular and ZLT free-hand sewing,
// the ZLT variant for ZLT sewing), hands it the condition sets that must hold before a start and
// while the machine runs, enables and disables the start and limits the speed; it releases a held
// control before another is made. As the control's callback it keeps the machine-running flag;
// as a receiver of the drive's start handshake it lets the facade prepare each start, and
// acknowledges when the facade confirms.
//
// It owns the fade-and-break controller, which it starts in doInitialize and hands each control
// it holds: the release operations of the stitch commands post the controller's events.
//
// Made by the facade on the sewing controller thread, where it runs and receives.
#pragma once

#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStart.h"
#include "sewing_production/SWC/CSwcMainDrive.h"
#include "upper_shaft/USCI/IUpperShaftControlCB.h"

#include <string>
#include <vector>

class OMThread;

namespace USCI
{
class IUpperShaftControl;
}

namespace SWC
{

class CSwcFadeAndBreakController;

class CSwcMainDriveComposition
    : public CSwcMainDrive,
      public USCI::IUpperShaftControlCB,
      public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver
{
public:
    // The condition sets of the modes.
    static constexpr const char* ZLT_MODE = "SWC_ZLTMode";
    static constexpr const char* BALANCE_ADJUSTMENT_MODE = "SWC_ServiceBalanceAdjustmentMode";
    static constexpr const char* SEWING_MODE = "SWC_SewingMode";
    static constexpr const char* PUNCHING_MODE = "SWC_PunchingMode";
    // The manager's types of control.
    static constexpr int SEWING_CONTROL = 0;
    static constexpr int ZLT_CONTROL = 2;

    // Makes the fade-and-break controller on the sewing controller thread.
    explicit CSwcMainDriveComposition(ISewingController* controller);
    // Releases a held control, then deletes the owned objects.
    ~CSwcMainDriveComposition() override;

    void doConfirmReadyForStart(int value) override;
    void doDisableStart() override;
    void doEnableStart() override;
    bool doInitialize() override;
    void doRegisterImmediatelyBeforeStart() override;
    void doRegisterMainDriveForZLT() override;
    void doRegisterMainDriveForZLTFreeHandSewing() override;
    void doRegisterMainDriveForRegularSewing() override;
    bool doReleaseBreakAtBottom() override;
    bool doReleaseBreakAtPreselected() override;
    bool doReleaseBreakAtTop() override;
    bool doReleaseCancelFading() override;
    bool doReleaseStartFading() override;
    bool doReleaseStopPositionReached() override;
    void doRevokeAllRestrictions() override;
    void doRevokeConditions() override;
    void doRevokeConditionsForThreadlessSitchingMode() override;
    void doRevokeSpeedRestriction() override;
    void doSetConditionsForZLTMode() override;
    void doSetConditionsForFreeHandSewingMode() override;
    void doSetConditionsForServiceBalanceAdjustmentMode() override;
    void doSetConditionsForSewingMode() override;
    void doSetConditionsForThreadlessStitchingMode() override;
    void doSetSpeedRestriction(int32_t value) override;
    void doUnregisterImmediatelyBeforeStart() override;
    void doUnregisterMainDrive() override;
    bool setSwcZLTStopController() override;
    bool unsetSwcZLTStopController() override;

    // Creates the control of the type through the manager (none without a manager) and
    // registers as its callback.
    void registerUpperShaftControl(int type);

    // USCI::IUpperShaftControlCB
    void onMachineStarted() override { CSwcMainDrive::onMachineStarted(); }
    void onMachineStopped(bool softStop) override;

    using CMsgUMSImmediatelyBeforeStartReceiver::receive;
    void receive(const UMSI::CMsgUMSImmediatelyBeforeStart& message) override;

    USCI::IUpperShaftControl* getUpperShaftControl() const { return m_control; }
    const std::string& getStartConditionSetName() const { return m_startConditionSetName; }
    const std::string& getRunConditionSetName() const { return m_runConditionSetName; }
    CSwcFadeAndBreakController* getFadeAndBreakController() const { return m_fadeAndBreak; }

private:
    using CSwcMainDrive::onMachineStopped;
    void setConditions(const char* name);
    static bool isThreadlessStitchingActive();
    // Forgets the held control and gives it back to the manager.
    void releaseControl();

    std::string m_runConditionSetName = "none";
    std::string m_startConditionSetName = "none";
    std::vector<ASwcObject*> m_ownedObjects;
    CSwcFadeAndBreakController* m_fadeAndBreak = nullptr;
    USCI::IUpperShaftControl* m_control = nullptr;
    OMThread* m_controlThread = nullptr;
};

} // namespace SWC
