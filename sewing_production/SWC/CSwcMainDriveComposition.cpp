// The machine's main drive: the upper shaft control per sewing mode, its condition sets, the
// start enable and speed limit, the machine-running callbacks, the start handshake and the
// fade-and-break controller. Every call is also written to the sewing controller's call log.
#include "sewing_production/SWC/CSwcMainDriveComposition.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/CSwcCallLog.h"
#include "sewing_control/SWC/SWCAccess.h"
#include "sewing_production/SWC/CSwcFadeAndBreakController.h"
#include "upper_shaft/USCI/IUpperShaftControl.h"
#include "upper_shaft/USCI/IUpperShaftControlMGR.h"

namespace SWC
{

namespace
{
void logDrive(const std::string& line)
{
    CSwcCallLog::add("MainDrive." + line);
}
} // namespace

CSwcMainDriveComposition::CSwcMainDriveComposition(ISewingController* controller)
    : CSwcMainDrive(controller)
{
    // Only made here; its chart does not run until doInitialize starts it. The list of owned
    // objects is what deletes it, and m_fadeAndBreak is just a second pointer to it.
    m_fadeAndBreak = new CSwcFadeAndBreakController(getSwcThread());
    TCSI_ASSERT(m_fadeAndBreak != nullptr);
    m_ownedObjects.push_back(m_fadeAndBreak);
}

CSwcMainDriveComposition::~CSwcMainDriveComposition()
{
    // The control goes first, because it still has this object as its callback and the
    // fade-and-break controller still points to it. Calling releaseControl directly, not
    // doUnregisterMainDrive, means the facade gets no stop notification during destruction.
    if (m_control != nullptr)
        releaseControl();
    m_fadeAndBreak = nullptr;
    deleteSwcObjects(&m_ownedObjects);
}

void CSwcMainDriveComposition::doConfirmReadyForStart(int value)
{
    logDrive("doConfirmReadyForStart " + std::to_string(value));
    // The value goes to the log only; the acknowledgement does not depend on it.
    acknowledge();
}

void CSwcMainDriveComposition::doDisableStart()
{
    logDrive("doDisableStart");
    // Without a control the request is logged and then forgotten: registerUpperShaftControl does
    // not repeat it on a control created later. The same holds for the start enable, the speed
    // limit and the condition sets.
    if (m_control != nullptr)
        m_control->disableStart();
}

void CSwcMainDriveComposition::doEnableStart()
{
    logDrive("doEnableStart");
    if (m_control != nullptr)
        m_control->enableStart();
}

bool CSwcMainDriveComposition::doInitialize()
{
    logDrive("doInitialize");
    return m_fadeAndBreak->startBehavior();
}

void CSwcMainDriveComposition::doRegisterImmediatelyBeforeStart()
{
    logDrive("doRegisterImmediatelyBeforeStart");
    activate();
}

void CSwcMainDriveComposition::doRegisterMainDriveForZLT()
{
    logDrive("doRegisterMainDriveForZLT");
    registerUpperShaftControl(ZLT_CONTROL);
}

void CSwcMainDriveComposition::doRegisterMainDriveForZLTFreeHandSewing()
{
    logDrive("doRegisterMainDriveForZLTFreeHandSewing");
    // Free-hand sewing pairs the sewing control with the ZLT condition set, which
    // doSetConditionsForFreeHandSewingMode selects.
    registerUpperShaftControl(SEWING_CONTROL);
}

void CSwcMainDriveComposition::doRegisterMainDriveForRegularSewing()
{
    logDrive("doRegisterMainDriveForRegularSewing");
    registerUpperShaftControl(SEWING_CONTROL);
}

bool CSwcMainDriveComposition::doReleaseBreakAtBottom()
{
    logDrive("doReleaseBreakAtBottom");
    if (m_fadeAndBreak == nullptr)
        return false;
    m_fadeAndBreak->receiveEvSWCStopBottom();
    // True tells that the request was passed to the fade-and-break controller, not that the
    // machine has stopped. The other release operations answer in the same way.
    return true;
}

bool CSwcMainDriveComposition::doReleaseBreakAtPreselected()
{
    logDrive("doReleaseBreakAtPreselected");
    if (m_fadeAndBreak == nullptr)
        return false;
    m_fadeAndBreak->receiveEvSWCStopPreselected();
    return true;
}

bool CSwcMainDriveComposition::doReleaseBreakAtTop()
{
    logDrive("doReleaseBreakAtTop");
    if (m_fadeAndBreak == nullptr)
        return false;
    m_fadeAndBreak->receiveEvSWCStopTop();
    return true;
}

bool CSwcMainDriveComposition::doReleaseCancelFading()
{
    logDrive("doReleaseCancelFading");
    if (m_fadeAndBreak == nullptr)
        return false;
    m_fadeAndBreak->receiveEvSWCCancelFading();
    return true;
}

bool CSwcMainDriveComposition::doReleaseStartFading()
{
    logDrive("doReleaseStartFading");
    if (m_fadeAndBreak == nullptr)
        return false;
    m_fadeAndBreak->receiveEvSWCStartFading();
    return true;
}

bool CSwcMainDriveComposition::doReleaseStopPositionReached()
{
    logDrive("doReleaseStopPositionReached");
    if (m_fadeAndBreak == nullptr)
        return false;
    m_fadeAndBreak->receiveEvSWCStopPositionReached();
    return true;
}

void CSwcMainDriveComposition::doRevokeAllRestrictions()
{
    logDrive("doRevokeAllRestrictions");
    doEnableStart();
    doRevokeSpeedRestriction();
}

void CSwcMainDriveComposition::doRevokeConditions()
{
    // Nothing but the log entry: the condition sets last given to the control stay in force until
    // others are set.
    logDrive("doRevokeConditions");
}

void CSwcMainDriveComposition::doRevokeConditionsForThreadlessSitchingMode()
{
    logDrive("doRevokeConditionsForThreadlessSitchingMode");
    if (m_control == nullptr)
        return;
    // Goes back to the names remembered by setConditions. Example: after SEWING_MODE and then
    // threadless stitching, both sets return to SEWING_MODE.
    m_control->setStartConditionSet(m_startConditionSetName);
    m_control->setRunningConditionSet(m_runConditionSetName);
}

void CSwcMainDriveComposition::doRevokeSpeedRestriction()
{
    logDrive("doRevokeSpeedRestriction");
    if (m_control != nullptr)
        m_control->setMaxSpeed(USCI::IUpperShaftControl::NO_SPEED_LIMIT);
}

void CSwcMainDriveComposition::doSetConditionsForZLTMode()
{
    logDrive("doSetConditionsForZLTMode");
    setConditions(ZLT_MODE);
}

void CSwcMainDriveComposition::doSetConditionsForFreeHandSewingMode()
{
    logDrive("doSetConditionsForFreeHandSewingMode");
    setConditions(ZLT_MODE);
}

void CSwcMainDriveComposition::doSetConditionsForServiceBalanceAdjustmentMode()
{
    logDrive("doSetConditionsForServiceBalanceAdjustmentMode");
    setConditions(BALANCE_ADJUSTMENT_MODE);
}

void CSwcMainDriveComposition::doSetConditionsForSewingMode()
{
    logDrive("doSetConditionsForSewingMode");
    setConditions(SEWING_MODE);
}

void CSwcMainDriveComposition::doSetConditionsForThreadlessStitchingMode()
{
    logDrive("doSetConditionsForThreadlessStitchingMode");
    if (m_control == nullptr)
        return;
    m_control->setStartConditionSet(PUNCHING_MODE);
    m_control->setRunningConditionSet(PUNCHING_MODE);
}

void CSwcMainDriveComposition::doSetSpeedRestriction(int32_t value)
{
    // The log shows the value as given, so -200 appears there although the control receives 0.
    logDrive("doSetSpeedRestriction " + std::to_string(value));
    // A negative limit would wrap to an unlimited speed: it stops the machine instead.
    if (m_control != nullptr)
        m_control->setMaxSpeed(value < 0 ? 0u : static_cast<uint32_t>(value));
}

void CSwcMainDriveComposition::doUnregisterImmediatelyBeforeStart()
{
    logDrive("doUnregisterImmediatelyBeforeStart");
    deactivate();
}

void CSwcMainDriveComposition::doUnregisterMainDrive()
{
    logDrive("doUnregisterMainDrive");
    if (m_control == nullptr)
        return;
    // The order matters: the stop is reported and the restrictions are lifted while the control is
    // still held, since doRevokeAllRestrictions does nothing without one. The stop is reported
    // here because releaseControl removes the callbacks, and a running flag would otherwise stay
    // set.
    CSwcMainDrive::onMachineStopped();
    doRevokeAllRestrictions();
    releaseControl();
}

void CSwcMainDriveComposition::releaseControl()
{
    // Needs a control, so callers check for null first. The callbacks and the fade-and-break
    // controller are detached before the manager gets the control back, so neither is left tied to
    // a released control.
    m_control->removeStartedCallback(this);
    m_control->removeStoppedCallback(this);
    if (m_fadeAndBreak != nullptr)
        m_fadeAndBreak->setItsIUpperShaftControl(nullptr);
    m_control = nullptr;
    // Release goes by the thread the control was created for, so m_controlThread may be cleared
    // only afterwards. With no manager just the pointers here are dropped.
    if (USCI::IUpperShaftControlMGR* manager = USCI::IUpperShaftControlMGR::getInstance())
        manager->release(m_controlThread);
    m_controlThread = nullptr;
}

bool CSwcMainDriveComposition::setSwcZLTStopController()
{
    logDrive("setSwcZLTStopController");
    return false;
}

bool CSwcMainDriveComposition::unsetSwcZLTStopController()
{
    logDrive("unsetSwcZLTStopController");
    return false;
}

void CSwcMainDriveComposition::registerUpperShaftControl(int type)
{
    USCI::IUpperShaftControlMGR* manager = USCI::IUpperShaftControlMGR::getInstance();
    if (manager == nullptr)
    {
        m_control = nullptr;
        return;
    }
    // The manager holds one control at a time: a control still held is given back first.
    if (m_control != nullptr)
        doUnregisterMainDrive();
    // Remembered because releaseControl has to name the same thread to the manager.
    m_controlThread = getSwcThread();
    m_control = manager->create(type, m_controlThread);
    // The manager may return no control; the operations that need one then skip it through their
    // null checks.
    if (m_control != nullptr)
    {
        m_fadeAndBreak->setItsIUpperShaftControl(m_control);
        m_control->setStartedCallback(this);
        m_control->setStoppedCallback(this);
    }
}

void CSwcMainDriveComposition::onMachineStopped(bool)
{
    // The argument is not used: each stop reported by the control clears the flag and reaches the
    // facade in the same way.
    CSwcMainDrive::onMachineStopped();
}

void CSwcMainDriveComposition::receive(const UMSI::CMsgUMSImmediatelyBeforeStart&)
{
    // The message content is not read; the facade gets startSewing(0) each time.
    onImmediatelyBeforeStart(false);
}

void CSwcMainDriveComposition::setConditions(const char* name)
{
    if (m_control == nullptr)
        return;
    // Active threadless stitching takes precedence over the requested mode, so the control gets
    // PUNCHING_MODE whatever name was passed.
    if (isThreadlessStitchingActive())
    {
        doSetConditionsForThreadlessStitchingMode();
        return;
    }
    // Stored for doRevokeConditionsForThreadlessSitchingMode. The threadless operation leaves both
    // names alone, which is what makes the way back possible.
    m_startConditionSetName = name;
    m_runConditionSetName = name;
    m_control->setStartConditionSet(name);
    m_control->setRunningConditionSet(name);
}

bool CSwcMainDriveComposition::isThreadlessStitchingActive()
{
    const PARI::CParameterPtr last =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_THREADLESS_STITCHING);
    // With no usable value in the last parameter message the mode counts as off. This check also
    // has to come before the pointer is used below.
    if (!PARI::CParameter::hasValue(last, PARI::TEMP, true))
        return false;
    return last->getValue(PARI::TEMP, true)->getBool();
}

} // namespace SWC
