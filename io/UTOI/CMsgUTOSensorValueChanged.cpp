#include "io/UTOI/CMsgUTOSensorValueChanged.h"

#include "runtime/MSGI/LastStates.h"

namespace UTOI
{

namespace
{
// Guarded by the class channel's mutex.
uint32_t s_lastNewValue = 0;
} // namespace

uint32_t CMsgUTOSensorValueChanged::getLastNewValue()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return s_lastNewValue;
}

void CMsgUTOSensorValueChanged::resetLastNewValue()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    s_lastNewValue = 0;
}

bool CMsgUTOSensorValueChanged::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                                   MSGI::IMsgReceiver* target)
{
    s_lastNewValue = m_newValue;
    return TMessage::deliverToReceivers(receivers, target);
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_lastSensorValueForgotten =
    MSGI::registerLastState(&CMsgUTOSensorValueChanged::resetLastNewValue);

} // namespace UTOI
