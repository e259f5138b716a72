#include "sensors_inputs/MSSI/CMsgMSSSet.h"

#include "runtime/MSGI/LastStates.h"
#include "sensors_inputs/MSSI/MSSILastMessages.h"

namespace MSSI
{

namespace
{
// Guarded by the class channel's mutex.
int32_t s_lastState = 0;
uint32_t s_lastValue = 0;
} // namespace

int32_t CMsgMSSSet::getLastState()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return s_lastState;
}

uint32_t CMsgMSSSet::getLastValue()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return s_lastValue;
}

bool CMsgMSSSet::deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    // The channel holds its mutex while it delivers.
    s_lastState = m_state;
    s_lastValue = m_value;
    return TMessage::deliverToReceivers(receivers, target);
}

void forgetLastSet()
{
    CMutexGuard guard(CMsgMSSSet::getStaticChannel().getMutex());
    s_lastState = 0;
    s_lastValue = 0;
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_lastMssSetForgotten = MSGI::registerLastState(&forgetLastSet);

} // namespace MSSI
