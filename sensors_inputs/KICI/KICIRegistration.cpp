/*
 * Forwards the start-up calls to the static registration of each message and command class, so a
 * class added to this package needs its own line here.
 */
#include "sensors_inputs/KICI/KICIRegistration.h"

#include "sensors_inputs/KICI/CCmdKICCheckKeyState.h"
#include "sensors_inputs/KICI/CCmdKICCheckLEDState.h"
#include "sensors_inputs/KICI/CMsgKICActivateLED.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"

namespace KICI
{

void registerMessageCreators()
{
    CMsgKICKeyStateChanged::registerCreator();
    CMsgKICActivateLED::registerCreator();
}

void registerCommandCreators()
{
    CCmdKICCheckKeyState::registerClass();
    CCmdKICCheckLEDState::registerClass();
}

} // namespace KICI
