// The process-wide slot of a manager interface: the one registered manager of that interface,
// set once at start-up, found from any thread, forgotten when the manager goes. A subsystem
// manager registered here is also registered with the system manager for booting, and every
// look-up through get tells the system manager that the caller depends on it, so that it boots
// first; find looks up without that report (hooks, teardown).
//
// Each manager interface keeps one slot in its source file and forwards to it:
//
//     namespace { SYMI::TManagerInstance<IPersistenceMGR> s_instance; }
//
//     IPersistenceMGR::~IPersistenceMGR() { s_instance.forget(this); }
//     void IPersistenceMGR::setInstance(IPersistenceMGR* manager) { s_instance.set(manager); }
//     IPersistenceMGR* IPersistenceMGR::getInstance() { return s_instance.get(); }
//
// A manager the system manager does not boot (the storage device manager) uses
// TManagerInstance<IDeviceMGR, SYMI::eNotBooted>. The slot is constant-initialised and has no
// destructor, so it may be used during static initialisation and destruction.
#pragma once

#include "serialisation/TCSI/assertionFailed.h"

#include <atomic>

namespace THMI
{
class IThreadOwner;
}

namespace SYMI
{

enum EManagerBoot
{
    eBooted,
    eNotBooted
};

// The system manager's side of a slot; nothing when there is no system manager.
void registerManagerForBoot(THMI::IThreadOwner* manager);
void reportManagerRelation(THMI::IThreadOwner* manager);

template <class T, EManagerBoot Boot = eBooted> class TManagerInstance
{
public:
    constexpr TManagerInstance() = default;
    TManagerInstance(const TManagerInstance&) = delete;
    TManagerInstance& operator=(const TManagerInstance&) = delete;

    // A null manager or a second registration is a broken invariant.
    void set(T* manager)
    {
        TCSI_ASSERT(manager != nullptr);
        T* none = nullptr;
        TCSI_ASSERT_TEXT(m_manager.compare_exchange_strong(none, manager),
                         "second manager of one interface");
        if constexpr (Boot == eBooted)
            registerManagerForBoot(manager);
    }

    // The registered manager or null; reports the caller's relation to the system manager.
    T* get() const
    {
        T* manager = m_manager.load();
        if constexpr (Boot == eBooted)
        {
            if (manager != nullptr)
                reportManagerRelation(manager);
        }
        return manager;
    }

    // The registered manager or null, without a report.
    T* find() const { return m_manager.load(); }

    // Forgets the manager when it is the registered one (from the interface's destructor).
    void forget(T* manager)
    {
        T* self = manager;
        m_manager.compare_exchange_strong(self, nullptr);
    }

    // Forgets the registered manager and hands it to the caller.
    T* release() { return m_manager.exchange(nullptr); }

private:
    std::atomic<T*> m_manager{nullptr};
};

} // namespace SYMI
