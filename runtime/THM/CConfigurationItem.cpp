/*
 * Carries one owner's thread settings from the configuration file to values a thread can be made
 * with. Reading fills the fields, checkBounds marks those out of range in m_refused, and
 * useDefaults later replaces just the marked ones. Between these two calls a refused value is
 * still in its field, so the getters are meant to be used after useDefaults.
 */
#include "runtime/THM/CConfigurationItem.h"

#include "serialisation/SERI/Declare.h"

#include <cstdio>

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

namespace
{
enum : uint32_t
{
    eRefusedPriority = 1,
    eRefusedStackSize = 2,
    eRefusedEventQueueSize = 4
};

bool configurationItemCheck(const std::string& owner, const char* attribute, uint32_t value,
                            uint32_t least, uint32_t most, std::vector<std::string>& report)
{
    // Both ends are allowed: an EventQueueSize of 64 passes, while 63 is reported as below 64.
    if (value >= least && value <= most)
        return true;
    char text[256];
    // A very long owner name cuts the line off at 255 characters instead of overrunning the
    // buffer.
    std::snprintf(text, sizeof text,
                  "Thread configuration of '%s': %s %u is %s %u; the owner's default is used",
                  owner.c_str(), attribute, static_cast<unsigned>(value),
                  value < least ? "below the least allowed" : "above the most allowed",
                  static_cast<unsigned>(value < least ? least : most));
    report.emplace_back(text);
    return false;
}
} // namespace

// Every attribute is checked even after one has failed, so each bad value gets its own line. A
// Priority of 40 with an EventQueueSize of 10 leaves m_refused at 1 | 4 = 5.
bool CConfigurationItem::checkBounds(const std::string& owner, std::vector<std::string>& report)
{
    if (!configurationItemCheck(owner, "Priority", m_priority, 0, MAX_PRIORITY, report))
        m_refused |= eRefusedPriority;
    if (!configurationItemCheck(owner, "StackSize", m_stackSize, 0, MAX_STACK_SIZE, report))
        m_refused |= eRefusedStackSize;
    if (!configurationItemCheck(owner, "EventQueueSize", m_eventQueueSize, MIN_EVENT_QUEUE_SIZE,
                                MAX_EVENT_QUEUE_SIZE, report))
        m_refused |= eRefusedEventQueueSize;
    return m_refused == 0;
}

void CConfigurationItem::useDefaults(uint32_t priority, uint32_t stackSize, uint32_t eventQueueSize)
{
    if (m_refused & eRefusedPriority)
        m_priority = priority;
    if (m_refused & eRefusedStackSize)
        m_stackSize = stackSize;
    if (m_refused & eRefusedEventQueueSize)
        m_eventQueueSize = eventQueueSize;
    // With the marks cleared, a later call for the same item changes nothing.
    m_refused = 0;
}

int CConfigurationItem::mapPriority(uint32_t priority)
{
    // The tests run from the highest bound down, so each needs only its lower end: 28 fails the
    // first two and gives -1.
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
