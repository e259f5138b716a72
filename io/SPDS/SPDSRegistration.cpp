#include "io/SPDS/SPDSRegistration.h"

#include "io/SPDS/CMsgSPDReceive.h"
#include "io/SPDS/CMsgSPDSend.h"

namespace SPDS
{

void registerMessageCreators()
{
    CMsgSPDReceive::registerCreator();
    CMsgSPDSend::registerCreator();
}

} // namespace SPDS
