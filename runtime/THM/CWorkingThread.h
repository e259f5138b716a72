// One framework thread handed out by the thread manager, with the owners that run on it.
//
// Made for its first owner with the owner's configured priority, stack size and event-queue
// size. Its name is its owners' names joined with "_" ("No Owner" when all have left), and is
// passed to the operating-system services whenever it changes. A thread whose owners have all
// left is shareable, so the next owner reuses it. Guarded by the thread manager's mutex.
#pragma once

#include "runtime/THMI/IWorkingThread.h"

#include <list>
#include <memory>
#include <string>

namespace THMI
{
class IThreadOwner;
}

namespace THM
{

class CConfigurationItem;

class CWorkingThread : public THMI::IWorkingThread
{
public:
    // Makes and starts the framework thread, named after the owner, and gives it to the owner.
    CWorkingThread(THMI::IThreadOwner* owner, const CConfigurationItem& item);
    // Only without owners (broken invariant otherwise); stops and deletes the framework thread.
    ~CWorkingThread() override;
    CWorkingThread(const CWorkingThread&) = delete;
    CWorkingThread& operator=(const CWorkingThread&) = delete;

    // Joins a shareable thread (broken invariant otherwise).
    void addOwner(THMI::IThreadOwner* owner, const CConfigurationItem& item);
    // The owner must be on this thread (broken invariant otherwise).
    void removeOwner(THMI::IThreadOwner* owner);

    bool isShareable() const { return m_shareable; }
    bool hasOwners() const { return !m_owners.empty(); }

    void getName(std::string& out) const override { out = m_name; }
    const std::string& getName() const { return m_name; }
    uint32_t getThreadId() const override;
    int getPriority() const override { return m_priority; }
    OMThread* getThread() const override { return m_thread.get(); }

private:
    void rebuildName();

    bool m_shareable;
    std::string m_name;
    int m_priority;
    std::unique_ptr<OMThread> m_thread;
    std::list<THMI::IThreadOwner*> m_owners;
};

} // namespace THM
