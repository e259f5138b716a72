/*
 * Lists what this package registers at start-up; a new message class or script command needs its
 * own line here before its factory can create it.
 */
#include "upper_shaft/USSI/USSIRegistration.h"

#include "upper_shaft/USSI/CCmdUSSCheckSet.h"
#include "upper_shaft/USSI/CCmdUSSCheckState.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"
#include "upper_shaft/USSI/CMsgUSSState.h"

namespace USSI
{

void registerMessageCreators()
{
    CMsgUSSState::registerCreator();
    CMsgUSSSet::registerCreator();
}

void registerCommandCreators()
{
    CCmdUSSCheckState::registerClass();
    CCmdUSSCheckSet::registerClass();
}

} // namespace USSI
