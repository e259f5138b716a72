// The process-wide registry of observables: value observables and observable statecharts, each
// list in registration order, and the optional live-object writers.
//
// Made on first use (the exception manager's heap observer is the first in this system) and
// destroyed by the start-up routine's teardown. One mutex guards every operation, including a
// whole write walk, so an observable cannot leave while it writes itself. Registration runs on
// the owners' threads, the walks on the reader's thread.
#pragma once

#include "ExternalSource/PrecompiledHeader/CMutex.h"

#include <vector>

namespace BTI
{
class ITypedWriter;
}

namespace TCSI
{

class IObservable;

class CObservableRegistry
{
public:
    static CObservableRegistry* getInstance();
    // The registry when it exists; never makes one (for owners leaving at the end).
    static CObservableRegistry* findInstance();
    // A fatal assertion when there is none.
    static void deleteInstance();

    // Null arguments are fatal assertions; removing an absent entry does nothing.
    void addObservable(IObservable* observable);
    void addReactive(IObservable* reactive);
    void removeObservable(IObservable* observable);
    void removeReactive(IObservable* reactive);
    void addLiveObjectWriter(IObservable* writer);

    void writeObservables(BTI::ITypedWriter& writer);
    void writeReactives(BTI::ITypedWriter& writer);
    // Without live-object writers: per class of the live-object registry its name, live count
    // and highest count; otherwise what the writers write.
    void writeLiveObjects(BTI::ITypedWriter& writer);

    std::size_t getObservableCount();
    std::size_t getReactiveCount();

private:
    CObservableRegistry() = default;
    ~CObservableRegistry() = default;

    static void removeFirst(std::vector<IObservable*>& list, IObservable* entry);

    CMutex m_mutex;
    std::vector<IObservable*> m_liveObjectWriters;
    std::vector<IObservable*> m_observables;
    std::vector<IObservable*> m_reactives;
};

} // namespace TCSI
