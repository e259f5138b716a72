#include "runtime/MSGI/IMsgReceiverThread.h"

#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgReceiver.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "runtime/MSGI/TypeName.h"
#include "runtime/MSGI/evMSGIReceive.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSGI
{

IMsgReceiverThread::CAutomaton::CAutomaton(OMThread* thread) : OMReactive(thread) {}

IMsgReceiverThread::CAutomaton::~CAutomaton() = default;

void IMsgReceiverThread::CAutomaton::postMessage(IMessage& message, IMsgReceiver& receiver)
{
    // Most messages of a burst join the batch already waiting, without an event of their own.
    evMSGIReceive::CDelivery delivery{&message, &receiver};
    if (joinLast(&evMSGIReceive::joinDelivery, &delivery))
    {
        return;
    }
    if (!sendOrMerge(new evMSGIReceive(message, receiver), &evMSGIReceive::join))
    {
        TCSI_FAIL("event queue of a message receiver's thread is full");
    }
}

bool IMsgReceiverThread::CAutomaton::takeEvent(OMEvent& event)
{
    if (event.getId() != evMSGIReceive::Id)
    {
        return false;
    }
    static_cast<evMSGIReceive&>(event).deliverBatch();
    return true;
}

IMsgReceiverThread::IMsgReceiverThread()
{
    IThreadDirectory& directory = IThreadDirectory::getInstance();
    const uint32_t id = IThreadDirectory::getCurrentThreadId();
    OMThread* thread = directory.findThread(id);
    TCSI_ASSERT_TEXT(thread != nullptr && !IThreadDirectory::isFrameworkMainThread(thread),
                     "message receiver made on a thread without a framework thread");
    m_thread.store(thread, std::memory_order_relaxed);
    m_priority = directory.getThreadPriority(id);
    m_automaton = std::make_unique<CAutomaton>(thread);
}

IMsgReceiverThread::~IMsgReceiverThread() = default;

void IMsgReceiverThread::post(IMessage& message, IMsgReceiver& receiver)
{
    m_automaton->postMessage(message, receiver);
}

void IMsgReceiverThread::setThread(OMThread* thread)
{
    TCSI_ASSERT(thread != nullptr && !IThreadDirectory::isFrameworkMainThread(thread));
    if (thread != getThread())
    {
        m_automaton->setThread(thread);
        m_thread.store(thread, std::memory_order_relaxed);
    }
}

const std::string& IMsgReceiverThread::getName() const
{
    std::call_once(m_nameOnce, [this] { m_name = typeNameOf(*this); });
    return m_name;
}

} // namespace MSGI
