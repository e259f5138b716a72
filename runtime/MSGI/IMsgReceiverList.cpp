/*
 * Keeps one logical list in two vectors: m_receivers, which deliver walks, and m_joining, which
 * holds arrivals until settle sorts them in. insert and remove consult m_walking to decide whether
 * the walked vector may change now or later. m_size counts both vectors without the blanks, so
 * during a walk it can differ from the length of m_receivers.
 */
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
    if (m_walking > 0)
    {
        m_joining.push_back(receiver);
    }
    else
    {
        insertSorted(receiver);
    }
    ++m_size;
}

void IMsgReceiverList::insertSorted(IMsgReceiver* receiver)
{
    // Behind every receiver of the same or a more urgent priority: keeps registration order.
    const uint32_t priority = receiver->getPriority();
    // With priorities 0, 2, 2 in the list, a new 2 lands at index 3 and a new 1 at index 1.
    auto at =
        std::upper_bound(m_receivers.begin(), m_receivers.end(), priority,
                         [](uint32_t p, const IMsgReceiver* r) { return p < r->getPriority(); });
    m_receivers.insert(at, receiver);
}

void IMsgReceiverList::remove(IMsgReceiver* receiver)
{
    if (receiver == nullptr)
    {
        return;
    }
    auto it = std::find(m_receivers.begin(), m_receivers.end(), receiver);
    if (it != m_receivers.end())
    {
        if (m_walking > 0)
        {
            *it = nullptr;
            m_blanked = true;
        }
        else
        {
            m_receivers.erase(it);
        }
        --m_size;
        return;
    }
    auto joining = std::find(m_joining.begin(), m_joining.end(), receiver);
    if (joining != m_joining.end())
    {
        // deliver never iterates this vector, so the entry can be erased at once even during a
        // walk.
        m_joining.erase(joining);
        --m_size;
    }
}

bool IMsgReceiverList::contains(const IMsgReceiver* receiver) const
{
    return receiver != nullptr &&
           (std::find(m_receivers.begin(), m_receivers.end(), receiver) != m_receivers.end() ||
            std::find(m_joining.begin(), m_joining.end(), receiver) != m_joining.end());
}

bool IMsgReceiverList::deliver(IMessage& message, IMsgReceiver* target)
{
    bool taken = false;
    ++m_walking;
    // By index: a handler may change the list, which then only blanks entries (see header).
    for (std::size_t i = 0; i < m_receivers.size(); ++i)
    {
        IMsgReceiver* receiver = m_receivers[i];
        if (receiver == nullptr)
        {
            continue;
        }
        // A target that is still in m_joining is not found here, and the result stays false.
        if (target != nullptr)
        {
            if (receiver == target)
            {
                taken = receiver->accept(message);
                break;
            }
            continue;
        }
        // Every receiver is offered the message, also after one took it.
        if (receiver->accept(message))
        {
            taken = true;
        }
    }
    // A nested deliver takes m_walking from 2 to 1 and leaves the blanks alone, because compacting
    // would shift entries under the outer walk's index.
    if (--m_walking == 0)
    {
        settle();
    }
    return taken;
}

void IMsgReceiverList::settle()
{
    if (m_blanked)
    {
        // Blanks must go before the joining receivers are sorted in, because insertSorted
        // dereferences the entries it compares.
        m_receivers.erase(std::remove(m_receivers.begin(), m_receivers.end(), nullptr),
                          m_receivers.end());
        m_blanked = false;
    }
    for (IMsgReceiver* receiver : m_joining)
    {
        insertSorted(receiver);
    }
    m_joining.clear();
}

} // namespace MSGI
