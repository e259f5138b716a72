#include "machine_control/MACI/CMsgMACSystemModeChanged.h"

#include "runtime/MSGI/LastStates.h"

namespace MACI
{

namespace
{

// Guarded by the class channel's mutex.
struct CLastMode
{
    int32_t runMode = SYMI::LAST_RUNMODE;
    int32_t subMode = SYMI::LAST_SUBMODE;
};

CLastMode& lastMode()
{
    static CLastMode mode;
    return mode;
}

} // namespace

void CMsgMACSystemModeChanged::getLastSystemMode(int32_t& runMode, int32_t& subMode)
{
    CMutexGuard guard(getStaticChannel().getMutex());
    runMode = lastMode().runMode;
    subMode = lastMode().subMode;
}

void CMsgMACSystemModeChanged::resetLastSystemMode()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    lastMode() = CLastMode();
}

bool CMsgMACSystemModeChanged::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                                  MSGI::IMsgReceiver* target)
{
    lastMode().runMode = getRunMode();
    lastMode().subMode = getSubMode();
    return TModeMessage::deliverToReceivers(receivers, target);
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_lastSystemModeForgotten =
    MSGI::registerLastState(&CMsgMACSystemModeChanged::resetLastSystemMode);

} // namespace MACI
