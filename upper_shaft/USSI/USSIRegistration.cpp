#include "upper_shaft/USSI/USSIRegistration.h"

#include "upper_shaft/USSI/CMsgUSSSet.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

namespace USSI
{

void registerMessageCreators()
{
    CMsgUSSState::registerCreator();
    CMsgUSSSet::registerCreator();
}

} // namespace USSI
