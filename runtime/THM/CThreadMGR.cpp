/*
 * Ties thread owners, configuration items and working threads together under one recursive mutex.
 * Registration finds or makes the item under the owner's name, gives the owner a free working
 * thread or a new one, and enters that thread in m_threads. A priority lookup goes from id to
 * name, from name to item and from item to priority, so names double as configuration keys. The
 * operating-system services are needed from the constructor on, and the window thread provider as
 * soon as an owner that wants it registers.
 */
#include "runtime/THM/CThreadMGR.h"

#include "platform/oxf/OMThread.h"
#include "runtime/OSSI/IOSServiceMGR.h"
#include "runtime/THM/CConfigurationLoader.h"
#include "runtime/THMI/IThreadOwner.h"
#include "runtime/THMI/IWinThread.h"
#include "serialisation/BTI/ITypedWriter.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <cstdio>

namespace THM
{

namespace
{
CThreadMGR* s_threadMGRInstance = nullptr;
}

void CThreadMGR::createInstance()
{
    TCSI_ASSERT(s_threadMGRInstance == nullptr);
    s_threadMGRInstance = new CThreadMGR();
}

CThreadMGR* CThreadMGR::getInstance()
{
    TCSI_ASSERT(s_threadMGRInstance != nullptr);
    return s_threadMGRInstance;
}

bool CThreadMGR::hasInstance()
{
    return s_threadMGRInstance != nullptr;
}

void CThreadMGR::deleteInstance()
{
    // The pointer is cleared only after the destructor has finished, so a thread that is still
    // ending can reach the manager through getInstance while it is being joined.
    delete getInstance();
    s_threadMGRInstance = nullptr;
}

CThreadMGR::CThreadMGR()
{
    // This names the creating thread but makes no entry in m_threads, so findThread answers null
    // for it.
    registerThreadName("Main");
    // Owners missing from the file, or all of them without a readable file, get their defaults.
    m_configLoaded = CConfigurationLoader::load(m_configuration);
    // Values outside their bounds would stop the boot (a queue too small for the system's own
    // bursts) or take the host's memory (a huge queue or stack): each is refused and reported
    // here, and the owner's default takes its place when the owner registers.
    for (auto& [name, item] : m_configuration)
        item->checkBounds(name, m_refusedConfiguration);
    for (const std::string& line : m_refusedConfiguration)
        std::fprintf(stderr, "%s\n", line.c_str());
}

CThreadMGR::~CThreadMGR()
{
    // Nothing runs on the threads any more: all are asked to end at once, then each is joined,
    // so the process does not wait for one thread to wake and end before asking the next.
    for (auto& [id, worker] : m_workers)
        worker->getThread()->requestStop();
    // A thread still ending may ask for another thread's name: every one is joined before any
    // worker goes, and the workers leave the table under its lock, so no such reader meets a
    // worker being freed.
    for (auto& [id, worker] : m_workers)
        worker->getThread()->stop();
    // Declared outside the inner block, so the workers are freed after the mutex is released. Each
    // worker's destructor asserts that it has no owners, so all owners must have unregistered
    // before the manager is deleted.
    std::map<uint32_t, std::unique_ptr<CWorkingThread>> workers;
    {
        CMutexGuard guard(m_mutex);
        workers.swap(m_workers);
        m_threads.clear();
    }
}

CConfigurationItem& CThreadMGR::getConfiguration(THMI::IThreadOwner* owner)
{
    // For an unknown name the lookup inserts a null entry, which is filled at once. Later code can
    // therefore use every item in the map without a null check.
    auto& item = m_configuration[owner->getName()];
    if (!item)
        item = std::make_unique<CConfigurationItem>(owner->getPriority(), owner->getThreadHint(),
                                                    false, owner->getStackSize(),
                                                    CConfigurationItem::DEFAULT_EVENT_QUEUE_SIZE);
    else
        item->useDefaults(owner->getPriority(), owner->getStackSize(),
                          CConfigurationItem::DEFAULT_EVENT_QUEUE_SIZE);
    return *item;
}

void CThreadMGR::registerThreadOwner(THMI::IThreadOwner* owner)
{
    TCSI_ASSERT(owner != nullptr);
    // The window thread branch calls registerThread, which locks this mutex again; that works
    // because the mutex is recursive.
    CMutexGuard guard(m_mutex);
    if (owner->wantsWinThread())
    {
        OMThread* winThread = THMI::IWinThread::getInstance()->getThread();
        TCSI_ASSERT(winThread != nullptr);
        owner->setThread(winThread);
        registerThread(winThread, "WinThread");
        return;
    }
    const CConfigurationItem& item = getConfiguration(owner);
    for (auto& [id, worker] : m_workers)
    {
        // A worker without owners is taken whatever its priority, because addOwner then applies
        // the new owner's. One that still has owners would need an equal priority and both sides
        // shareable.
        bool reusable = !worker->hasOwners() || (worker->getPriority() == item.getWin32Priority() &&
                                                 item.isShareable() && worker->isShareable());
        if (reusable)
        {
            worker->addOwner(owner, item);
            // Puts back the entry that unregisterThreadOwner set to null when the previous owner
            // left.
            m_threads[id] = worker->getThread();
            return;
        }
    }
    auto worker = std::make_unique<CWorkingThread>(owner, item);
    // The id must be read before the move below, which leaves worker null.
    uint32_t id = worker->getThreadId();
    m_threads[id] = worker->getThread();
    m_workers[id] = std::move(worker);
}

void CThreadMGR::unregisterThreadOwner(THMI::IThreadOwner* owner)
{
    TCSI_ASSERT(owner != nullptr);
    // getThread asserts on a missing thread, so an owner that never got one, or has already left,
    // is turned away first.
    if (owner->wantsWinThread() || !owner->hasThread())
        return;
    CMutexGuard guard(m_mutex);
    uint32_t id = owner->getThread()->getOsId();
    auto worker = m_workers.find(id);
    if (worker != m_workers.end())
        worker->second->removeOwner(owner);
    // The worker itself stays in m_workers for the next owner; meanwhile findThread answers null
    // for its id.
    m_threads[id] = nullptr;
}

void CThreadMGR::registerThread(OMThread* thread, const char* name)
{
    TCSI_ASSERT(name != nullptr && thread != nullptr);
    CMutexGuard guard(m_mutex);
    auto& item = m_configuration[name];
    // A name missing from the configuration gets abstract priority 0, which mapPriority turns into
    // 2, the most urgent. The item made here is also what getThreadPriority finds later under this
    // name.
    if (!item)
        item = std::make_unique<CConfigurationItem>(0, false, false, 0,
                                                    CConfigurationItem::DEFAULT_EVENT_QUEUE_SIZE);
    else
        item->useDefaults(0, 0, CConfigurationItem::DEFAULT_EVENT_QUEUE_SIZE);
    thread->setPriority(item->getWin32Priority());
    uint32_t id = thread->getOsId();
    nameThread(id, name);
    m_threads[id] = thread;
}

void CThreadMGR::registerThreadName(const char* name)
{
    TCSI_ASSERT(name != nullptr);
    CMutexGuard guard(m_mutex);
    nameThread(OMThread::getCurrentOsId(), name);
}

void CThreadMGR::nameThread(uint32_t threadId, const std::string& name)
{
    OSSI::IOSServiceMGR::getInstance()->registerThreadName(threadId, name.c_str());
    m_names[threadId] = name;
}

OMThread* CThreadMGR::findThread(uint32_t threadId)
{
    CMutexGuard guard(m_mutex);
    auto it = m_threads.find(threadId);
    return it == m_threads.end() ? nullptr : it->second;
}

// Returns out itself, so the call can stand inside an expression, as in getThreadPriority.
std::string& CThreadMGR::getThreadName(std::string& out, uint32_t threadId)
{
    CMutexGuard guard(m_mutex);
    if (auto worker = m_workers.find(threadId); worker != m_workers.end())
        out = worker->second->getName();
    else if (auto name = m_names.find(threadId); name != m_names.end())
        out = name->second;
    else
        out = "???";
    return out;
}

int CThreadMGR::getThreadPriority(uint32_t threadId)
{
    CMutexGuard guard(m_mutex);
    std::string name;
    // This works because a worker with one owner bears exactly that owner's name, the key of its
    // item. A thread named only through registerThreadName, such as "Main", has an item only if
    // the configuration holds one under that name.
    auto item = m_configuration.find(getThreadName(name, threadId));
    TCSI_ASSERT(item != m_configuration.end());
    return item->second->getWin32Priority();
}

void CThreadMGR::getWorkingThreads(std::list<THMI::IWorkingThread*>& out, uint32_t limit)
{
    CMutexGuard guard(m_mutex);
    for (auto& [id, worker] : m_workers)
        if (static_cast<uint32_t>(worker->getPriority()) <= limit)
            out.push_back(worker.get());
}

bool CThreadMGR::reportRefusedConfiguration(std::string& out)
{
    CMutexGuard guard(m_mutex);
    out.clear();
    for (const std::string& line : m_refusedConfiguration)
        out += (out.empty() ? "" : "\n") + line;
    return !m_refusedConfiguration.empty();
}

bool CThreadMGR::reportMissingConfiguration(std::string& out)
{
    CMutexGuard guard(m_mutex);
    if (!m_configLoaded)
    {
        out = std::string("Configuration file '") + CONFIGURATION_FILE + "' not found";
        return true;
    }
    // The heading is written even when no owner is missing, so the text counts only when the
    // answer is true.
    out = "Following Thread-Owners have no configuration:";
    bool missing = false;
    for (auto& [name, item] : m_configuration)
    {
        // Unconfigured items are made at registration, so the list covers only the names
        // registered so far.
        if (!item->isConfigured())
        {
            out += "\n    - ";
            out += name;
            missing = true;
        }
    }
    return missing;
}

void CThreadMGR::writeThreadNames(BTI::ITypedWriter& writer)
{
    CMutexGuard guard(m_mutex);
    for (auto& [id, worker] : m_workers)
        writer.write(id).write(worker->getName());
    for (auto& [id, name] : m_names)
        writer.write(id).write(name);
}

} // namespace THM
