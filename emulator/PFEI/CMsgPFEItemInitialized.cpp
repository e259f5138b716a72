#include "emulator/PFEI/CMsgPFEItemInitialized.h"

#include <vector>

namespace PFEI
{

void CMsgPFEItemInitialized::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "itemId", m_itemId);
    SERI::declare(context, "itemType", m_itemType);
    SERI::declare(context, "output", m_output);
    SERI::declare(context, "description", m_description);
    SERI::declare(context, "value", m_value);
    SERI::declare(context, "factor", m_factor);
    SERI::declare(context, "rangeMin", m_rangeMin);
    SERI::declare(context, "rangeMax", m_rangeMax);
    SERI::declare(context, "unit", m_unit);
}

bool CMsgPFEItemInitialized::deliverToReceivers(MSGI::IMsgReceiverList& receivers,
                                                MSGI::IMsgReceiver* target)
{
    if (target != nullptr)
    {
        return receivers.deliver(*this, target);
    }
    // A synchronous handler may change the list while it runs: walk a copy, and offer the
    // message to each receiver only while it is still in the list (the list checks that before
    // it is touched; a receiver leaves the list before its filter goes).
    const std::vector<MSGI::IMsgReceiver*> order = receivers.getReceivers();
    bool taken = false;
    for (MSGI::IMsgReceiver* receiver : order)
    {
        if (receiver == nullptr || !receivers.contains(receiver))
        {
            continue;
        }
        // A receiver made without the filter class takes every announcement.
        const auto* filtered = dynamic_cast<const CMsgPFEItemInitializedReceiver*>(receiver);
        if (filtered == nullptr || filtered->m_itemFilter.empty() ||
            filtered->m_itemFilter == m_itemId)
        {
            taken = receivers.deliver(*this, receiver) || taken;
        }
    }
    return taken;
}

CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver::~CMsgPFEItemInitializedReceiver()
{
    unregisterFromChannel();
}

void CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver::setItemFilter(
    const std::string& itemId)
{
    CMutexGuard guard(getStaticChannel().getMutex());
    m_itemFilter = itemId;
}

std::string CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver::getItemFilter() const
{
    CMutexGuard guard(getStaticChannel().getMutex());
    return m_itemFilter;
}

} // namespace PFEI
