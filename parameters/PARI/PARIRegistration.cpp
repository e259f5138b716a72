#include "parameters/PARI/PARIRegistration.h"

#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARClearParameterLayer.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARResetParameterToFactory.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"

namespace PARI
{

void registerMessageCreators()
{
    CMsgPARParameterChanged::registerCreator();
    CMsgPARChangeParameter::registerCreator();
    CMsgPARResetParameterToFactory::registerCreator();
    CMsgPARClearParameterLayer::registerCreator();
    CMsgPARSaveParameterSettings::registerCreator();
}

} // namespace PARI
