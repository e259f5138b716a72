/*
 * Starts a framework thread for its first owner and keeps the owner list, priority and name in
 * step as owners come and go. Every change of owners ends in rebuildName, since the name is built
 * from the list. The thread outlives its owners: with an empty list it stays, marked shareable,
 * until addOwner gives it to the next one.
 */
#include "runtime/THM/CWorkingThread.h"

#include "platform/oxf/OMThread.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/THM/CConfigurationItem.h"
#include "runtime/THMI/IThreadOwner.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <algorithm>

namespace THM
{

// m_priority is declared before m_thread, so it is already set when the framework thread is made
// with it.
CWorkingThread::CWorkingThread(THMI::IThreadOwner* owner, const CConfigurationItem& item)
    : m_shareable(item.isShareable()), m_priority(item.getWin32Priority()),
      m_thread(std::make_unique<OMThread>(owner->getName(), m_priority, item.getStackSize(),
                                          item.getEventQueueSize()))
{
    const bool started = m_thread->start();
    TCSI_ASSERT(started);
    owner->setThread(m_thread.get());
    m_owners.push_back(owner);
    rebuildName();
}

CWorkingThread::~CWorkingThread()
{
    TCSI_ASSERT(m_owners.empty());
    // The framework thread stops and is joined here: nothing runs on it once its owners are gone.
}

void CWorkingThread::addOwner(THMI::IThreadOwner* owner, const CConfigurationItem& item)
{
    TCSI_ASSERT(m_shareable);
    m_shareable = item.isShareable();
    if (m_owners.empty())
    {
        // Only an owner taking over an empty thread sets the priority; registerThreadOwner lets
        // others join only at an equal one.
        m_priority = item.getWin32Priority();
        m_thread->setPriority(m_priority);
    }
    owner->setThread(m_thread.get());
    m_owners.push_back(owner);
    rebuildName();
}

void CWorkingThread::removeOwner(THMI::IThreadOwner* owner)
{
    auto it = std::find(m_owners.begin(), m_owners.end(), owner);
    TCSI_ASSERT(it != m_owners.end());
    owner->setThread(nullptr);
    m_owners.erase(it);
    // Without this, the assertion in addOwner would stop the next owner from taking the thread.
    if (m_owners.empty())
        m_shareable = true;
    rebuildName();
}

uint32_t CWorkingThread::getThreadId() const
{
    return m_thread->getOsId();
}

void CWorkingThread::rebuildName()
{
    m_name.clear();
    for (THMI::IThreadOwner* owner : m_owners)
    {
        if (!m_name.empty())
            m_name += '_';
        m_name += owner->getName();
    }
    if (m_owners.empty())
        m_name = "No Owner";
    OSSI::IOSServiceMGR::getInstance()->registerThreadName(getThreadId(), m_name.c_str());
}

} // namespace THM
