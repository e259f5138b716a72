/*
 * Moves bus messages to a client's own thread. dispatchMsg wraps each message in an evDispatchMsg
 * that owns one reference; the listening state later hands it to processMsg, which calls the typed
 * handle operation. Refusals are counted, traced and reported through one hook that all clients
 * share.
 */
#include "runtime/MSBI/CMsgBusClient.h"

#include "platform/oxf/OMThread.h"
#include "runtime/MSBI/IMsg.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace MSBI
{

namespace
{
TCSI::CTraceZone s_msbiPackageZone("MSBI", TCSI::eWarning);
std::atomic<CMsgBusClient::QueueFullHook> s_queueFullHook{nullptr};
std::atomic<uint32_t> s_refusedByClients{0};
} // namespace

CSMALLOBJECTPOOL_DEFINE(evDispatchMsg)

evDispatchMsg::~evDispatchMsg()
{
    if (m_message != nullptr)
        m_message->release();
}

CMsgBusClient::CMsgBusClient(OMThread* thread) : OMReactive(thread)
{
    takeDispatches(root().leaf("Listening"));
}

CMsgBusClient::CMsgBusClient(OMThread* thread, COwnChart) : OMReactive(thread) {}

void CMsgBusClient::takeDispatches(OMState& listening)
{
    // The event keeps its reference while processMsg runs; a handler that stores the message needs
    // its own.
    listening.on<evDispatchMsg>([this](evDispatchMsg& event) { processMsg(*event.getMessage()); });
}

CMsgBusClient::~CMsgBusClient() = default;

bool CMsgBusClient::startBehavior()
{
    TCSI_ASSERT(getThread() != OMThread::getMainThread());
    return OMReactive::startBehavior();
}

void CMsgBusClient::dispatchMsg(IMsg& message)
{
    // Taken before posting, since the client's thread may handle and drop the event before send
    // returns.
    message.addRef();
    // A refused event is disposed at once, and with it the reference just taken.
    if (send(new evDispatchMsg(&message)))
        return;
    s_refusedByClients.fetch_add(1);
    if (s_msbiPackageZone.isEnabled(TCSI::eWarning))
    {
        RcPtr<BTI::ITypedWriter> writer;
        s_msbiPackageZone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
        writer->write(QUEUE_FULL_TEXT).write(" ").write(getName());
    }
    // Loaded once into a local, so that a concurrent setQueueFullHook(nullptr) cannot clear the
    // pointer between test and call.
    if (QueueFullHook hook = s_queueFullHook.load())
        hook(QUEUE_FULL_TEXT, getName());
}

void CMsgBusClient::processMsg(IMsg& message)
{
    message.dispatch(*this);
}

void CMsgBusClient::setQueueFullHook(QueueFullHook hook)
{
    s_queueFullHook.store(hook);
}

uint32_t CMsgBusClient::getRefusedCount()
{
    return s_refusedByClients.load();
}

} // namespace MSBI
