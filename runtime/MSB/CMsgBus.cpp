/*
 * Queues bus messages as events and walks each one past the subscribed handlers. sendMsg posts an
 * evSendMsg; until Idle is active takeEvent parks its message in m_held, entering Idle delivers
 * the parked ones, and from then on each event leads straight to deliver. One mutex guards both
 * the handler list and m_held, and handlers are called with it held, so a handler must not wait
 * for another thread that needs the bus's list.
 */
#include "runtime/MSB/CMsgBus.h"

#include "platform/oxf/OMLeafState.h"
#include "platform/oxf/OMOrState.h"
#include "runtime/MSB/CBus2Channel.h"
#include "runtime/MSB/MSBEvents.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgHandler.h"
#include "runtime/SYM/CBootLog.h"
#include "serialisation/TCSI/CTraceZone.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace MSB
{

namespace
{
TCSI::CTraceZone s_msbPackageZone("MSB", TCSI::eWarning);
}

CMsgBus::CMsgBus(OMThread* thread) : OMReactive(thread)
{
    OMOrState& msb = root().orState("MSB");
    OMLeafState& uninitialized = msb.leaf("Uninitialized");
    OMLeafState& idle = msb.leaf("Idle");
    m_idle = &idle;

    // Set on the outer state, so the bus can be ended from Uninitialized as well as from Idle.
    msb.on<evMSBTerminate>([this] { terminate(); });
    uninitialized.on<evInitializeMSB>(idle);
    idle.onEntry([this] { deliverHeld(); });
    idle.on<evSendMsg>([this](evSendMsg& event) {
        deliver(*event.getMessage());
        if (getThread()->getQueuedCount() == 0)
            m_refusalSaid.store(false);
    });

    m_bridge = std::make_unique<CBus2Channel>(this);
}

CMsgBus::~CMsgBus()
{
    // The bridge's destructor calls unsubscribeMsgHandler, so it has to go while the list and the
    // mutex still exist.
    m_bridge.reset();
    {
        std::lock_guard<OMOSMutex> lock(m_mutex);
        m_handlers.clear();
    }
    for (MSBI::IMsg* message : m_held)
        message->release();
}

void CMsgBus::sendMsg(MSBI::IMsg* message)
{
    TCSI_ASSERT(message != nullptr);
    // This reference belongs to the event and keeps the message alive until the bus thread has
    // dealt with it.
    message->addRef();
    // A refused event let the reference go with it.
    if (send(new evSendMsg(message)))
        return;
    // Every refusal counts, but only a burst's first is written: three in one burst report "1
    // dropped", and the next burst starts with "4 dropped".
    const uint32_t count = m_refused.fetch_add(1) + 1;
    if (m_refusalSaid.exchange(true))
        return;
    const std::string line = "message bus: a message dropped, the bus queue is full (" +
                             std::to_string(count) + " dropped since the start)";
    std::fprintf(stderr, "t52sim: %s\n", line.c_str());
    SYM::CBootLog::write("MSB", line.c_str());
}

void CMsgBus::subscribeMsgHandler(MSBI::IMsgHandler* handler, int priority)
{
    TCSI_ASSERT(handler != nullptr);
    std::lock_guard<OMOSMutex> lock(m_mutex);
    for (const SEntry& entry : m_handlers)
    {
        if (entry.handler == handler)
        {
            // A second subscription is answered with false and leaves the handler at its old place
            // and priority.
            handler->onSubscribed(false);
            return;
        }
    }
    auto place = m_handlers.begin();
    // Stops at the first entry of equal or lower priority: with 5, 1, 1 in the list, a new 1 goes
    // right behind the 5.
    while (place != m_handlers.end() && place->priority > priority)
        ++place;
    m_handlers.insert(place, SEntry{priority, handler, m_nextSerial++});
    ++m_listVersion;
    handler->onSubscribed(true);
}

void CMsgBus::unsubscribeMsgHandler(MSBI::IMsgHandler* handler)
{
    std::lock_guard<OMOSMutex> lock(m_mutex);
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it)
    {
        if (it->handler == handler)
        {
            m_handlers.erase(it);
            ++m_listVersion;
            handler->onUnsubscribed(true);
            return;
        }
    }
    handler->onUnsubscribed(false);
}

std::vector<MSBI::IMsgHandler*> CMsgBus::getHandlers() const
{
    std::lock_guard<OMOSMutex> lock(m_mutex);
    std::vector<MSBI::IMsgHandler*> out;
    for (const SEntry& entry : m_handlers)
        out.push_back(entry.handler);
    return out;
}

uint32_t CMsgBus::getHeldCount() const
{
    std::lock_guard<OMOSMutex> lock(m_mutex);
    return static_cast<uint32_t>(m_held.size());
}

bool CMsgBus::takeEvent(OMEvent& event)
{
    if (event.getId() == evSendMsg::Id && !m_idle->isActive())
    {
        std::lock_guard<OMOSMutex> lock(m_mutex);
        // takeMessage moves the event's reference into m_held, so the message outlives the event;
        // deliverHeld or the destructor releases it.
        m_held.push_back(static_cast<evSendMsg&>(event).takeMessage());
        return true;
    }
    // A bus that never started still ends, and releases what it holds.
    if (event.getId() == evMSBTerminate::Id && !isBehaviorStarted())
    {
        terminate();
        return true;
    }
    return OMReactive::takeEvent(event);
}

void CMsgBus::deliverHeld()
{
    std::vector<MSBI::IMsg*> held;
    {
        std::lock_guard<OMOSMutex> lock(m_mutex);
        // Swapped out first, so the loop works on a list nobody else changes. What handlers send
        // meanwhile goes through the queue and so stays behind the held messages.
        held.swap(m_held);
    }
    for (MSBI::IMsg* message : held)
    {
        deliver(*message);
        message->release();
    }
}

// The caller holds m_mutex. Comparing serials rather than handlers matters when one leaves and
// rejoins during a walk: its snapshot entry 7 is not found, as it now stands as 8, and it waits
// for the next message.
bool CMsgBus::isStillSubscribed(const SEntry& entry) const
{
    for (const SEntry& current : m_handlers)
    {
        if (current.serial == entry.serial)
            return true;
    }
    return false;
}

void CMsgBus::deliver(MSBI::IMsg& message)
{
    std::lock_guard<OMOSMutex> lock(m_mutex);
    // Messages are delivered one at a time on the bus thread, so the walk vector is never in
    // use twice; it keeps its capacity between messages.
    m_walk.assign(m_handlers.begin(), m_handlers.end());
    const uint32_t version = m_listVersion;
    for (const SEntry& entry : m_walk)
    {
        // The search through the list is only paid for once a handler has changed it during this
        // walk.
        if (m_listVersion != version && !isStillSubscribed(entry))
            continue;
        if (entry.handler->accepts(message))
            entry.handler->dispatchMsg(message);
    }
    m_walk.clear();
}

} // namespace MSB
