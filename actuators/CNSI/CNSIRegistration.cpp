/*
 * Enters the package's message and command classes in their factories, so that they can be made by
 * class name, and hooks the state report's reset into the machine's end. Neither function calls
 * the other: messages and commands are separate entries.
 */
#include "actuators/CNSI/CNSIRegistration.h"

#include "actuators/CNSI/CCmdCNSStepperMoveToPosition.h"
#include "actuators/CNSI/CCmdCNSStepperMoveToVariable.h"
#include "actuators/CNSI/CCmdCNSStepperPopPosition.h"
#include "actuators/CNSI/CCmdCNSStepperPushPosition.h"
#include "actuators/CNSI/CMsgCNSCalibrate.h"
#include "actuators/CNSI/CMsgCNSStateChanged.h"
#include "actuators/CNSI/CMsgCNSStepperMoveToPosition.h"
#include "runtime/MSGI/LastStates.h"

namespace CNSI
{

void registerMessageCreators()
{
    CMsgCNSCalibrate::registerCreator();
    CMsgCNSStepperMoveToPosition::registerCreator();
    CMsgCNSStateChanged::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgCNSStateChanged::resetLastMessage);
}

void registerCommandCreators()
{
    CCmdCNSStepperMoveToVariable::registerClass();
    // The pop command constructs its inner move directly, not through this registration.
    CCmdCNSStepperMoveToPosition::registerClass();
    CCmdCNSStepperPushPosition::registerClass();
    CCmdCNSStepperPopPosition::registerClass();
}

} // namespace CNSI
