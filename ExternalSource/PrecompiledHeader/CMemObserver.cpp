// The live-object registry. The maps and their lock are made on first use and never destroyed,
// so objects destroyed by static destructors still find them. Dead entries stay in the live map
// until the next update erases them.
#include "ExternalSource/PrecompiledHeader/CMemObserver.h"

#include "platform/oxf/OMOSMutex.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace
{

struct CMemObserverRegistry
{
    OMOSMutex mutex;
    std::map<const CMemObserver*, bool> live;
    CMemObserver::StatisticsMap statistics;
};

CMemObserverRegistry& memObserverRegistry()
{
    static CMemObserverRegistry* registry = new CMemObserverRegistry;
    return *registry;
}

std::string memObserverTypeName(const CMemObserver& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && readable != nullptr) ? readable : mangled;
    std::free(readable);
    return name;
}

void memObserverSetLive(const CMemObserver* object, bool alive)
{
    CMemObserverRegistry& registry = memObserverRegistry();
    registry.mutex.lock();
    registry.live[object] = alive;
    registry.mutex.unlock();
}

} // namespace

CMemObserver::CMemObserver()
{
    memObserverSetLive(this, true);
}

CMemObserver::CMemObserver(const CMemObserver&) : CMemObserver() {}

CMemObserver::~CMemObserver()
{
    memObserverSetLive(this, false);
}

CMemObserver::StatisticsMap& CMemObserver::getStatistics()
{
    CMemObserverRegistry& registry = memObserverRegistry();
    registry.mutex.lock();
    for (auto& entry : registry.statistics)
        entry.second.count = 0;
    for (auto it = registry.live.begin(); it != registry.live.end();)
    {
        if (!it->second)
        {
            it = registry.live.erase(it);
            continue;
        }
        CStatistics& record = registry.statistics[memObserverTypeName(*it->first)];
        ++record.count;
        if (record.count > record.peak)
            record.peak = record.count;
        ++it;
    }
    registry.mutex.unlock();
    return registry.statistics;
}
