/*
 * Enters the package's message and script command classes in their factories, one call for each
 * class. Nothing is sent or run here.
 */
#include "actuators/FFXI/FFXIRegistration.h"

#include "actuators/FFXI/CCmdFFXPopPositionMm.h"
#include "actuators/FFXI/CCmdFFXPushPositionMm.h"
#include "actuators/FFXI/CCmdFFXSetWorkFeedMm.h"
#include "actuators/FFXI/CMsgFFXCalibrate.h"
#include "actuators/FFXI/CMsgFFXMoveToPositionSteps.h"
#include "actuators/FFXI/CMsgFFXSetCurrent.h"
#include "actuators/FFXI/CMsgFFXSetMaxTraversingRangeMm.h"
#include "actuators/FFXI/CMsgFFXSetWorkFeedMm.h"
#include "actuators/FFXI/CMsgFFXWorkFeedStateChanged.h"
#include "runtime/MSGI/LastStates.h"

namespace FFXI
{

// A new message class of this package needs its own line here. One that keeps its last message, as
// the work-feed state does, also needs its reset handed to registerLastState, or its state would
// outlive the machine's end.
void registerMessageCreators()
{
    CMsgFFXSetCurrent::registerCreator();
    CMsgFFXMoveToPositionSteps::registerCreator();
    CMsgFFXWorkFeedStateChanged::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgFFXWorkFeedStateChanged::resetLastMessage);
    CMsgFFXSetWorkFeedMm::registerCreator();
    CMsgFFXSetMaxTraversingRangeMm::registerCreator();
    CMsgFFXCalibrate::registerCreator();
}

void registerCommandCreators()
{
    CCmdFFXSetWorkFeedMm::registerClass();
    CCmdFFXPushPositionMm::registerClass();
    CCmdFFXPopPositionMm::registerClass();
}

} // namespace FFXI
