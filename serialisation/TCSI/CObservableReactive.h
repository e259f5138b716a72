// A statechart that diagnostic readers can observe: it writes its thread id, its name and its
// current leaf state (or "not started") into the observable registry's walks.
//
// A generated statechart derives from it instead of directly from OMReactive (a virtual base,
// so the statechart may also derive from other reactive classes). It registers in its
// constructor, before it is bound to a thread; the binding stores the thread's id and, unless a
// name was given, the class's run-time type name ("class NS::Name"); the start marks it
// started. Binding and start run on the owner's thread, writing on the reader's.
#pragma once

#include "platform/oxf/OMReactive.h"
#include "serialisation/TCSI/IObservable.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace TCSI
{

class CObservableReactive : public virtual OMReactive, public IObservable
{
public:
    static constexpr const char* NOT_STARTED = "not started";

    CObservableReactive();
    explicit CObservableReactive(const char* name);
    ~CObservableReactive() override;

    bool startBehavior() override;

    // Thread id, name, then the current leaf state's type name or "not started".
    void writeValue(BTI::ITypedWriter& writer) override;

    // Null until named or bound.
    const char* getObservableName() const;
    uint32_t getObservedThreadId() const { return m_threadId.load(); }
    bool isObservedStarted() const { return m_started.load(); }
    // The type name of the active leaf state ("class NS::Name_State"), or "not started".
    std::string getStateTypeName() const;

protected:
    void onThreadSet(OMThread* thread) override;

private:
    std::atomic<bool> m_started{false};
    mutable std::mutex m_nameMutex;
    std::string m_name;
    bool m_hasName = false;
    std::atomic<uint32_t> m_threadId{0};
};

} // namespace TCSI
