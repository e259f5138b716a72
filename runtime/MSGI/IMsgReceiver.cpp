/*
 * Ties a receiver to its channel and routes what the channel offers: accept has the message
 * delivered on the calling thread or posts it through m_home.
 */
#include "runtime/MSGI/IMsgReceiver.h"

#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgChannel.h"

namespace MSGI
{

IMsgReceiver::IMsgReceiver(IMsgChannel* channel, const IMsgChannel* typedFor)
    : m_home(this), m_channel(channel), m_typedFor(typedFor)
{
    registerAtChannel();
}

IMsgReceiver::~IMsgReceiver()
{
    // Runs before the virtual base is destroyed, so the channel is told while m_home still points
    // to a live object.
    unregisterFromChannel();
}

void IMsgReceiver::receive(IMessage& message)
{
    message.dispatchTo(*this);
}

bool IMsgReceiver::accept(IMessage& message)
{
    IMsgSender* own = m_ownSender.load(std::memory_order_relaxed);
    if (own != nullptr && message.getSender() == own)
    {
        return false;
    }
    if (isSynchronous())
    {
        message.deliverTo(*this);
    }
    else
    {
        m_home->post(message, *this);
    }
    // post reports no outcome, so true means handed over, even if the message was then dropped.
    return true;
}

void IMsgReceiver::registerAtChannel()
{
    if (m_channel != nullptr)
    {
        m_channel->registerReceiver(this);
    }
}

void IMsgReceiver::unregisterFromChannel()
{
    if (m_channel != nullptr)
    {
        m_channel->unregisterReceiver(this);
    }
}

} // namespace MSGI
