#include "runtime/THM/CConfigurationItem.h"

#include "serialisation/SERI/Declare.h"

namespace THM
{

CConfigurationItem::CConfigurationItem(uint32_t priority, bool, bool configured, uint32_t stackSize,
                                       uint32_t eventQueueSize)
    : m_eventQueueSize(eventQueueSize), m_configured(configured), m_priority(priority),
      m_stackSize(stackSize)
{
}

void CConfigurationItem::serializeAttributes(SERI::ISerContext& context)
{
    m_shareable = false;
    SERI::declare(context, "Priority", m_priority);
    SERI::declare(context, "Shareable", m_shareable);
    m_shareable = false;
    SERI::declare(context, "StackSize", m_stackSize);
    SERI::declare(context, "EventQueueSize", m_eventQueueSize);
}

int CConfigurationItem::mapPriority(uint32_t priority)
{
    if (priority > 30)
        return -15;
    if (priority >= 29)
        return -2;
    if (priority >= 27)
        return -1;
    if (priority >= 21)
        return 0;
    if (priority >= 11)
        return 1;
    return 2;
}

} // namespace THM
