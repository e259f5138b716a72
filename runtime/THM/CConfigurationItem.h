// The thread settings of one thread owner: abstract priority, stack size, event-queue size and
// whether its working thread may be shared. Items come from the thread configuration file or,
// for owners missing there, from the owner's own answers (configured false). In the file an
// item is the serialisable class "THM::ConfigurationItem" with the four mandatory attributes
// Priority, Shareable, StackSize and EventQueueSize.
#pragma once

#include "serialisation/SERI/AComplexType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace THM
{

class CConfigurationItem : public SERI::AComplexType
{
public:
    // The event-queue size of an owner that the configuration does not mention.
    static constexpr uint32_t DEFAULT_EVENT_QUEUE_SIZE = 100;
    // Bounds of the values read from the file. The least queue holds every burst the system
    // sends itself while booting, with room to spare on a loaded host (the storage device
    // manager's 23 device registrations and the requests queued behind them); the largest values
    // stay far from what the host can give each of some thirty threads. A stack size of 0 is the
    // host's default; priorities above 30 all mean idle.
    static constexpr uint32_t MIN_EVENT_QUEUE_SIZE = 64;
    static constexpr uint32_t MAX_EVENT_QUEUE_SIZE = 10000;
    static constexpr uint32_t MAX_STACK_SIZE = 16u << 20;
    static constexpr uint32_t MAX_PRIORITY = 31;

    // As read from the file: configured, everything else 0 until the attributes are read.
    CConfigurationItem() = default;
    // The hint is accepted for the owner interface's sake and not used.
    CConfigurationItem(uint32_t priority, bool hint, bool configured, uint32_t stackSize,
                       uint32_t eventQueueSize);

    // Maps an abstract priority (lower is more urgent) onto the operating system's:
    // >30 -> -15, 29..30 -> -2, 27..28 -> -1, 21..26 -> 0, 11..20 -> 1, <=10 -> 2.
    static int mapPriority(uint32_t priority);
    int getWin32Priority() const { return mapPriority(m_priority); }

    SERI_TYPE_NAME("THM::ConfigurationItem")
    // Shareable is taken back to false as soon as it is read and before it is written: no two
    // owners share a working thread, whatever the file says.
    void serializeAttributes(SERI::ISerContext& context) override;

    // Refuses every value read outside its bounds, one line each in report (the owner, the
    // attribute, the value and the bound); answers whether all were inside. A refused value
    // is taken from the owner's defaults (useDefaults) when the owner registers.
    bool checkBounds(const std::string& owner, std::vector<std::string>& report);
    void useDefaults(uint32_t priority, uint32_t stackSize, uint32_t eventQueueSize);

    uint32_t getEventQueueSize() const { return m_eventQueueSize; }
    bool isConfigured() const { return m_configured; }
    bool isShareable() const { return m_shareable; }
    uint32_t getPriority() const { return m_priority; }
    uint32_t getStackSize() const { return m_stackSize; }

private:
    uint32_t m_eventQueueSize = 0;
    bool m_configured = true;
    bool m_shareable = false;
    uint32_t m_priority = 0;
    uint32_t m_stackSize = 0;
    // Bits of the refused values: 1 priority, 2 stack size, 4 event-queue size.
    uint32_t m_refused = 0;
};

} // namespace THM
