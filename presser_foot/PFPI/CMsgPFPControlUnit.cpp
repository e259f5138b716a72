#include "presser_foot/PFPI/CMsgPFPControlUnit.h"

#include "runtime/MSGI/LastStates.h"

namespace PFPI
{

bool CMsgPFPControlUnit::s_lastActive = false;

bool CMsgPFPControlUnit::isActive()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return s_lastActive;
}

void CMsgPFPControlUnit::resetActive()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    s_lastActive = false;
}

bool CMsgPFPControlUnit::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                            MSGI::IMsgReceiver* target)
{
    // The channel delivers under its mutex.
    s_lastActive = m_active;
    return TMessage::deliverToReceivers(receivers, target);
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_controlUnitActiveForgotten = MSGI::registerLastState(&CMsgPFPControlUnit::resetActive);

} // namespace PFPI
