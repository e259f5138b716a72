#include "runtime/MSGI/IMsgReceiverList.h"

#include "runtime/MSGI/IMsgReceiver.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <cstdint>

namespace MSGI
{

void IMsgReceiverList::insert(IMsgReceiver* receiver)
{
    TCSI_ASSERT(receiver != nullptr);
    if (contains(receiver))
    {
        return;
    }
    // Behind every receiver of the same or a more urgent priority: keeps registration order.
    const uint32_t priority = receiver->getPriority();
    auto at = std::upper_bound(m_receivers.begin(), m_receivers.end(), priority,
                               [](uint32_t p, const IMsgReceiver* r) { return p < r->getPriority(); });
    m_receivers.insert(at, receiver);
}

void IMsgReceiverList::remove(IMsgReceiver* receiver)
{
    auto it = std::find(m_receivers.begin(), m_receivers.end(), receiver);
    if (it != m_receivers.end())
    {
        m_receivers.erase(it);
    }
}

bool IMsgReceiverList::contains(const IMsgReceiver* receiver) const
{
    return std::find(m_receivers.begin(), m_receivers.end(), receiver) != m_receivers.end();
}

bool IMsgReceiverList::deliver(IMessage& message, IMsgReceiver* target) const
{
    bool taken = false;
    for (IMsgReceiver* receiver : m_receivers)
    {
        if (target != nullptr)
        {
            if (receiver == target)
            {
                return receiver->accept(message);
            }
            continue;
        }
        // Every receiver is offered the message, also after one took it.
        if (receiver->accept(message))
        {
            taken = true;
        }
    }
    return taken;
}

} // namespace MSGI
