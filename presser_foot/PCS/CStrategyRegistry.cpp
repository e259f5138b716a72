/*
 * Collects the strategies by name and takes them together through initialisation, reading of the
 * configuration and start. An entry has one slot for each of the three kinds of strategy, so
 * registering different kinds under one name fills the same entry. Entries are reference counted:
 * the map holds one reference, and each handle given out by find holds another.
 */
#include "presser_foot/PCS/CStrategyRegistry.h"

#include "runtime/OSSI/IOSServiceMGR.h"

namespace PCS
{

void CStrategyRegistry::CEntry::addRef()
{
    // Interlocked, so the count stays right when handles are copied and dropped on several
    // threads.
    OSSI::interlockedIncrement(m_refCount);
}

void CStrategyRegistry::CEntry::release()
{
    // The entry deletes itself with its last reference, so it must be created with new, as entryOf
    // does, and not be touched after this call.
    if (OSSI::interlockedDecrement(m_refCount) == 0)
        delete this;
}

CStrategyRegistry::CEntryHandle::CEntryHandle(CEntry* entry) : m_entry(entry)
{
    if (m_entry != nullptr)
        m_entry->addRef();
}

CStrategyRegistry::CEntryHandle::CEntryHandle(const CEntryHandle& other) : m_entry(other.m_entry)
{
    if (m_entry != nullptr)
        m_entry->addRef();
}

// Takes over the source's reference without changing the count; the emptied source then releases
// nothing.
CStrategyRegistry::CEntryHandle::CEntryHandle(CEntryHandle&& other) noexcept
    : m_entry(std::exchange(other.m_entry, nullptr))
{
}

CStrategyRegistry::CEntryHandle::~CEntryHandle()
{
    if (m_entry != nullptr)
        std::exchange(m_entry, nullptr)->release();
}

// The parameter is taken by value and so already holds a reference of its own. After the swap it
// carries the old entry and releases it on destruction, which also covers self-assignment.
CStrategyRegistry::CEntryHandle&
CStrategyRegistry::CEntryHandle::operator=(CEntryHandle other) noexcept
{
    std::swap(m_entry, other.m_entry);
    return *this;
}

CStrategyRegistry& CStrategyRegistry::getInstance()
{
    // Constructed on the first call, and only once even if several threads arrive together.
    static CStrategyRegistry registry;
    return registry;
}

CStrategyRegistry::CEntry& CStrategyRegistry::entryOf(const std::string& name)
{
    // An unknown name inserts a null handle here, which is then filled; a known name leads back to
    // its existing entry.
    CEntryHandle& slot = m_entries[name];
    if (slot.isNull())
        slot = CEntryHandle(new CEntry(name));
    return *slot;
}

void CStrategyRegistry::registerFabricThickness(const std::string& name,
                                                const PCSI::CFabricThicknessHandle& h)
{
    // Registering a name again replaces the strategy of this kind and leaves the entry's other two
    // slots alone.
    entryOf(name).m_fabricThickness = h;
}

void CStrategyRegistry::registerPressureSetting(const std::string& name,
                                                const PCSI::CPressureSettingHandle& h)
{
    entryOf(name).m_pressureSetting = h;
}

void CStrategyRegistry::registerPressureController(const std::string& name,
                                                   const PCSI::CPressureControllerHandle& h)
{
    entryOf(name).m_pressureController = h;
}

CStrategyRegistry::CEntryHandle CStrategyRegistry::find(const std::string& name) const
{
    const auto found = m_entries.find(name);
    // An unknown name gives a null handle and, unlike entryOf, adds nothing to the map.
    return found != m_entries.end() ? found->second : CEntryHandle();
}

// Visits each entry's filled slots in the order thickness, setting, controller. A false from fn
// ends the walk at once and becomes the result; true also covers an empty registry.
template <class F> bool CStrategyRegistry::forEachStrategy(F fn)
{
    for (auto& [name, entry] : m_entries)
    {
        PCSI::IPCS* const strategies[] = {entry->m_fabricThickness.get(),
                                          entry->m_pressureSetting.get(),
                                          entry->m_pressureController.get()};
        for (PCSI::IPCS* strategy : strategies)
        {
            if (strategy != nullptr && !fn(*strategy))
                return false;
        }
    }
    return true;
}

void CStrategyRegistry::initializeAll(const SYMI::CStepTokenPtr& token)
{
    forEachStrategy([&token](PCSI::IPCS& strategy) {
        strategy.initialize(token);
        return true;
    });
}

bool CStrategyRegistry::readConfigurationAll()
{
    // The first strategy that fails to read ends the walk, so those after it are not asked to
    // read.
    return forEachStrategy([](PCSI::IPCS& strategy) { return strategy.readConfiguration(); });
}

bool CStrategyRegistry::startAll()
{
    forEachStrategy([](PCSI::IPCS& strategy) {
        strategy.start();
        // Returning true keeps the walk going to the last strategy.
        return true;
    });
    return true;
}

} // namespace PCS
