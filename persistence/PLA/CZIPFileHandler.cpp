/*
 * Routes the factory's open and close requests for "zip" archives into the live handler's table of
 * containers. The instance mutex guards the process-wide pointer and the registration flag, while
 * the handler's own mutex guards the table. Where both are held, the instance mutex is taken
 * first. A callback keeps it for its whole call, so the handler cannot be destroyed under it.
 */
#include "persistence/PLA/CZIPFileHandler.h"

#include "serialisation/TCSI/assertionFailed.h"

namespace PLA
{

namespace
{
CZIPFileHandler* s_zipHandlerInstance = nullptr;
bool s_zipHandlerRegistered = false;
} // namespace

CMutex& CZIPFileHandler::instanceMutex()
{
    // Never destroyed: a container may be asked for while static objects go away.
    static CMutex* mutex = new CMutex();
    return *mutex;
}

CZIPFileHandler::CZIPFileHandler()
{
    CMutexGuard guard(instanceMutex());
    TCSI_ASSERT(s_zipHandlerInstance == nullptr);
    s_zipHandlerInstance = this;
    // The factory refuses a second registration; the callbacks find whichever handler lives.
    if (!s_zipHandlerRegistered)
    {
        SERI::IFileContainer::CFactory::getInstance().registerType("zip", &openCallback,
                                                                   &closeCallback);
        s_zipHandlerRegistered = true;
    }
}

CZIPFileHandler::~CZIPFileHandler()
{
    CMutexGuard instanceGuard(instanceMutex());
    // A callback that was waiting on the instance mutex then meets null and does nothing, instead
    // of reaching a table that is being emptied.
    s_zipHandlerInstance = nullptr;
    CMutexGuard guard(m_mutex);
    m_containers.clear();
}

CZIPFileHandler* CZIPFileHandler::getInstance()
{
    CMutexGuard guard(instanceMutex());
    return s_zipHandlerInstance;
}

void CZIPFileHandler::open(RcPtr<SERI::IFileContainer>& out, const std::string& archiveName)
{
    CMutexGuard guard(m_mutex);
    // For a new name the lookup itself inserts an empty slot, which is filled just below.
    std::unique_ptr<CZIPFileContainer>& container = m_containers[archiveName];
    if (!container)
        container = std::make_unique<CZIPFileContainer>(archiveName);
    out = RcPtr<SERI::IFileContainer>(new CZIPFileContainerProxy(*container));
}

void CZIPFileHandler::close(const std::string& archiveName)
{
    CMutexGuard guard(m_mutex);
    if (archiveName.empty())
    {
        // Closed containers stay in the table, because proxies already handed out hold plain
        // references to them.
        for (auto& entry : m_containers)
            entry.second->close();
        return;
    }
    auto entry = m_containers.find(archiveName);
    if (entry != m_containers.end())
        entry->second->close();
}

void CZIPFileHandler::openCallback(RcPtr<SERI::IFileContainer>& out, const char* archiveName)
{
    // Cleared first, so the opener gets null when there is no handler or no name.
    out = nullptr;
    CMutexGuard guard(instanceMutex());
    if (s_zipHandlerInstance != nullptr && archiveName != nullptr)
        s_zipHandlerInstance->open(out, archiveName);
}

void CZIPFileHandler::closeCallback(const char* archiveName)
{
    CMutexGuard guard(instanceMutex());
    if (s_zipHandlerInstance != nullptr && archiveName != nullptr)
        s_zipHandlerInstance->close(archiveName);
}

} // namespace PLA
