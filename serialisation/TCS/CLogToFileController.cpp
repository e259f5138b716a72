#include "serialisation/TCS/CLogToFileController.h"

#include "persistence/FSAI/IAbstractFactory.h"
#include "platform/oxf/OMThread.h"
#include "platform/win/WinPath.h"
#include "serialisation/SERI/SERIStreamErrors.h"
#include "serialisation/TCS/TCSEvents.h"
#include "serialisation/TCSI/assertionFailed.h"

#include <memory>
#include <set>

namespace TCS
{

CLogToFileController::CLogToFileController(OMThread* thread)
    : OMReactive(thread), m_writeReceiver(*this), m_enableReceiver(*this)
{
    TCSI_ASSERT(thread != nullptr);
    // The receivers were bound to the calling thread: it must be the controller's own.
    TCSI_ASSERT(OMThread::getCurrentThread() == thread);
    OMLeafState& running = root().leaf("running");
    running.on<evTCSLogToFile>([this](evTCSLogToFile& event) {
        addPending(std::move(event.fileName), std::move(event.text));
    });
}

CLogToFileController::~CLogToFileController() = default;

void CLogToFileController::CWriteReceiver::receive(const CMsgTCSWriteLogToFile& message)
{
    m_owner.writeToFile(message.getFilePrefix(), message.getFileName());
}

void CLogToFileController::CEnableReceiver::receive(const CMsgTCSEnableLogToFile& message)
{
    m_owner.m_enabled.store(message.getEnable(), std::memory_order_relaxed);
}

void CLogToFileController::addPending(std::string fileName, std::string text)
{
    m_pending.emplace_back(std::move(fileName), std::move(text));
    ++m_pendingCount;
    while (m_pendingCount > kMaxPending)
    {
        m_pending.pop_front();
        --m_pendingCount;
    }
}

void CLogToFileController::writeToFile(const std::string& prefix, const std::string& name)
{
    if (!name.empty())
    {
        writeOneFile(prefix, name);
        return;
    }
    // Lines without a file name of their own have no file to go to and wait until dropped.
    std::set<std::string> names;
    for (const auto& entry : m_pending)
        if (!entry.first.empty())
            names.insert(entry.first);
    for (const std::string& each : names)
        writeOneFile(prefix, each);
}

void CLogToFileController::writeOneFile(const std::string& prefix, const std::string& name)
{
    const std::string path = prefix + name;
    if (!WinPath::staysInside(path))
    {
        SERI::reportRefusedPath(path.c_str());
        return;
    }
    FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
    TCSI_ASSERT(factory != nullptr);
    // The file is replaced whole: a full disk leaves the previous one rather than a torn one.
    std::unique_ptr<FSAI::IWriter> file(factory->createReplacement(path, ""));
    if (!file || !file->isOk())
        return;
    for (auto entry = m_pending.begin(); entry != m_pending.end();)
    {
        if (entry->first != name)
        {
            ++entry;
            continue;
        }
        std::string line = entry->second;
        line += "\r\n";
        file->write(line.data(), static_cast<int>(line.size()));
        entry = m_pending.erase(entry);
        --m_pendingCount;
    }
    if (!file->close())
        SERI::reportReadWriteError(-1, (path + " cannot be written").c_str());
}

} // namespace TCS
