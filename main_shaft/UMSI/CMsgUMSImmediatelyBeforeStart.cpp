/*
 * Runs the start handshake with one pending flag per active receiver. Delivery marks the entries
 * pending before the receivers see the message, and acknowledgements clear them until none is left
 * and the Ok goes out. Several manager methods take the channel's mutex although their caller
 * already holds it, so the code relies on one thread being able to take it twice.
 */
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStart.h"

#include <algorithm>

namespace UMSI
{

bool CMsgUMSImmediatelyBeforeStart::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                                       MSGI::IMsgReceiver* target)
{
    // The cycle must begin before delivery: a receiver that acknowledges from within its handler
    // would otherwise have its flag set afterwards, and the Ok would wait for a second
    // acknowledgement.
    CImmediatelyBeforeStartManager::getInstance().beginCycle();
    return TMessage::deliverToReceivers(receivers, target);
}

CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver::
    CMsgUMSImmediatelyBeforeStartReceiver()
{
    // Makes the manager before this constructor ends, so it is destroyed after a receiver with
    // static storage, whose destructor still uses it.
    CImmediatelyBeforeStartManager::getInstance();
    unregisterFromChannel();
}

CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver::
    ~CMsgUMSImmediatelyBeforeStartReceiver()
{
    // One guard spans the whole departure, so no cycle can begin between leaving the channel and
    // losing the entry.
    CMutexGuard guard(getStaticChannel().getMutex());
    unregisterFromChannel();
    CImmediatelyBeforeStartManager& manager = CImmediatelyBeforeStartManager::getInstance();
    if (manager.unregisterReceiver(this))
    {
        manager.send();
    }
}

void CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver::activate()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    registerAtChannel();
    CImmediatelyBeforeStartManager::getInstance().registerReceiver(this);
}

void CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver::deactivate()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    unregisterFromChannel();
    CImmediatelyBeforeStartManager::getInstance().unregisterReceiver(this);
}

void CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver::acknowledge()
{
    CImmediatelyBeforeStartManager::getInstance().acknowledge(this);
}

CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager&
CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::getInstance()
{
    getStaticChannel();
    static CImmediatelyBeforeStartManager manager;
    return manager;
}

void CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::registerReceiver(
    const void* identity)
{
    CMutexGuard guard(getStaticChannel().getMutex());
    const bool known =
        std::any_of(m_entries.begin(), m_entries.end(),
                    [identity](const CEntry& entry) { return entry.identity == identity; });
    // A second activate keeps the existing entry and its flag. A new entry starts as not pending,
    // so a receiver that joins during a cycle is not waited for until the next one.
    if (!known)
    {
        m_entries.push_back({identity, false});
    }
}

bool CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::unregisterReceiver(
    const void* identity)
{
    CMutexGuard guard(getStaticChannel().getMutex());
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(),
                     [identity](const CEntry& entry) { return entry.identity == identity; });
    if (found == m_entries.end())
    {
        return false;
    }
    // Read before the erase, which invalidates found. With A and B pending, removing A returns
    // false and removing B then returns true; removing an entry that has already acknowledged
    // returns false.
    const bool wasPending = found->pending;
    m_entries.erase(found);
    return wasPending && !anyPending();
}

void CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::beginCycle()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    // With no entry there is nobody to acknowledge, so waiting would never end.
    if (m_entries.empty())
    {
        send();
        return;
    }
    for (CEntry& entry : m_entries)
    {
        entry.pending = true;
    }
}

void CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::acknowledge(
    const void* identity)
{
    CMutexGuard guard(getStaticChannel().getMutex());
    for (CEntry& entry : m_entries)
    {
        if (entry.identity == identity)
        {
            entry.pending = false;
        }
    }
    if (!anyPending())
    {
        send();
    }
}

int CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::getEntryCount()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return static_cast<int>(m_entries.size());
}

int CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::getPendingCount()
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [](const CEntry& entry) { return entry.pending; }));
}

// Takes no guard, as its callers hold the mutex. It is false for an empty list, so removing a sole
// pending entry completes the cycle.
bool CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::anyPending() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const CEntry& entry) { return entry.pending; });
}

} // namespace UMSI
