/*
 * Takes a message from send to its receivers. The message is stamped, then either parked or handed
 * to its own deliverToReceivers under the channel mutex. The same mutex guards both registration
 * lists, so they cannot change under another thread's delivery.
 */
#include "runtime/MSGI/IMsgChannel.h"

#include "runtime/MSGI/CMsgPtr.h"
#include "runtime/MSGI/CMsgTracer.h"
#include "runtime/MSGI/CPendingMessages.h"
#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgReceiver.h"
#include "runtime/MSGI/IMsgSender.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSGI
{

IMsgChannel::IMsgChannel(const char* name) : m_name(name)
{
    TCSI_ASSERT(name != nullptr);
    m_zone = std::make_unique<TCSI::CTraceZone>(name, 3);
}

// Defined here because the unique_ptr needs the complete CTraceZone to delete it, and the header
// only declares that class.
IMsgChannel::~IMsgChannel() = default;

bool IMsgChannel::send(IMessage& message, IMsgReceiver* target)
{
    // The channel's own reference: a message nobody keeps dies when the send returns.
    CMsgPtr<IMessage> hold(&message);
    // Must precede parking: the re-send reads the channel back from the message and uses it
    // without a null test.
    message.stampChannel(*this);
    if (!CPendingMessages::isMessagingStarted())
    {
        // Parking may end between the test and this call; park then delivers at once, and the
        // result is still false.
        CPendingMessages::getInstance().park(message, target);
        return false;
    }
    return deliverNow(message, target);
}

bool IMsgChannel::deliverNow(IMessage& message, IMsgReceiver* target)
{
    CMutexGuard guard(m_mutex);
    const bool delivered = message.deliverToReceivers(m_receivers, target);
    if (!delivered)
    {
        CMsgTracer(m_zone.get()).traceNoReceiver(message);
    }
    return delivered;
}

void IMsgChannel::registerReceiver(IMsgReceiver* receiver)
{
    CMutexGuard guard(m_mutex);
    m_receivers.insert(receiver);
}

void IMsgChannel::unregisterReceiver(IMsgReceiver* receiver)
{
    CMutexGuard guard(m_mutex);
    // Waits while another thread is delivering, because deliverNow holds the mutex for the whole
    // walk.
    m_receivers.remove(receiver);
}

void IMsgChannel::registerSender(IMsgSender* sender)
{
    CMutexGuard guard(m_mutex);
    m_senders.insert(sender);
}

void IMsgChannel::unregisterSender(IMsgSender* sender)
{
    CMutexGuard guard(m_mutex);
    m_senders.remove(sender);
}

std::string IMsgChannel::getSenderName(const IMsgSender* sender)
{
    // A sender unregisters under this mutex before it goes, so a registered one stays alive here.
    CMutexGuard guard(m_mutex);
    // The pointer is followed only after it is found in the list, and the string is built before
    // the guard lets go.
    return (sender != nullptr && m_senders.contains(sender)) ? sender->getName() : std::string("?");
}

int IMsgChannel::getReceiverCount()
{
    CMutexGuard guard(m_mutex);
    return static_cast<int>(m_receivers.size());
}

int IMsgChannel::getSenderCount()
{
    CMutexGuard guard(m_mutex);
    return static_cast<int>(m_senders.size());
}

} // namespace MSGI
