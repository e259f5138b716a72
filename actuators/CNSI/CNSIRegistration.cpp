#include "actuators/CNSI/CNSIRegistration.h"

#include "actuators/CNSI/CCmdCNSStepperMoveToPosition.h"
#include "actuators/CNSI/CCmdCNSStepperMoveToVariable.h"
#include "actuators/CNSI/CCmdCNSStepperPopPosition.h"
#include "actuators/CNSI/CCmdCNSStepperPushPosition.h"
#include "actuators/CNSI/CMsgCNSCalibrate.h"
#include "actuators/CNSI/CMsgCNSStateChanged.h"
#include "actuators/CNSI/CMsgCNSStepperMoveToPosition.h"

namespace CNSI
{

void registerMessageCreators()
{
    CMsgCNSCalibrate::registerCreator();
    CMsgCNSStepperMoveToPosition::registerCreator();
    CMsgCNSStateChanged::registerCreator();
}

void registerCommandCreators()
{
    CCmdCNSStepperMoveToVariable::registerClass();
    CCmdCNSStepperMoveToPosition::registerClass();
    CCmdCNSStepperPushPosition::registerClass();
    CCmdCNSStepperPopPosition::registerClass();
}

} // namespace CNSI
