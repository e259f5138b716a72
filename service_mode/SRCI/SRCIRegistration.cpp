/*
 * Lists the package's classes that the factories must know.
 */
#include "service_mode/SRCI/SRCIRegistration.h"

#include "service_mode/SRCI/CCmdSRCCheckTestResponse.h"
#include "service_mode/SRCI/CMsgSRCTestCommand.h"
#include "service_mode/SRCI/CMsgSRCTestResponse.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"

namespace SRCI
{

void registerMessageCreators()
{
    // A new message class of this package needs its own line here to be registered with the
    // others.
    CMsgSRCTestCommand::registerCreator();
    CMsgSRCTestResponse::registerCreator();
    CMsgSRCTestUserConfirmed::registerCreator();
}

void registerCommandCreators()
{
    CCmdSRCCheckTestResponse::registerClass();
}

} // namespace SRCI
