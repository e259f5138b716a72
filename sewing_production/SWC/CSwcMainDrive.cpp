// The main drive's base: the flag, the facade's notifications and the broken invariants of the
// strategy operations that the machine's strategy overrides.
#include "sewing_production/SWC/CSwcMainDrive.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/ISewingController.h"

#include <string>

namespace SWC
{

namespace
{
// A strategy operation that the machine's strategy does not override.
[[noreturn]] void notOverridden(const char* operation)
{
    // The callers pass __func__, which holds the bare function name, so doEnableStart gives
    // "CSwcMainDrive::doEnableStart: not overridden".
    TCSI_FAIL((std::string("CSwcMainDrive::") + operation + ": not overridden").c_str());
}
} // namespace

CSwcMainDrive::CSwcMainDrive(ISewingController* controller) : m_controller(controller)
{
    // The drive keeps the pointer without owning it. The notifications below use it unchecked, so
    // the facade has to outlive the drive.
    TCSI_ASSERT(controller != nullptr);
}

void CSwcMainDrive::doConfirmReadyForStart(int)
{
    notOverridden(__func__);
}
void CSwcMainDrive::doDisableStart()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doEnableStart()
{
    notOverridden(__func__);
}
bool CSwcMainDrive::doInitialize()
{
    return false;
}
void CSwcMainDrive::doRegisterImmediatelyBeforeStart()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doRegisterMainDriveForZLT()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doRegisterMainDriveForZLTFreeHandSewing()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doRegisterMainDriveForRegularSewing()
{
    notOverridden(__func__);
}
bool CSwcMainDrive::doReleaseBreakAtBottom()
{
    // No return value is needed here or in the similar operations below, because notOverridden is
    // marked noreturn.
    notOverridden(__func__);
}
bool CSwcMainDrive::doReleaseBreakAtPreselected()
{
    notOverridden(__func__);
}
bool CSwcMainDrive::doReleaseBreakAtTop()
{
    notOverridden(__func__);
}
bool CSwcMainDrive::doReleaseCancelFading()
{
    notOverridden(__func__);
}
bool CSwcMainDrive::doReleaseStartFading()
{
    notOverridden(__func__);
}
bool CSwcMainDrive::doReleaseStopPositionReached()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doRevokeAllRestrictions()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doRevokeConditions()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doRevokeConditionsForThreadlessSitchingMode()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doRevokeSpeedRestriction()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doSetConditionsForZLTMode()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doSetConditionsForFreeHandSewingMode()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doSetConditionsForServiceBalanceAdjustmentMode()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doSetConditionsForSewingMode()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doSetConditionsForThreadlessStitchingMode()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doSetSpeedRestriction(int32_t)
{
    notOverridden(__func__);
}
void CSwcMainDrive::doUnregisterImmediatelyBeforeStart()
{
    notOverridden(__func__);
}
void CSwcMainDrive::doUnregisterMainDrive()
{
    notOverridden(__func__);
}
bool CSwcMainDrive::isMachineRunning()
{
    // Starts as false and changes only in onMachineStarted and onMachineStopped, so an override of
    // either has to call the base version to keep this answer right.
    return m_isMachineRunning;
}

void CSwcMainDrive::onImmediatelyBeforeStart(bool value)
{
    // The facade takes a number: true becomes 1 and false becomes 0.
    m_controller->startSewing(value ? 1 : 0);
}

void CSwcMainDrive::onMachineStarted()
{
    // The flag changes first, so that facade code asking isMachineRunning during the notification
    // already gets the new answer.
    m_isMachineRunning = true;
    m_controller->onMachineStarted();
}

void CSwcMainDrive::onMachineStopped()
{
    // The old value is not checked: a call while the machine already stands still also reaches the
    // facade. The composition relies on this method when it gives up its shaft control, since no
    // stop callback can follow after that.
    m_isMachineRunning = false;
    m_controller->onMachineStopped();
}

bool CSwcMainDrive::setSwcZLTStopController()
{
    notOverridden(__func__);
}
bool CSwcMainDrive::unsetSwcZLTStopController()
{
    return false;
}

} // namespace SWC
