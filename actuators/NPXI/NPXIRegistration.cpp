/*
 * Enters the package's classes into two factories in two independent passes, messages in one
 * function and script commands in the other. Neither function holds state of its own; each call
 * goes straight through to the static register functions of the classes.
 */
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
#include "runtime/MSGI/LastStates.h"

namespace NPXI
{

// A message class added to the package needs its own line here. One that keeps its last message
// between sends also needs its reset function registered, as the state report has.
void registerMessageCreators()
{
    CMsgNPXSetCurrent::registerCreator();
    CMsgNPXMoveToPositionSteps::registerCreator();
    CMsgNPXSetMaxTraversingRangeMm::registerCreator();
    CMsgNPXCalibrate::registerCreator();
    CMsgNPXStateChanged::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgNPXStateChanged::resetLastMessage);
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
