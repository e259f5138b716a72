/*
 * Makes the EMCI messages and the hoop move command known to the runtime by calling each class's
 * own static registration function. Messages and commands are registered by separate functions, so
 * a caller runs both to get everything.
 */
#include "embroidery/EMCI/EMCIRegistration.h"

#include "embroidery/EMCI/CCmdEMCMoveHoopToPosition.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStarted.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStatus.h"
#include "embroidery/EMCI/CMsgEMCEbyStitchingStopped.h"
#include "embroidery/EMCI/CMsgEMCParkEmbroideryModule.h"

namespace EMCI
{

void registerMessageCreators()
{
    CMsgEMCEbyStitchingStarted::registerCreator();
    CMsgEMCEbyStitchingStatus::registerCreator();
    CMsgEMCEbyStitchingStopped::registerCreator();
    CMsgEMCParkEmbroideryModule::registerCreator();
}

void registerCommandCreators()
{
    CCmdEMCMoveHoopToPosition::registerClass();
}

} // namespace EMCI
