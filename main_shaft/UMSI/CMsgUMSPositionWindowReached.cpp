/*
 * Routes shaft window events to the subscribers of their window through a registry keyed by window
 * name. Subscribing finds or creates the window's receiver list, and delivery stores the event as
 * that list's last state before passing it on. The first subscriber and the last one leaving are
 * announced with a register message, while a further subscriber is sent the stored state. Lists
 * are never taken out of the registry, so pointers to them stay valid after the mutex is released
 * and the announcements can be sent outside the guard.
 */
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"

#include "main_shaft/UMSI/UMSITraceZone.h"

#include <utility>
#include <vector>

namespace UMSI
{

void CMsgUMSPositionWindowReached::serializeAttributes(SERI::ISerContext& context)
{
    // Written: the name referred to. Read: into the own name, which is then the one referred to.
    if (m_nameRef != &m_windowName)
    {
        m_windowName = *m_nameRef;
        m_nameRef = &m_windowName;
    }
    SERI::declare(context, "WindowName", m_windowName);
    SERI::declare(context, "InWindow", m_inWindow);
    SERI::declare(context, "Direction", m_direction);
    SERI::declare(context, "WindowTimeUs", m_windowTimeUs);
}

bool CMsgUMSPositionWindowReached::deliverToReceivers(MSGI::IMsgReceiverList&,
                                                      MSGI::IMsgReceiver* target)
{
    return CWindowManager::getInstance().deliver(*this, target);
}

void CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender::send(
    const std::string* windowName, bool inWindow, int32_t direction, int32_t windowTimeUs,
    MSGI::IMsgReceiver* target, CWindow2ReceiverList* list)
{
    MSGI::IMsgSender::send(
        new CMsgUMSPositionWindowReached(windowName, inWindow, direction, windowTimeUs, list),
        target);
}

CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::
    ~CMsgUMSPositionWindowReachedReceiver()
{
    // Without this the lists would keep pointers to a destroyed receiver and deliver to it.
    CWindowManager::getInstance().unregisterReceiver(std::string(), this);
}

void CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::registerWindow(
    const std::string& windowName, uint32_t minTimeUs)
{
    // Subscribing comes first, so a window new to the registry is announced before its minimum
    // time is sent.
    CWindowManager::getInstance().registerReceiver(windowName, this);
    if (minTimeUs != 0)
    {
        MSGI::TMsgSender<CMsgUMSPositionSetMinWindowTime>::send(minTimeUs, windowName, true);
    }
}

void CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::unregisterWindow(
    const std::string& windowName)
{
    CWindowManager::getInstance().unregisterReceiver(windowName, this);
}

// Takes no guard, since deliver calls it under the channel's mutex. The valid flag is never
// cleared again; it tells a stored state from the zero defaults.
void CWindow2ReceiverList::setLastState(int32_t direction, bool inWindow, int32_t windowTimeUs)
{
    m_lastDirection = direction;
    m_lastInWindow = inWindow;
    m_lastWindowTimeUs = windowTimeUs;
    m_lastStateValid = true;
}

void CWindow2ReceiverList::sendLastState(MSGI::IMsgReceiver* receiver)
{
    bool valid = false;
    bool inWindow = false;
    int32_t direction = 0;
    int32_t windowTimeUs = 0;
    {
        // One guard covers all four reads, so the values belong to the same event; the send
        // follows after the guard is gone.
        CMutexGuard guard(CMsgUMSPositionWindowReached::getStaticChannel().getMutex());
        valid = m_lastStateValid;
        inWindow = m_lastInWindow;
        direction = m_lastDirection;
        windowTimeUs = m_lastWindowTimeUs;
    }
    if (valid)
    {
        // The null list makes deliver look the window up by name. The event may refer to
        // m_windowName because the list outlives it.
        send(&m_windowName, inWindow, direction, windowTimeUs, receiver, nullptr);
    }
}

CMsgUMSPositionWindowReached::CWindowManager&
CMsgUMSPositionWindowReached::CWindowManager::getInstance()
{
    getStaticChannel();
    static CWindowManager manager;
    return manager;
}

void CMsgUMSPositionWindowReached::CWindowManager::registerReceiver(const std::string& windowName,
                                                                    MSGI::IMsgReceiver* receiver)
{
    CWindow2ReceiverList* list = nullptr;
    bool first = false;
    {
        CMutexGuard guard(getStaticChannel().getMutex());
        // For a new name this inserts a null slot, which is filled before the guard ends, so other
        // methods can use an entry they find without a null check.
        auto& slot = m_lists[windowName];
        if (slot == nullptr)
        {
            slot = std::make_unique<CWindow2ReceiverList>(windowName);
        }
        list = slot.get();
        list->getReceivers().insert(receiver);
        // Decided under the guard, acted on after it. A list that emptied and gains a subscriber
        // again also counts as first: it is announced anew, and its stored state is not sent.
        first = list->getReceivers().size() == 1;
    }
    if (first)
    {
        send(windowName, true, list);
    }
    else
    {
        list->sendLastState(receiver);
    }
}

void CMsgUMSPositionWindowReached::CWindowManager::unregisterReceiver(const std::string& windowName,
                                                                      MSGI::IMsgReceiver* receiver)
{
    // Emptied lists are gathered under the guard and announced once this method has released it. A
    // name that is neither known nor empty changes nothing.
    std::vector<CWindow2ReceiverList*> emptied;
    {
        CMutexGuard guard(getStaticChannel().getMutex());
        const auto found = m_lists.find(windowName);
        if (found != m_lists.end())
        {
            found->second->getReceivers().remove(receiver);
            if (found->second->getReceivers().size() == 0)
            {
                emptied.push_back(found->second.get());
            }
        }
        else if (windowName.empty())
        {
            for (auto& [name, list] : m_lists)
            {
                list->getReceivers().remove(receiver);
                if (list->getReceivers().size() == 0)
                {
                    emptied.push_back(list.get());
                }
            }
        }
    }
    for (CWindow2ReceiverList* list : emptied)
    {
        send(list->getWindowName(), false, list);
    }
}

bool CMsgUMSPositionWindowReached::CWindowManager::deliver(CMsgUMSPositionWindowReached& message,
                                                           MSGI::IMsgReceiver* target)
{
    CWindow2ReceiverList* list = message.getReceiverList();
    if (list == nullptr)
    {
        list = findList(message.getWindowName());
    }
    if (list == nullptr)
    {
        // An unknown window counts as not delivered, and no last state is stored for it.
        return false;
    }
    // Each event in use should have a receiver to go to; more events than receivers means they
    // pile up somewhere. Told once per pile-up, and delivery goes on; once the events are back
    // to at most one per receiver, the next pile-up is told again.
    const int inUse = getMemoryPool().getUsedCount();
    // Counts the channel's receivers over all windows, not this window's subscribers. With 4 of
    // them, a fifth event in use is traced, as exchange returns the earlier false; a sixth finds
    // true and stays silent; a count back at 4 clears the flag.
    const int receivers = static_cast<int>(getStaticChannel().getReceivers().size());
    if (inUse <= receivers)
        m_overuseTraced.store(false);
    else if (!m_overuseTraced.exchange(true))
    {
        if (traceZone.isEnabled(TCSI::eWarning))
        {
            RcPtr<BTI::ITypedWriter> writer;
            traceZone.getWriter(writer, TCSI::eWarning, TCSI::eDefault);
            writer->write("CMsgUMSPositionWindowReached: " + std::to_string(inUse) +
                          " window events in use, " + std::to_string(receivers) +
                          " receivers registered");
        }
    }
    // Stored even when the list has no receivers at the moment, so the state follows the shaft
    // between subscriptions as long as events arrive.
    list->setLastState(message.getDirection(), message.getInWindow(), message.getWindowTimeUs());
    return list->getReceivers().deliver(message, target);
}

CWindow2ReceiverList*
CMsgUMSPositionWindowReached::CWindowManager::findList(const std::string& windowName)
{
    CMutexGuard guard(getStaticChannel().getMutex());
    const auto found = m_lists.find(windowName);
    return found == m_lists.end() ? nullptr : found->second.get();
}

// 0 stands both for a window never subscribed and for one whose subscribers have all left.
int CMsgUMSPositionWindowReached::CWindowManager::getReceiverCount(const std::string& windowName)
{
    CMutexGuard guard(getStaticChannel().getMutex());
    const auto found = m_lists.find(windowName);
    return found == m_lists.end() ? 0 : static_cast<int>(found->second->getReceivers().size());
}

} // namespace UMSI
