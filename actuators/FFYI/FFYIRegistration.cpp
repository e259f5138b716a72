/*
 * Enters the fabric feed's message and script command classes in their factories, one call for
 * each class, and hands over the reset of the state report, the one class here that keeps its last
 * message.
 */
#include "actuators/FFYI/FFYIRegistration.h"

#include "actuators/FFYI/CCmdFFYIsReverseFeed.h"
#include "actuators/FFYI/CCmdFFYMoveToVariableMm.h"
#include "actuators/FFYI/CCmdFFYPopPosition.h"
#include "actuators/FFYI/CCmdFFYPushPosition.h"
#include "actuators/FFYI/CMsgFFYCalibrate.h"
#include "actuators/FFYI/CMsgFFYMoveToPositionSteps.h"
#include "actuators/FFYI/CMsgFFYSetCurrent.h"
#include "actuators/FFYI/CMsgFFYSetMaxTraversingRangeMm.h"
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "actuators/FFYI/CMsgFFYStepperStrategy.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "runtime/MSGI/LastStates.h"

namespace FFYI
{

// A new message class of the package needs its line here. When it keeps its last message, its
// reset must go to registerLastState as well.
void registerMessageCreators()
{
    CMsgFFYStepperStrategy::registerCreator();
    CMsgFFYSetCurrent::registerCreator();
    CMsgFFYMoveToPositionSteps::registerCreator();
    CMsgFFYWorkFeedStateChanged::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgFFYWorkFeedStateChanged::resetLastMessage);
    CMsgFFYSetWorkFeedMm::registerCreator();
    CMsgFFYSetMaxTraversingRangeMm::registerCreator();
    CMsgFFYCalibrate::registerCreator();
}

// The commands share the state report and the session's position context, but their order of
// registration does not matter to them.
void registerCommandCreators()
{
    CCmdFFYMoveToVariableMm::registerClass();
    CCmdFFYIsReverseFeed::registerClass();
    CCmdFFYPushPosition::registerClass();
    CCmdFFYPopPosition::registerClass();
}

} // namespace FFYI
