/*
 * One function registers the creators of the request and the report message, the other the three
 * commands: the switch, the single read and the polling read. They share no state and neither
 * calls the other.
 */
#include "actuators/HSCI/HSCIRegistration.h"

#include "actuators/HSCI/CCmdHSCHookPositionToVariable.h"
#include "actuators/HSCI/CCmdHSCHookPositionToVariablePermanently.h"
#include "actuators/HSCI/CCmdHSCStart.h"
#include "actuators/HSCI/CMsgHSCGetHookPosition.h"
#include "actuators/HSCI/CMsgHSCHookPosition.h"

namespace HSCI
{

void registerMessageCreators()
{
    CMsgHSCGetHookPosition::registerCreator();
    CMsgHSCHookPosition::registerCreator();
}

void registerCommandCreators()
{
    CCmdHSCStart::registerClass();
    CCmdHSCHookPositionToVariable::registerClass();
    CCmdHSCHookPositionToVariablePermanently::registerClass();
}

} // namespace HSCI
