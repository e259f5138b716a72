#include "runtime/MSGI/IMsgSender.h"

#include "platform/oxf/OMThread.h"

#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgChannel.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "runtime/MSGI/TypeName.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSGI
{

IMsgSender::IMsgSender(IMsgChannel* channel) : m_channel(channel)
{
    TCSI_ASSERT(channel != nullptr);
    OMThread* thread =
        IThreadDirectory::getInstance().findThread(IThreadDirectory::getCurrentThreadId());
    if (!IThreadDirectory::isFrameworkMainThread(thread))
    {
        m_thread.store(thread, std::memory_order_relaxed);
    }
    m_channel->registerSender(this);
}

IMsgSender::~IMsgSender()
{
    m_channel->unregisterSender(this);
}

uint32_t IMsgSender::send(IMessage* message, IMsgReceiver* target, bool* delivered)
{
    TCSI_ASSERT(message != nullptr);
    // A sender that outlives the thread it was first used on (a registry of the program, while
    // test machines come and go) takes the framework thread it is used on now; a thread outside
    // the framework keeps the earlier binding.
    OMThread* current = OMThread::getCurrentThread();
    if (current != nullptr && !IThreadDirectory::isFrameworkMainThread(current))
    {
        m_thread.store(current, std::memory_order_relaxed);
    }
    else if (getThread() == nullptr)
    {
        m_thread.store(
            IThreadDirectory::getInstance().findThread(IThreadDirectory::getCurrentThreadId()),
            std::memory_order_relaxed);
    }
    TCSI_ASSERT_TEXT(getThread() != nullptr &&
                         !IThreadDirectory::isFrameworkMainThread(getThread()),
                     "message sent from a thread without a framework thread");
    // A message of another class would reach receivers that cannot take it.
    TCSI_ASSERT(message->getChannel() == m_channel);
    const uint32_t serialNumber = message->getSerialNumber();
    message->setSender(this);
    const bool taken = m_channel->send(*message, target);
    if (delivered != nullptr)
    {
        *delivered = taken;
    }
    return serialNumber;
}

const std::string& IMsgSender::getName() const
{
    std::call_once(m_nameOnce, [this] { m_name = typeNameOf(*this); });
    return m_name;
}

} // namespace MSGI
