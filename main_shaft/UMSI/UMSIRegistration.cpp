#include "main_shaft/UMSI/UMSIRegistration.h"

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
    CMsgUMSResult::registerCreator();
    CMsgUMSMoveToWindow::registerCreator();
    CMsgUMSPositionSetMinWindowTime::registerCreator();
    CMsgUMSPositionAdjustWindowSize::registerCreator();
    CMsgUMSPositionRegisterWindow::registerCreator();
    CMsgUMSPositionWindowReached::registerCreator();
}

} // namespace UMSI
