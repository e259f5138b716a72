#include "main_shaft/UMSI/CMsgUMSDriveState.h"

#include "main_shaft/UMSI/UMSILastMessages.h"
#include "runtime/MSGI/LastStates.h"

namespace UMSI
{

namespace
{
// Guarded by the class channel's mutex.
int32_t s_lastState = 0;
} // namespace

int32_t CMsgUMSDriveState::getLastState()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return s_lastState;
}

bool CMsgUMSDriveState::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                           MSGI::IMsgReceiver* target)
{
    s_lastState = m_state;
    return TMessage::deliverToReceivers(receivers, target);
}

void forgetLastDriveState()
{
    CMutexGuard guard(CMsgUMSDriveState::getStaticChannel().getMutex());
    s_lastState = 0;
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_lastDriveStateForgotten = MSGI::registerLastState(&forgetLastDriveState);

} // namespace UMSI
