// The main drive's base: the flag, the facade's notifications and the broken invariants of the
// strategy operations that the machine's strategy overrides.
#include "sewing_production/SWC/CSwcMainDrive.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "sewing_control/SWC/ISewingController.h"

namespace SWC
{

namespace
{
void notOverridden()
{
    TCSI::assertionFailed("?", 0);
}
} // namespace

CSwcMainDrive::CSwcMainDrive(ISewingController* controller) : m_controller(controller)
{
    TCSI_ASSERT(controller != nullptr);
}

void CSwcMainDrive::doConfirmReadyForStart(int)
{
    notOverridden();
}
void CSwcMainDrive::doDisableStart()
{
    notOverridden();
}
void CSwcMainDrive::doEnableStart()
{
    notOverridden();
}
bool CSwcMainDrive::doInitialize()
{
    return false;
}
void CSwcMainDrive::doRegisterImmediatelyBeforeStart()
{
    notOverridden();
}
void CSwcMainDrive::doRegisterMainDriveForZLT()
{
    notOverridden();
}
void CSwcMainDrive::doRegisterMainDriveForZLTFreeHandSewing()
{
    notOverridden();
}
void CSwcMainDrive::doRegisterMainDriveForRegularSewing()
{
    notOverridden();
}
bool CSwcMainDrive::doReleaseBreakAtBottom()
{
    notOverridden();
    return false;
}
bool CSwcMainDrive::doReleaseBreakAtPreselected()
{
    notOverridden();
    return false;
}
bool CSwcMainDrive::doReleaseBreakAtTop()
{
    notOverridden();
    return false;
}
bool CSwcMainDrive::doReleaseCancelFading()
{
    notOverridden();
    return false;
}
bool CSwcMainDrive::doReleaseStartFading()
{
    notOverridden();
    return false;
}
bool CSwcMainDrive::doReleaseStopPositionReached()
{
    notOverridden();
    return false;
}
void CSwcMainDrive::doRevokeAllRestrictions()
{
    notOverridden();
}
void CSwcMainDrive::doRevokeConditions()
{
    notOverridden();
}
void CSwcMainDrive::doRevokeConditionsForThreadlessSitchingMode()
{
    notOverridden();
}
void CSwcMainDrive::doRevokeSpeedRestriction()
{
    notOverridden();
}
void CSwcMainDrive::doSetConditionsForZLTMode()
{
    notOverridden();
}
void CSwcMainDrive::doSetConditionsForFreeHandSewingMode()
{
    notOverridden();
}
void CSwcMainDrive::doSetConditionsForServiceBalanceAdjustmentMode()
{
    notOverridden();
}
void CSwcMainDrive::doSetConditionsForSewingMode()
{
    notOverridden();
}
void CSwcMainDrive::doSetConditionsForThreadlessStitchingMode()
{
    notOverridden();
}
void CSwcMainDrive::doSetSpeedRestriction(int32_t)
{
    notOverridden();
}
void CSwcMainDrive::doUnregisterImmediatelyBeforeStart()
{
    notOverridden();
}
void CSwcMainDrive::doUnregisterMainDrive()
{
    notOverridden();
}
bool CSwcMainDrive::isMachineRunning()
{
    return m_isMachineRunning;
}

void CSwcMainDrive::onImmediatelyBeforeStart(bool value)
{
    m_controller->startSewing(value ? 1 : 0);
}

void CSwcMainDrive::onMachineStarted()
{
    m_isMachineRunning = true;
    m_controller->onMachineStarted();
}

void CSwcMainDrive::onMachineStopped()
{
    m_isMachineRunning = false;
    m_controller->onMachineStopped();
}

bool CSwcMainDrive::setSwcZLTStopController()
{
    notOverridden();
    return false;
}
bool CSwcMainDrive::unsetSwcZLTStopController()
{
    return false;
}

} // namespace SWC
