/*
 * Holds raw pointers to observables in three lists and has them write themselves into a reader's
 * typed writer. The instance pointer is atomic, so finding an existing registry takes no lock,
 * while a separate mutex serialises its creation. The registry owns none of its entries: an owner
 * must remove its observable before destroying it, or the next walk calls through a dangling
 * pointer.
 */
#include "serialisation/TCSI/CObservableRegistry.h"

#include "ExternalSource/PrecompiledHeader/CMemObserver.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/IObservable.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace TCSI
{

namespace
{
std::atomic<CObservableRegistry*> s_observableRegistry{nullptr};
std::mutex s_observableRegistryCreation;
} // namespace

CObservableRegistry* CObservableRegistry::getInstance()
{
    if (CObservableRegistry* registry = s_observableRegistry.load())
        return registry;
    // Two threads may both have seen null above. The second to get the lock has to look again, or
    // it would make another registry and the entries added to the first would be lost.
    std::lock_guard<std::mutex> lock(s_observableRegistryCreation);
    if (s_observableRegistry.load() == nullptr)
        s_observableRegistry.store(new CObservableRegistry());
    return s_observableRegistry.load();
}

CObservableRegistry* CObservableRegistry::findInstance()
{
    return s_observableRegistry.load();
}

void CObservableRegistry::deleteInstance()
{
    // The pointer is taken out before the delete, so findInstance gives null from here on, whereas
    // a later getInstance makes a new, empty registry.
    CObservableRegistry* registry = s_observableRegistry.exchange(nullptr);
    TCSI_ASSERT_TEXT(registry != nullptr, "no observable registry to delete");
    delete registry;
}

void CObservableRegistry::addObservable(IObservable* observable)
{
    TCSI_ASSERT(observable != nullptr);
    CMutexGuard guard(m_mutex);
    // Duplicates are not filtered: an observable added twice is written twice and needs two
    // removals.
    m_observables.push_back(observable);
}

void CObservableRegistry::addReactive(IObservable* reactive)
{
    TCSI_ASSERT(reactive != nullptr);
    CMutexGuard guard(m_mutex);
    m_reactives.push_back(reactive);
}

void CObservableRegistry::removeObservable(IObservable* observable)
{
    TCSI_ASSERT(observable != nullptr);
    CMutexGuard guard(m_mutex);
    removeFirst(m_observables, observable);
}

void CObservableRegistry::removeReactive(IObservable* reactive)
{
    TCSI_ASSERT(reactive != nullptr);
    CMutexGuard guard(m_mutex);
    removeFirst(m_reactives, reactive);
}

void CObservableRegistry::addLiveObjectWriter(IObservable* writer)
{
    TCSI_ASSERT(writer != nullptr);
    CMutexGuard guard(m_mutex);
    m_liveObjectWriters.push_back(writer);
}

void CObservableRegistry::writeObservables(BTI::ITypedWriter& writer)
{
    CMutexGuard guard(m_mutex);
    for (IObservable* observable : m_observables)
        observable->writeValue(writer);
}

void CObservableRegistry::writeReactives(BTI::ITypedWriter& writer)
{
    CMutexGuard guard(m_mutex);
    for (IObservable* reactive : m_reactives)
        reactive->writeValue(writer);
}

void CObservableRegistry::writeLiveObjects(BTI::ITypedWriter& writer)
{
    CMutexGuard guard(m_mutex);
    // A single registered writer is enough to replace the built-in statistics; the two outputs are
    // never combined.
    if (!m_liveObjectWriters.empty())
    {
        for (IObservable* liveObjectWriter : m_liveObjectWriters)
            liveObjectWriter->writeValue(writer);
        return;
    }
    for (const auto& [name, statistics] : CMemObserver::getStatistics())
        writer.write(name.c_str()).write(statistics.count).write(statistics.peak);
}

std::size_t CObservableRegistry::getObservableCount()
{
    CMutexGuard guard(m_mutex);
    return m_observables.size();
}

std::size_t CObservableRegistry::getReactiveCount()
{
    CMutexGuard guard(m_mutex);
    return m_reactives.size();
}

// Takes no lock itself, so the caller must hold m_mutex. Erasing moves the later entries down,
// which keeps the registration order.
void CObservableRegistry::removeFirst(std::vector<IObservable*>& list, IObservable* entry)
{
    auto it = std::find(list.begin(), list.end(), entry);
    if (it != list.end())
        list.erase(it);
}

} // namespace TCSI
