/*
 * Two flat lists of static calls, one per factory. Each class brings its own registration function
 * and no call hands anything to the next, so a new message or command class needs its include
 * above and its own line in the matching list.
 */
#include "main_shaft/UMSI/UMSIRegistration.h"

#include "main_shaft/UMSI/CCmdUMSBeforeStart.h"
#include "main_shaft/UMSI/CCmdUMSCalibration55rpm.h"
#include "main_shaft/UMSI/CCmdUMSCalibrationCalculate.h"
#include "main_shaft/UMSI/CCmdUMSCalibrationGetSpeed.h"
#include "main_shaft/UMSI/CCmdUMSCheckDriveDisable.h"
#include "main_shaft/UMSI/CCmdUMSCheckDriveState.h"
#include "main_shaft/UMSI/CCmdUMSCheckResult.h"
#include "main_shaft/UMSI/CCmdUMSContextWindowReached.h"
#include "main_shaft/UMSI/CCmdUMSContextWindowRegister.h"
#include "main_shaft/UMSI/CCmdUMSDisableStart.h"
#include "main_shaft/UMSI/CCmdUMSLockDrive.h"
#include "main_shaft/UMSI/CCmdUMSMoveToWindow.h"
#include "main_shaft/UMSI/CCmdUMSPositionSetMaxSpeed.h"
#include "main_shaft/UMSI/CCmdUMSPositionWindowReached.h"
#include "main_shaft/UMSI/CCmdUMSStartMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDisableStartResult.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStart.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStartOk.h"
#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSOverCurrentControl.h"
#include "main_shaft/UMSI/CMsgUMSPositionAdjustWindowSize.h"
#include "main_shaft/UMSI/CMsgUMSPositionRegisterWindow.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMaxSpeed.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMinWindowTime.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"

namespace UMSI
{

void registerMessageCreators()
{
    CMsgUMSPositionSetMaxSpeed::registerCreator();
    CMsgUMSOverCurrentControl::registerCreator();
    CMsgUMSImmediatelyBeforeStart::registerCreator();
    CMsgUMSImmediatelyBeforeStartOk::registerCreator();
    CMsgUMSDriveState::registerCreator();
    CMsgUMSDisableStartResult::registerCreator();
    CMsgUMSDisableStart::registerCreator();
    // Answers CMsgUMSMoveToWindow, registered next: its Id carries the serial number of the move,
    // which CUMSCmdContext compares.
    CMsgUMSResult::registerCreator();
    CMsgUMSMoveToWindow::registerCreator();
    CMsgUMSPositionSetMinWindowTime::registerCreator();
    CMsgUMSPositionAdjustWindowSize::registerCreator();
    CMsgUMSPositionRegisterWindow::registerCreator();
    // The event CUMSCmdWindowContext receives for the windows it registered.
    CMsgUMSPositionWindowReached::registerCreator();
}

void registerCommandCreators()
{
    CCmdUMSCheckDriveDisable::registerClass();
    CCmdUMSLockDrive::registerClass();
    CCmdUMSPositionSetMaxSpeed::registerClass();
    CCmdUMSBeforeStart::registerClass();
    CCmdUMSCheckDriveState::registerClass();
    // Works as a pair with CCmdUMSContextWindowReached: this one subscribes, the other waits. They
    // share the session's window context, so a script needs both names.
    CCmdUMSContextWindowRegister::registerClass();
    CCmdUMSContextWindowReached::registerClass();
    CCmdUMSCalibration55rpm::registerClass();
    // Reads what CCmdUMSStartMoveToWindow left in the session's CUMSCmdContext, so the start of a
    // move and the check of its result are two separate script commands.
    CCmdUMSCheckResult::registerClass();
    CCmdUMSStartMoveToWindow::registerClass();
    CCmdUMSCalibrationCalculate::registerClass();
    CCmdUMSCalibrationGetSpeed::registerClass();
    CCmdUMSDisableStart::registerClass();
    CCmdUMSPositionWindowReached::registerClass();
    // A class of its own beside CCmdUMSStartMoveToWindow; neither entry stands in for the other.
    CCmdUMSMoveToWindow::registerClass();
}

} // namespace UMSI
