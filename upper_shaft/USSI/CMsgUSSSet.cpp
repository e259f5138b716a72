/*
 * Keeps the last delivered activation request in one static value that delivery writes, the sender
 * compares against and the machine's end resets. The sender asks what was delivered, not what was
 * sent; a value equal to it stops in send, which then returns 0.
 */
#include "upper_shaft/USSI/CMsgUSSSet.h"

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
bool s_lastActivate = false;
std::unique_ptr<TCSI::CObservableBool> s_setObservable;
} // namespace

bool CMsgUSSSet::getLastActivate()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return s_lastActivate;
}

bool CMsgUSSSet::deliverToReceivers(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* target)
{
    s_lastActivate = m_activate;
    if (s_setObservable == nullptr)
    {
        s_setObservable = std::make_unique<TCSI::CObservableBool>("USS Set", traceZone, m_activate);
    }
    s_setObservable->setValue(m_activate);
    return TMessage::deliverToReceivers(receivers, target);
}

uint32_t CMsgUSSSet::CMsgUSSSetSender::send(bool activate)
{
    if (activate == getLastActivate())
    {
        return 0;
    }
    return TMsgSender::send(activate);
}

// Only the stored value is reset; the observable is left as it is. After this a request with true
// differs again and is sent.
void forgetLastSet()
{
    CMutexGuard guard(CMsgUSSSet::getStaticChannel().getMutex());
    s_lastActivate = false;
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_lastUssSetForgotten = MSGI::registerLastState(&forgetLastSet);

} // namespace USSI
