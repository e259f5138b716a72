#include "actuators/NBCI/NBCIRegistration.h"

#include "actuators/NBCI/CCmdNBCState.h"
#include "actuators/NBCI/CMsgNBCEnableDeclutch.h"
#include "actuators/NBCI/CMsgNBCSetNeedleBarClutch.h"
#include "actuators/NBCI/CMsgNBCStateChanged.h"

namespace NBCI
{

void registerMessageCreators()
{
    CMsgNBCEnableDeclutch::registerCreator();
    CMsgNBCSetNeedleBarClutch::registerCreator();
    CMsgNBCStateChanged::registerCreator();
}

void registerCommandCreators()
{
    CCmdNBCState::registerClass();
}

} // namespace NBCI
