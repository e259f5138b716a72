#include "sensors_inputs/KICI/CMsgKICActivateLED.h"

#include "runtime/MSGI/LastStates.h"
#include <map>

namespace KICI
{

namespace
{

// Guarded by the class channel's mutex; kept to the end of the process, as the channel is.
std::map<int32_t, bool>& ledStates()
{
    static auto* states = new std::map<int32_t, bool>();
    return *states;
}

} // namespace

bool CMsgKICActivateLED::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                            MSGI::IMsgReceiver* target)
{
    ledStates()[m_ledId] = m_activate;
    return TMessage::deliverToReceivers(receivers, target);
}

bool CMsgKICActivateLED::getLEDState(int32_t ledId, bool& activated)
{
    CMutexGuard guard(getStaticChannel().getMutex());
    const auto found = ledStates().find(ledId);
    if (found == ledStates().end())
        return false;
    activated = found->second;
    return true;
}

void CMsgKICActivateLED::forgetLEDStates()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    ledStates().clear();
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_ledStatesForgotten = MSGI::registerLastState(&CMsgKICActivateLED::forgetLEDStates);

} // namespace KICI
