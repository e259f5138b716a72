/*
 * Forwards each start-up call to the registration function of the package's one message or one
 * command class.
 */
#include "io/UTOI/UTOIRegistration.h"

#include "io/UTOI/CCmdUTOCheckSensorValueChanged.h"
#include "io/UTOI/CMsgUTOSensorValueChanged.h"

namespace UTOI
{

void registerMessageCreators()
{
    CMsgUTOSensorValueChanged::registerCreator();
}

void registerCommandCreators()
{
    CCmdUTOCheckSensorValueChanged::registerClass();
}

} // namespace UTOI
