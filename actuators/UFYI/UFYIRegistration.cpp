/*
 * Makes the package's message classes creatable by the factory in one call, and hands over the
 * reset of the one class whose last message has to be forgotten with the machine.
 */
#include "actuators/UFYI/UFYIRegistration.h"

#include "actuators/UFYI/CMsgUFYCalibrate.h"
#include "actuators/UFYI/CMsgUFYMoveToPositionSteps.h"
#include "actuators/UFYI/CMsgUFYSetCurrent.h"
#include "actuators/UFYI/CMsgUFYSetMaxTraversingRangeMm.h"
#include "actuators/UFYI/CMsgUFYSetWorkFeedMm.h"
#include "actuators/UFYI/CMsgUFYWorkFeedStateChanged.h"
#include "runtime/MSGI/LastStates.h"

namespace UFYI
{

void registerMessageCreators()
{
    CMsgUFYSetCurrent::registerCreator();
    CMsgUFYMoveToPositionSteps::registerCreator();
    CMsgUFYWorkFeedStateChanged::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgUFYWorkFeedStateChanged::resetLastMessage);
    // No reset is registered here for its last feed: the class's own source file does that during
    // static initialisation.
    CMsgUFYSetWorkFeedMm::registerCreator();
    CMsgUFYSetMaxTraversingRangeMm::registerCreator();
    CMsgUFYCalibrate::registerCreator();
}

} // namespace UFYI
