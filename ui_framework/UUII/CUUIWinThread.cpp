// The window thread: its statechart, the kit message list and the event loop that serves it.
#include "ui_framework/UUII/CUUIWinThread.h"

#include "runtime/THM/CThreadMGR.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/IUUIWinMsgAdapter.h"
#include "ui_framework/UUII/evUUIWinThread.h"

#include "platform/peg/PegPresentationManager.h"

#include <atomic>
#include <cstdio>

namespace UUII
{

CMEMORYPOOL_DEFINE(CPegMessage, 500)
CMEMORYPOOL_DEFINE(evUUIStartWinLoop, 8)
CMEMORYPOOL_DEFINE(evUUIPegMessage, 500)
CMEMORYPOOL_DEFINE(evUUITerminateWinLoop, 8)
CMEMORYPOOL_DEFINE(evUUIPrepareTerminateWinLoop, 8)

namespace
{
// Atomic so that findInstance can read it without the mutex; the mutex makes sure that two callers
// of getInstance do not both create a thread.
std::atomic<CUUIWinThread*> g_winThread{nullptr};
std::mutex g_winThreadMutex;
} // namespace

// The mutex is held while the constructor runs, so the constructor must not call getInstance
// itself.
CUUIWinThread* CUUIWinThread::getInstance()
{
    std::lock_guard<std::mutex> lock(g_winThreadMutex);
    if (g_winThread.load() == nullptr)
        new CUUIWinThread(); // stores itself
    return g_winThread.load();
}

CUUIWinThread* CUUIWinThread::findInstance()
{
    return g_winThread.load();
}

void CUUIWinThread::deleteInstance()
{
    CUUIWinThread* thread = g_winThread.load();
    if (thread == nullptr)
        return;
    // A thread that has already stopped refuses the event; it ends either way.
    if (!thread->isTerminated() && !thread->send(new evUUITerminateWinThread()))
        thread->stop();
    thread->stop();
    delete thread;
}

CUUIWinThread::CUUIWinThread() : OMThread("WinThread", 0, 32768, QueueSize), OMReactive(this)
{
    // The two ends are fixed nodes that carry no message, so linking and unlinking have no special
    // case for an empty list.
    m_head.next = &m_tail;
    m_tail.prev = &m_head;
    setShouldDelete(false);

    // ROOT
    // └── running   start, prepare-terminate and terminate of the window loop; the thread's
    //               end leaves it and ends the chart
    OMLeafState& running = root().leaf("running");
    m_running = &running;
    running
        .on<evUUIStartWinLoop>([this](evUUIStartWinLoop& e) {
            if (m_adapter != nullptr)
                TCSI_FAIL("broken invariant");
            // The lock is for readers on other threads, hasAdapter and onEventQueued. The window
            // thread is the one that changes m_adapter while it runs, so its own reads go without.
            std::lock_guard<std::mutex> lock(m_adapterMutex);
            m_adapter = e.adapter;
            m_startToken = e.token;
        })
        .on<evUUIPrepareTerminateWinLoop>([this](evUUIPrepareTerminateWinLoop& e) {
            if (m_adapter != nullptr)
                m_adapter->prepareTerminate(e.token);
        })
        .on<evUUITerminateWinLoop>([this](evUUITerminateWinLoop&) {
            if (m_adapter != nullptr)
            {
                // Closing goes through the message queue like any kit message, so messages posted
                // earlier are delivered before it.
                const PegMessage close = closeMessage();
                postPegMessage(&close);
            }
        })
        .on<evUUITerminateWinThread>([this](evUUITerminateWinThread&) { terminate(); });

    if (g_winThread.load() != nullptr)
        TCSI_FAIL("broken invariant");
    g_winThread.store(this);
    if (!startBehavior())
        TCSI_FAIL("broken invariant");
    // Comes last because the new thread may run execute at once: the instance pointer, the chart
    // and the list must be ready by then.
    start();
}

CUUIWinThread::~CUUIWinThread()
{
    // The loop must be over before the parts it uses go.
    stop();
    {
        std::lock_guard<std::mutex> lock(m_adapterMutex);
        delete m_adapter;
        m_adapter = nullptr;
    }
    // Clears the pointer only if it still names this object.
    CUUIWinThread* self = this;
    g_winThread.compare_exchange_strong(self, nullptr);
    // Nodes still linked are those whose events never reached filterEvent, which otherwise frees
    // them.
    while (m_head.next != &m_tail)
    {
        CPegMessage* node = m_head.next;
        unlink(node);
        delete node;
    }
    m_startToken = nullptr;
}

bool CUUIWinThread::hasAdapter() const
{
    std::lock_guard<std::mutex> lock(m_adapterMutex);
    return m_adapter != nullptr;
}

bool CUUIWinThread::isInRunning() const
{
    return m_running != nullptr && isIn(*m_running);
}

// Purged nodes count too, as they stay linked until their events come up.
size_t CUUIWinThread::getPegMessageCount() const
{
    size_t n = 0;
    for (const CPegMessage* node = m_head.next; node != &m_tail; node = node->next)
        ++n;
    return n;
}

PegMessage CUUIWinThread::closeMessage()
{
    return PegMessage(UIF::ePegMsgClose, UIF::getPresentationManager());
}

void CUUIWinThread::sendOrDie(OMEvent* event)
{
    if (!send(event))
        TCSI_FAIL("broken invariant");
}

// Only queues the request: hasAdapter turns true when the window thread handles the event. From
// then on the adapter belongs to this object, which deletes it after the window loop or in the
// destructor.
void CUUIWinThread::startWinLoop(IUUIWinMsgAdapter* adapter, const SYMI::CStepTokenPtr& token)
{
    m_winLoopRequested = true;
    sendOrDie(new evUUIStartWinLoop(adapter, token));
}

// Without an adapter nobody would ever answer the token, so it is failed at once.
void CUUIWinThread::prepareTerminateWinLoop(const SYMI::CStepTokenPtr& token)
{
    if (hasAdapter())
        sendOrDie(new evUUIPrepareTerminateWinLoop(token));
    else if (token.get() != nullptr)
        token.get()->fail();
}

void CUUIWinThread::terminateWinLoop()
{
    if (hasAdapter())
        sendOrDie(new evUUITerminateWinLoop());
}

void CUUIWinThread::terminateWinThread()
{
    sendOrDie(new evUUITerminateWinThread());
}

// Each message is a list node plus one event that points to it. The event gives the turn in the
// queue, while the list lets foldPegMessage and purgePegMessages reach messages that are still
// waiting. The node is linked before the event is sent, because filterEvent unlinks it without
// asking. The list has no lock of its own.
void CUUIWinThread::postPegMessage(const PegMessage* msg)
{
    if (msg == nullptr || m_adapter == nullptr)
        return;
    auto* node = new CPegMessage();
    node->message = *msg;
    node->valid = 1;
    node->prev = m_tail.prev;
    node->next = &m_tail;
    // The old last node is reached through m_tail.prev, so this must precede the next assignment.
    m_tail.prev->next = node;
    m_tail.prev = node;
    // A refused event took nothing with it: the node is still ours.
    if (!send(new evUUIPegMessage(node)))
    {
        unlink(node);
        delete node;
        drop("a message of the GUI kit");
    }
}

bool CUUIWinThread::admitInput()
{
    // Host input leaves the last InputReserve places free for other events. With a queue of 1000
    // and a reserve of 100, input is admitted at 899 queued events and refused at 900. Adding
    // instead of subtracting avoids an unsigned wrap if the reserve were the larger.
    if (getQueuedCount() + InputReserve < getQueueSize())
        return true;
    drop("host input");
    return false;
}

bool CUUIWinThread::postInputMessage(const PegMessage* msg)
{
    if (msg == nullptr || m_adapter == nullptr || !admitInput())
        return false;
    postPegMessage(msg);
    return true;
}

// Every drop is counted but only the first of a burst is printed; runEventLoop clears m_dropSaid
// once the queue has run empty.
void CUUIWinThread::drop(const char* what)
{
    m_dropped.fetch_add(1);
    if (m_dropSaid)
        return;
    m_dropSaid = true;
    std::fprintf(stderr,
                 "WinThread: %s dropped: the event queue holds %u of %u events, %u of them kept "
                 "for the machine; further drops until the window catches up are not said\n",
                 what, getQueuedCount(), getQueueSize(), InputReserve);
}

void CUUIWinThread::foldPegMessage(const PegMessage* msg)
{
    if (msg == nullptr)
        return;
    for (CPegMessage* node = m_head.next; node != &m_tail; node = node->next)
    {
        const PegMessage& queued = node->message;
        // A purged node is never delivered: what folds into it would be lost.
        if (node->valid != 0 && queued.type == msg->type && queued.target == msg->target &&
            queued.param == msg->param)
        {
            // The newer message takes the older one's place in the queue, so fields outside the
            // comparison are brought up to date without a second event.
            node->message = *msg;
            return;
        }
    }
    postPegMessage(msg);
}

// Nodes are only marked, not deleted: the event of each is still queued and points to it.
// filterEvent later discards them undelivered.
void CUUIWinThread::purgePegMessages(const PegThing* target)
{
    for (CPegMessage* node = m_head.next; node != &m_tail; node = node->next)
        if (node->message.target == target)
            node->valid = 0;
}

void CUUIWinThread::copyScreenToClipboard()
{
    if (m_adapter != nullptr)
        m_adapter->copyScreenToClipboard();
}

void CUUIWinThread::unlink(CPegMessage* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = nullptr;
}

void CUUIWinThread::onEventQueued()
{
    // runEventLoop takes the adapter out under this same lock before deleting it, so a sender
    // never wakes a deleted adapter.
    std::lock_guard<std::mutex> lock(m_adapterMutex);
    if (m_adapter != nullptr)
        m_adapter->wake();
}

// Returns true for kit messages, which end here and do not reach the chart; other events pass on.
bool CUUIWinThread::filterEvent(OMEvent* event, OMReactive*)
{
    if (!event->isTypeOf(evUUIPegMessage::Id))
        return false;
    CPegMessage* node = static_cast<evUUIPegMessage*>(event)->node;
    // Delivery needs a caller waiting with an empty slot. At top level m_out is null, so a message
    // arriving there is freed without effect.
    if (m_out != nullptr && !m_delivered && node->valid)
    {
        *m_out = node->message;
        m_delivered = true;
    }
    unlink(node);
    delete node;
    OMEvent::dispose(event);
    return true;
}

void CUUIWinThread::execute()
{
    if (THM::CThreadMGR::hasInstance())
        THM::CThreadMGR::getInstance()->registerThread(this, "WinThread");
    runEventLoop(nullptr);
}

// Serves two callers. execute passes null and stays until the thread ends; a call with out returns
// after one kit message. Such calls can come from inside the adapter's loops, so the function must
// stand being entered again while an outer run is active.
bool CUUIWinThread::runEventLoop(PegMessage* out)
{
    m_startToken = nullptr;
    // An inner run has its own slot; the outer one's is put back at the end, or the outer caller
    // would miss its message.
    PegMessage* const outerOut = m_out;
    const bool outerDelivered = m_delivered;
    m_out = out;
    m_delivered = false;
    bool delivered = false;
    for (;;)
    {
        if (isTerminated())
            break;
        const Step step = dispatchNext();
        if (step == Step::Stopped)
            break;
        if (step == Step::Dispatched)
        {
            if (out != nullptr && m_delivered)
            {
                delivered = true;
                break;
            }
            continue;
        }
        // Caught up: a later drop belongs to a burst of its own.
        m_dropSaid = false;
        // Reached only when nothing is queued. A caller waiting for a message idles in the
        // adapter; without an adapter the thread sleeps until an event comes; at top level with an
        // adapter the window loop starts. After that loop the thread goes round again and can take
        // another start event.
        if (out != nullptr || m_adapter == nullptr)
        {
            if (m_adapter != nullptr)
            {
                m_adapter->onIdle();
                m_adapter->runMessageLoop(*this);
            }
            else
                waitForEvents();
        }
        else
        {
            // Top level after the start event: the window loop, until the kit closes.
            m_adapter->runWindowLoop(m_startToken);
            // Taken out under the lock, deleted outside it: the windows it tears down stop
            // timers, whose tick may be posting to this thread (and so waiting for the lock).
            IUUIWinMsgAdapter* adapter = nullptr;
            {
                std::lock_guard<std::mutex> lock(m_adapterMutex);
                adapter = m_adapter;
                m_adapter = nullptr;
            }
            delete adapter;
        }
    }
    // The thread ended while a caller was still waiting: it gets a close message, so the kit's
    // loop can end too. The result is therefore false only for a null out.
    if (out != nullptr && !delivered)
    {
        *out = closeMessage();
        delivered = true;
    }
    m_out = outerOut;
    m_delivered = outerDelivered;
    return delivered;
}

} // namespace UUII
