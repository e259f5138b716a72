/*
 * Fills, orders and searches the list of key code entries behind the process's one map. Both ways
 * of filling it, read and loadFromStore, end in tidyEntries, which drops the placeholders made by
 * create and sorts the rest; findEntry relies on that order. The pointer to the process's map is
 * shared state and is touched only under instanceMutex, while loading and deleting happen outside
 * the lock.
 */
#include "machine_control/VFM/CKeyCodeMap.h"

#include "machine_control/VFM/VFMTraceZone.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "serialisation/SERI/Declare.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <mutex>

namespace VFM
{

namespace
{

// A local static is built on first use, and only once even with several threads, so the mutex also
// works during the static initialisation of other files.
std::mutex& instanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Returned by reference so that callers can replace the pointer; they must hold instanceMutex.
// Being a raw pointer, it deletes nothing at exit: the map lives until deleteInstance.
CKeyCodeMap*& instance()
{
    static CKeyCodeMap* map = nullptr;
    return map;
}

// A stored element of another class: read as an entry would be, then left out.
class CForeignElement : public CKeyCodeMapEntry
{
public:
    // Derives from the entry class so that it fits into the entries and reads the same attributes;
    // its type alone marks it for removal.
    explicit CForeignElement(std::string className) : m_className(std::move(className)) {}
    const char* getName() const override { return m_className.c_str(); }

private:
    std::string m_className;
};

} // namespace

CKeyCodeMap& CKeyCodeMap::createInstance()
{
    auto map = std::make_unique<CKeyCodeMap>();
    // The result is dropped on purpose: a map that failed to load is still installed and answers
    // lookups.
    static_cast<void>(map->loadFromStore());
    return installInstance(std::move(map));
}

CKeyCodeMap& CKeyCodeMap::getInstance()
{
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        if (instance() != nullptr)
            return *instance();
    }
    // Loading waits for the persistence thread: not under the lock. Two first callers may both
    // load; the first to finish is kept.
    auto map = std::make_unique<CKeyCodeMap>();
    static_cast<void>(map->loadFromStore());
    std::lock_guard<std::mutex> lock(instanceMutex());
    // The loser's map stays in the local pointer and is destroyed on return, after the lock, which
    // was declared later, has been released.
    if (instance() == nullptr)
        instance() = map.release();
    return *instance();
}

void CKeyCodeMap::deleteInstance()
{
    CKeyCodeMap* map = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        // Taken out under the lock, deleted after it, so the destructor never runs with the mutex
        // held. A later getInstance would load a new map.
        map = instance();
        instance() = nullptr;
    }
    delete map;
}

CKeyCodeMap& CKeyCodeMap::installInstance(std::unique_ptr<CKeyCodeMap> map)
{
    TCSI_ASSERT(map != nullptr);
    std::lock_guard<std::mutex> lock(instanceMutex());
    TCSI_ASSERT_TEXT(instance() == nullptr, "a second key code map");
    instance() = map.release();
    return *instance();
}

CKeyCodeMap::~CKeyCodeMap() = default;

void CKeyCodeMap::serializeAttributes(SERI::ISerContext& context)
{
    SERI::declare(context, "Entries", m_entries, this);
}

void CKeyCodeMap::read(SERI::IInputStreamer& streamer)
{
    // Until tidyEntries has run, the entries may hold placeholders and stand in stored order, so
    // no lookup may come in between.
    SERI::IComplexType::read(streamer);
    tidyEntries();
}

SERI::IComplexType* CKeyCodeMap::create(const std::string& className)
{
    if (className == CKeyCodeMapEntry::CLASS_NAME)
        return new CKeyCodeMapEntry();
    trace(TCSI::eError, std::string(CLASS_NAME) + ": element of class \"" + className +
                            "\" is no " + CKeyCodeMapEntry::CLASS_NAME + " and is left out");
    return new CForeignElement(className);
}

bool CKeyCodeMap::loadFromStore()
{
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence == nullptr)
        return false;
    const bool loaded = persistence->loadObject(this);
    // A load that failed half way keeps what it read, tidied like a whole map.
    tidyEntries();
    return loaded;
}

const CKeyCodeMapEntry* CKeyCodeMap::findEntry(uint16_t virtualFunctionCode) const
{
    // Signed indexes let an empty map start with high at -1 and skip the loop. With codes 3, 7, 12
    // and 12 wanted, the middle is first 1 (7, too small), then 2, a hit. Among equal codes the
    // one hit first is returned, not necessarily the first stored: of three equal ones, the
    // second.
    int32_t low = 0;
    int32_t high = static_cast<int32_t>(m_entries.size()) - 1;
    while (low <= high)
    {
        const int32_t middle = (low + high) / 2;
        const uint16_t code = m_entries[static_cast<size_t>(middle)]->getVirtualFunctionCode();
        if (code < virtualFunctionCode)
            low = middle + 1;
        else if (virtualFunctionCode < code)
            high = middle - 1;
        else
            return m_entries[static_cast<size_t>(middle)].get();
    }
    return nullptr;
}

bool CKeyCodeMap::hasKeyCode(uint16_t virtualFunctionCode, uint16_t keyCode) const
{
    // Scans the whole list because several entries may share a code, and findEntry would show only
    // one of them.
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
        return entry->getVirtualFunctionCode() == virtualFunctionCode && entry->hasKeyCode(keyCode);
    });
}

void CKeyCodeMap::tidyEntries()
{
    std::erase_if(m_entries, [](const std::unique_ptr<CKeyCodeMapEntry>& entry) {
        return dynamic_cast<const CForeignElement*>(entry.get()) != nullptr;
    });
    // Must be a stable sort, or entries with equal codes would lose their stored order.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
        return a->getVirtualFunctionCode() < b->getVirtualFunctionCode();
    });
}

} // namespace VFM
