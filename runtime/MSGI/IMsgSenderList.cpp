/*
 * Holds non-owning sender pointers in a vector searched linearly; inserting null or a sender
 * already present changes nothing, and neither does removing one that is absent.
 */
#include "runtime/MSGI/IMsgSenderList.h"

#include <algorithm>

namespace MSGI
{

void IMsgSenderList::insert(IMsgSender* sender)
{
    if (sender != nullptr &&
        std::find(m_senders.begin(), m_senders.end(), sender) == m_senders.end())
    {
        m_senders.push_back(sender);
    }
}

void IMsgSenderList::remove(IMsgSender* sender)
{
    auto it = std::find(m_senders.begin(), m_senders.end(), sender);
    if (it != m_senders.end())
    {
        m_senders.erase(it);
    }
}

bool IMsgSenderList::contains(const IMsgSender* sender) const
{
    return std::find(m_senders.begin(), m_senders.end(), sender) != m_senders.end();
}

} // namespace MSGI
