#include "upper_shaft/USSI/CMsgUSSState.h"

#include "runtime/MSGI/LastStates.h"
#include "upper_shaft/USSI/USSILastMessages.h"

#include "serialisation/TCSI/CObservableBool.h"
#include "upper_shaft/USSI/USSITraceZone.h"

#include <memory>

namespace USSI
{

namespace
{
// Guarded by the class channel's mutex.
bool s_lastActive = false;
std::unique_ptr<TCSI::CObservableBool> s_stateObservable;
} // namespace

bool CMsgUSSState::getLastActive()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return s_lastActive;
}

bool CMsgUSSState::deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    s_lastActive = m_active;
    if (s_stateObservable == nullptr)
    {
        s_stateObservable =
            std::make_unique<TCSI::CObservableBool>("USS State", traceZone, m_active);
    }
    s_stateObservable->setValue(m_active);
    return TMessage::deliverToReceivers(receivers, target);
}

void forgetLastState()
{
    CMutexGuard guard(CMsgUSSState::getStaticChannel().getMutex());
    s_lastActive = false;
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_lastUssStateForgotten = MSGI::registerLastState(&forgetLastState);

} // namespace USSI
