#include "runtime/MSGI/CPendingMessages.h"

#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgChannel.h"

#include <algorithm>

namespace MSGI
{

std::atomic<bool> CPendingMessages::s_messagingStarted{false};

CPendingMessages& CPendingMessages::getInstance()
{
    // Never destroyed: at exit the message pools may already be gone, and a parked message
    // released then would go back to a dead pool.
    static CPendingMessages* instance = new CPendingMessages;
    return *instance;
}

void CPendingMessages::park(IMessage& message, IMsgReceiver* target)
{
    CMutexGuard guard(m_mutex);
    if (m_parking)
    {
        m_parked.push_back(CParked{CMsgPtr<IMessage>(&message), target});
        m_highWaterMark = std::max(m_highWaterMark, m_parked.size());
        return;
    }
    resend(message, target);
}

void CPendingMessages::resend(IMessage& message, IMsgReceiver* target)
{
    IMsgChannel* channel = message.getSentChannel();
    message.stampChannel(*channel);
    static_cast<void>(channel->deliverNow(message, target));
}

void CPendingMessages::startMessaging()
{
    {
        CMutexGuard guard(m_mutex);
        if (!m_parking)
        {
            return;
        }
        // A synchronous receiver may send (and so park) while a batch is walked: its message
        // joins the next batch instead of the list under the walk.
        while (!m_parked.empty())
        {
            std::vector<CParked> batch;
            batch.swap(m_parked);
            for (CParked& parked : batch)
            {
                resend(*parked.message.get(), parked.target);
            }
        }
        m_parking = false;
    }
    s_messagingStarted.store(true, std::memory_order_release);
}

std::size_t CPendingMessages::getParkedCount()
{
    CMutexGuard guard(m_mutex);
    return m_parked.size();
}

std::size_t CPendingMessages::getHighWaterMark()
{
    CMutexGuard guard(m_mutex);
    return m_highWaterMark;
}

void CPendingMessages::resetForTest()
{
    CMutexGuard guard(m_mutex);
    m_parked.clear();
    m_parking = true;
    m_highWaterMark = 0;
    s_messagingStarted.store(false, std::memory_order_release);
}

void startMessaging()
{
    CPendingMessages::getInstance().startMessaging();
}

} // namespace MSGI
