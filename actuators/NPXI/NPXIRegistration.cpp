#include "actuators/NPXI/NPXIRegistration.h"

#include "actuators/NPXI/CCmdNPXMoveToPositionMm.h"
#include "actuators/NPXI/CCmdNPXMoveToVariableMm.h"
#include "actuators/NPXI/CCmdNPXMoveToVariableSteps.h"
#include "actuators/NPXI/CCmdNPXPopPositionMm.h"
#include "actuators/NPXI/CCmdNPXPositionMmToVariable.h"
#include "actuators/NPXI/CCmdNPXPushPositionMm.h"
#include "actuators/NPXI/CMsgNPXCalibrate.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionSteps.h"
#include "actuators/NPXI/CMsgNPXSetCurrent.h"
#include "actuators/NPXI/CMsgNPXSetMaxTraversingRangeMm.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"

namespace NPXI
{

void registerMessageCreators()
{
    CMsgNPXSetCurrent::registerCreator();
    CMsgNPXMoveToPositionSteps::registerCreator();
    CMsgNPXSetMaxTraversingRangeMm::registerCreator();
    CMsgNPXCalibrate::registerCreator();
    CMsgNPXStateChanged::registerCreator();
    CMsgNPXMoveToPositionMm::registerCreator();
}

void registerCommandCreators()
{
    CCmdNPXMoveToVariableMm::registerClass();
    CCmdNPXMoveToVariableSteps::registerClass();
    CCmdNPXPositionMmToVariable::registerClass();
    CCmdNPXPushPositionMm::registerClass();
    CCmdNPXPopPositionMm::registerClass();
    CCmdNPXMoveToPositionMm::registerClass();
}

} // namespace NPXI
