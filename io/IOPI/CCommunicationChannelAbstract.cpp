#include "io/IOPI/CCommunicationChannelAbstract.h"

#include "io/IOPI/ICommunicationChannelCB.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <utility>

namespace IOPI
{

bool CCommunicationChannelAbstract::deactivate()
{
    CMutexGuard guard(m_lock);
    if (!m_active)
        return false;
    // Cleared first: the disconnect report may activate the channel again from its callback.
    m_active = false;
    doDeactivate();
    return true;
}

bool CCommunicationChannelAbstract::activate()
{
    CMutexGuard guard(m_lock);
    if (m_callback == nullptr || m_active)
        return false;
    if (!doActivate())
        return false;
    m_active = true;
    return true;
}

bool CCommunicationChannelAbstract::receive(char* buffer, uint32_t length)
{
    TCSI_ASSERT_TEXT(length == 0 || buffer != nullptr, "receive without a buffer");
    CMutexGuard guard(m_lock);
    if (!m_active || !m_connected || m_receivePending)
        return false;
    m_receivePending = true;
    if (length == 0)
        notifyDataReceived(0);
    else
        doReceive(buffer, length);
    return true;
}

bool CCommunicationChannelAbstract::send(const char* data, uint32_t length)
{
    TCSI_ASSERT_TEXT(length == 0 || data != nullptr, "send without data");
    CMutexGuard guard(m_lock);
    if (!m_active || !m_connected || m_sendPending)
        return false;
    m_sendPending = true;
    if (length == 0)
        notifyDataSent(0);
    else
        doSend(data, length);
    return true;
}

bool CCommunicationChannelAbstract::setCallback(ICommunicationChannelCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    CMutexGuard guard(m_lock);
    if (m_callback != nullptr)
        return false;
    m_callback = callback;
    return true;
}

bool CCommunicationChannelAbstract::removeCallback(ICommunicationChannelCB* callback)
{
    TCSI_ASSERT(callback != nullptr);
    CMutexGuard guard(m_lock);
    if (m_callback != callback)
        return false;
    m_callback = nullptr;
    return true;
}

bool CCommunicationChannelAbstract::configure(int32_t key, int32_t value)
{
    CMutexGuard guard(m_lock);
    return m_active ? false : doConfigure(key, value);
}

bool CCommunicationChannelAbstract::isActive()
{
    CMutexGuard guard(m_lock);
    return m_active;
}

bool CCommunicationChannelAbstract::isConnected()
{
    CMutexGuard guard(m_lock);
    return m_connected;
}

// A completion finds no callback when its user let the callback go while the request was
// out (the user ends): the completion is nobody's and is dropped, its flags cleared all the same.
void CCommunicationChannelAbstract::notifyConnected()
{
    TCSI_ASSERT(!m_connected);
    m_connected = true;
    if (m_callback != nullptr)
        m_callback->onConnected();
}

void CCommunicationChannelAbstract::notifyDisconnected()
{
    m_connected = false;
    m_active = false;
    m_receivePending = false;
    m_sendPending = false;
    if (m_callback != nullptr)
        m_callback->onDisconnected();
}

void CCommunicationChannelAbstract::notifyDataReceived(uint32_t count)
{
    // No receive out: one the user's deactivation overtook.
    if (!std::exchange(m_receivePending, false) || m_callback == nullptr)
        return;
    m_callback->onDataReceived(count);
}

void CCommunicationChannelAbstract::notifyDataSent(uint32_t count)
{
    if (!std::exchange(m_sendPending, false) || m_callback == nullptr)
        return;
    m_callback->onDataSent(count);
}

} // namespace IOPI
