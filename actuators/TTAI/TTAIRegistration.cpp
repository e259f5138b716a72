/*
 * Enters the package's messages and script commands in their factories, so that they can be made
 * by class name. The two functions are independent of each other; a new class needs its line in
 * the matching one. One message also has its kept state registered for resetting.
 */
#include "actuators/TTAI/TTAIRegistration.h"

#include "actuators/TTAI/CCmdTTASetThreadTension.h"
#include "actuators/TTAI/CCmdTTAStepperMoveToPosition.h"
#include "actuators/TTAI/CCmdTTAStepperMoveToVariable.h"
#include "actuators/TTAI/CCmdTTAStepperPopPosition.h"
#include "actuators/TTAI/CCmdTTAStepperPushPosition.h"
#include "actuators/TTAI/CMsgTTAResetNoTension.h"
#include "actuators/TTAI/CMsgTTASetNoTension.h"
#include "actuators/TTAI/CMsgTTASetTension.h"
#include "actuators/TTAI/CMsgTTAStepperCalibrate.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToPosition.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToRegulatorPosition.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToTension.h"
#include "actuators/TTAI/CMsgTTAStepperStateChanged.h"
#include "runtime/MSGI/LastStates.h"

namespace TTAI
{

void registerMessageCreators()
{
    // The one message here that keeps its last delivery. Script commands read it to learn whether
    // the handler has reported, so one left over would answer for a stepper that is gone.
    CMsgTTAStepperStateChanged::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgTTAStepperStateChanged::resetLastMessage);
    CMsgTTAStepperMoveToTension::registerCreator();
    CMsgTTAStepperMoveToRegulatorPosition::registerCreator();
    CMsgTTAStepperMoveToPosition::registerCreator();
    CMsgTTAStepperCalibrate::registerCreator();
    CMsgTTASetTension::registerCreator();
    CMsgTTAResetNoTension::registerCreator();
    CMsgTTASetNoTension::registerCreator();
}

void registerCommandCreators()
{
    CCmdTTAStepperPushPosition::registerClass();
    CCmdTTAStepperPopPosition::registerClass();
    CCmdTTAStepperMoveToVariable::registerClass();
    CCmdTTAStepperMoveToPosition::registerClass();
    CCmdTTASetThreadTension::registerClass();
}

} // namespace TTAI
