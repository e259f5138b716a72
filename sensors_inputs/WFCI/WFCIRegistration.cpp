/*
 * Connects the package's message classes with the message factory; a message class added to the
 * package needs its own line here before it can be made by name.
 */
#include "sensors_inputs/WFCI/WFCIRegistration.h"

#include "sensors_inputs/WFCI/CMsgWFCAcceptNewFootControl.h"
#include "sensors_inputs/WFCI/CMsgWFCNewFootControlDetected.h"
#include "sensors_inputs/WFCI/CMsgWFCNewFootControlPedalPressed.h"
#include "sensors_inputs/WFCI/CMsgWFCRejectAllFeetControls.h"

namespace WFCI
{

void registerMessageCreators()
{
    CMsgWFCRejectAllFeetControls::registerCreator();
    CMsgWFCAcceptNewFootControl::registerCreator();
    CMsgWFCNewFootControlPedalPressed::registerCreator();
    CMsgWFCNewFootControlDetected::registerCreator();
}

} // namespace WFCI
