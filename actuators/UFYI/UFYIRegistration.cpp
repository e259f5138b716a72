#include "actuators/UFYI/UFYIRegistration.h"

#include "actuators/UFYI/CMsgUFYCalibrate.h"
#include "actuators/UFYI/CMsgUFYMoveToPositionSteps.h"
#include "actuators/UFYI/CMsgUFYSetCurrent.h"
#include "actuators/UFYI/CMsgUFYSetMaxTraversingRangeMm.h"
#include "actuators/UFYI/CMsgUFYSetWorkFeedMm.h"
#include "actuators/UFYI/CMsgUFYWorkFeedStateChanged.h"

namespace UFYI
{

void registerMessageCreators()
{
    CMsgUFYSetCurrent::registerCreator();
    CMsgUFYMoveToPositionSteps::registerCreator();
    CMsgUFYWorkFeedStateChanged::registerCreator();
    CMsgUFYSetWorkFeedMm::registerCreator();
    CMsgUFYSetMaxTraversingRangeMm::registerCreator();
    CMsgUFYCalibrate::registerCreator();
}

} // namespace UFYI
