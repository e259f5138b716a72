#include "runtime/MSGI/IMsgReceiverThread.h"

#include "platform/oxf/OMThread.h"
#include "runtime/MSGI/IMessage.h"
#include "runtime/MSGI/IMsgReceiver.h"
#include "runtime/MSGI/IThreadDirectory.h"
#include "runtime/MSGI/TypeName.h"
#include "runtime/MSGI/evMSGIReceive.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

namespace MSGI
{

namespace
{
TCSI::CTraceZone& overflowZone()
{
    static TCSI::CTraceZone zone("MSGIQueue", TCSI::eWarning);
    return zone;
}
} // namespace

IMsgReceiverThread::CAutomaton::CAutomaton(OMThread* thread, const IMsgReceiverThread& owner)
    : OMReactive(thread), m_owner(owner), m_dropped(overflowZone(), "messages")
{
}

IMsgReceiverThread::CAutomaton::~CAutomaton() = default;

void IMsgReceiverThread::CAutomaton::postMessage(IMessage& message, IMsgReceiver& receiver)
{
    // A state whose twin still waits behind a full queue takes its place: one place for a whole
    // stream of changes, and the receiver gets the latest.
    if (message.keepsState() && m_late.load(std::memory_order_relaxed) != 0)
    {
        evMSGIReceive::CReplacement state{&message, &receiver};
        if (joinLate(&evMSGIReceive::replaceTwin, &state))
        {
            state.replaced->release();
            return;
        }
    }
    // Most messages of a burst join the batch already waiting, without an event of their own.
    evMSGIReceive::CDelivery delivery{&message, &receiver};
    if (joinLast(&evMSGIReceive::joinDelivery, &delivery))
    {
        return;
    }
    if (sendOrMerge(new evMSGIReceive(message, receiver), &evMSGIReceive::join))
    {
        noteQueued();
        return;
    }
    // A full queue: what is not droppable waits behind it (a state, a request, a response), as
    // does a droppable message while the automaton has few waiting so; beyond that a flood is
    // dropped and counted. The refused event released its message. A late list that is full as
    // well refuses even a kept message: the thread says so by name, and it is counted here.
    if (!message.isDroppable() || m_late.load(std::memory_order_relaxed) < LATE_LIMIT)
    {
        auto* late = new evMSGIReceive(message, receiver);
        late->setLate();
        m_late.fetch_add(1, std::memory_order_relaxed);
        // A message, not the automaton's own step: the late list's reserve stays for those.
        if (sendKept(late, false))
            return;
        m_late.fetch_sub(1, std::memory_order_relaxed);
    }
    m_dropped.noteDropped();
    if (!message.isDroppable())
        receiver.onRefused(message);
}

void IMsgReceiverThread::CAutomaton::noteQueued()
{
    if (m_dropped.getBurst() == 0)
        return;
    OMThread* thread = getThread();
    m_dropped.noteQueued((thread != nullptr ? thread->getName() : std::string("?")) + " for " +
                         m_owner.getName());
}

bool IMsgReceiverThread::CAutomaton::takeEvent(OMEvent& event)
{
    if (event.getId() != evMSGIReceive::Id)
    {
        return false;
    }
    auto& delivery = static_cast<evMSGIReceive&>(event);
    if (delivery.isLate())
        m_late.fetch_sub(1, std::memory_order_relaxed);
    delivery.deliverBatch();
    noteQueued();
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
    m_automaton = std::make_unique<CAutomaton>(thread, *this);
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
