/*
 * Carries a message through its life: numbering, stamping on entry to a channel, delivery to a
 * receiver, and destruction when the last reference goes. The stamp stores the channel and time
 * that the tracing and getAge read later.
 */
#include "runtime/MSGI/IMessage.h"

#include "runtime/MSGI/CMsgTracer.h"
#include "runtime/MSGI/IMsgChannel.h"
#include "runtime/MSGI/IMsgReceiver.h"
#include "runtime/MSGI/IMsgReceiverList.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <new>

namespace MSGI
{

namespace
{
// Serial numbers are process-wide; the first message gets 1.
int32_t s_lastSerialNumber = 0;
} // namespace

IMessage::IMessage()
{
    m_serialNumber = static_cast<uint32_t>(OSSI::interlockedIncrement32(s_lastSerialNumber));
}

IMessage::~IMessage()
{
    TCSI_ASSERT(getReferenceCount() == 0);
}

void IMessage::destroyMessage()
{
    if (m_pooled)
    {
        delete this;
        return;
    }
    // Made with the global new by a heap creator: the class's pool must not see it.
    void* block = dynamic_cast<void*>(this);
    // The block's address is taken first because dynamic_cast needs a live object. This virtual
    // call destroys the whole derived message but frees no memory.
    this->~IMessage();
    ::operator delete(block);
}

bool IMessage::deliverToReceivers(IMsgReceiverList& receivers, IMsgReceiver* target)
{
    return receivers.deliver(*this, target);
}

void IMessage::traceReceive(IMsgReceiver& receiver)
{
    IMsgChannel* channel = getSentChannel();
    CMsgTracer(channel != nullptr ? &channel->getZone() : nullptr).traceReceive(*this, receiver);
}

void IMessage::traceSend()
{
    IMsgChannel* channel = getSentChannel();
    CMsgTracer(channel != nullptr ? &channel->getZone() : nullptr).traceSend(*this);
}

void IMessage::addRef()
{
    OSSI::interlockedIncrement32(m_refCount);
}

void IMessage::release()
{
    // Only the release that brings the count from 1 to 0 destroys the message, so a caller must
    // not touch it afterwards without another reference.
    if (OSSI::interlockedDecrement32(m_refCount) == 0)
    {
        destroyMessage();
    }
}

int32_t IMessage::getReferenceCount() const
{
    return __atomic_load_n(&m_refCount, __ATOMIC_ACQUIRE);
}

void IMessage::stampChannel(IMsgChannel& channel)
{
    // Stored before traceSend, which finds its zone through this channel. A parked message is
    // stamped again on its re-send, so its age restarts there.
    m_channel.store(&channel, std::memory_order_relaxed);
    int64_t now = 0;
    OSSI::getTimeStamp(now);
    m_sendTime.store(now, std::memory_order_relaxed);
    if (channel.getZone().isEnabled(TCSI::eInfo))
    {
        traceSend();
    }
}

void IMessage::deliverTo(IMsgReceiver& receiver)
{
    // The message is still read after this returns, so the caller needs a reference that lasts
    // through the whole call.
    receiver.receive(*this);
    IMsgChannel* channel = getSentChannel();
    if (channel != nullptr && channel->getZone().isEnabled(TCSI::eInfo))
    {
        traceReceive(receiver);
    }
}

int32_t IMessage::getAge() const
{
    int64_t now = 0;
    OSSI::getTimeStamp(now);
    return OSSI::getTimeStampDifference(getSendTime(), now);
}

} // namespace MSGI
