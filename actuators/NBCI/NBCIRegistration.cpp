#include "actuators/NBCI/NBCIRegistration.h"

#include "actuators/NBCI/CCmdNBCState.h"
#include "actuators/NBCI/CMsgNBCEnableDeclutch.h"
#include "actuators/NBCI/CMsgNBCSetNeedleBarClutch.h"
#include "actuators/NBCI/CMsgNBCStateChanged.h"
#include "runtime/MSGI/LastStates.h"

namespace NBCI
{

void registerMessageCreators()
{
    CMsgNBCEnableDeclutch::registerCreator();
    CMsgNBCSetNeedleBarClutch::registerCreator();
    CMsgNBCStateChanged::registerCreator();
    // Its last message is a state: the machine's end forgets it.
    MSGI::registerLastState(&CMsgNBCStateChanged::resetLastMessage);
}

void registerCommandCreators()
{
    CCmdNBCState::registerClass();
}

} // namespace NBCI
