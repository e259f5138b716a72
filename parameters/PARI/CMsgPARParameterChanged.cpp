#include "parameters/PARI/CMsgPARParameterChanged.h"

#include "runtime/MSGI/LastStates.h"

#include <atomic>

namespace PARI
{

namespace
{

struct SParameterChangedCache
{
    CMutex mutex;
    CParameterPtr slots[PARAMETER_ID_COUNT];
    // Set without the mutex: a read of the cache must not wait for a mark.
    std::atomic<bool> wanted[PARAMETER_ID_COUNT] = {};
};

// Made with the message pool, so the parameters it still holds at exit are released first.
SParameterChangedCache& parameterChangedCache()
{
    CMsgPARParameterChanged::getMemoryPool();
    static SParameterChangedCache cache;
    return cache;
}

} // namespace

CParameterPtr CMsgPARParameterChanged::getLastParameter(int id)
{
    noteSubscribed(id);
    return browseLastParameter(id);
}

CParameterPtr CMsgPARParameterChanged::browseLastParameter(int id)
{
    if (id < 0 || id >= PARAMETER_ID_COUNT)
    {
        return CParameterPtr();
    }
    SParameterChangedCache& cache = parameterChangedCache();
    CMutexGuard guard(cache.mutex);
    return cache.slots[id];
}

void CMsgPARParameterChanged::noteSubscribed(int id)
{
    if (id >= 0 && id < PARAMETER_ID_COUNT)
    {
        parameterChangedCache().wanted[id].store(true, std::memory_order_relaxed);
    }
}

std::vector<int> CMsgPARParameterChanged::getUnpublishedWantedIds()
{
    SParameterChangedCache& cache = parameterChangedCache();
    std::vector<int> ids;
    CMutexGuard guard(cache.mutex);
    for (int id = 0; id < PARAMETER_ID_COUNT; ++id)
    {
        if (cache.wanted[id].load(std::memory_order_relaxed) && cache.slots[id].isNull())
        {
            ids.push_back(id);
        }
    }
    return ids;
}

void CMsgPARParameterChanged::forgetLastParameters()
{
    SParameterChangedCache& cache = parameterChangedCache();
    CParameterPtr forgotten[PARAMETER_ID_COUNT];
    {
        CMutexGuard guard(cache.mutex);
        for (int id = 0; id < PARAMETER_ID_COUNT; ++id)
        {
            forgotten[id] = cache.slots[id];
            cache.slots[id].release();
            cache.wanted[id].store(false, std::memory_order_relaxed);
        }
    }
    // The parameters are released outside the cache lock.
}

void CMsgPARParameterChanged::beforeDelivery(const CParameterPtr& parameter)
{
    const int id = parameter->getId();
    if (id < 0 || id >= PARAMETER_ID_COUNT)
    {
        return;
    }
    SParameterChangedCache& cache = parameterChangedCache();
    CParameterPtr previous;
    {
        CMutexGuard guard(cache.mutex);
        previous = cache.slots[id];
        cache.slots[id] = parameter;
    }
    // The previous parameter is released outside the cache lock.
}

void CMsgPARParameterChanged::appendTraceDetails(std::string& line,
                                                 const CParameterPtr& parameter) const
{
    if (const CVariant* value = parameter->getValue(DEFAULT, false))
    {
        line += " Default=";
        appendText(line, value);
    }
    if (const CVariant* min = parameter->getMin())
    {
        line += " Min=";
        appendText(line, min);
    }
    if (const CVariant* max = parameter->getMax())
    {
        line += " Max=";
        appendText(line, max);
    }
}

// A machine's end forgets it, as every store of what messages told last.
const bool g_lastParametersForgotten =
    MSGI::registerLastState(&CMsgPARParameterChanged::forgetLastParameters);

} // namespace PARI
