#include "runtime/MSGI/IThreadDirectory.h"

#include "platform/oxf/OMThread.h"

#include <atomic>

namespace MSGI
{

namespace
{

// Without a directory of its own, the framework answers: the thread whose loop runs on the
// calling thread, with the priority it was made with (the thread manager makes every working
// thread with the operating-system priority of its configuration).
class CFrameworkThreadDirectory : public IThreadDirectory
{
public:
    OMThread* findThread(uint32_t osThreadId) override
    {
        return osThreadId == OMThread::getCurrentOsId() ? OMThread::getCurrentThread() : nullptr;
    }

    uint32_t getThreadPriority(uint32_t osThreadId) override
    {
        OMThread* thread = findThread(osThreadId);
        return thread != nullptr ? static_cast<uint32_t>(thread->getPriority()) : 0;
    }
};

CFrameworkThreadDirectory s_frameworkDirectory;
std::atomic<IThreadDirectory*> s_directory{nullptr};

} // namespace

void IThreadDirectory::setInstance(IThreadDirectory* directory)
{
    s_directory.store(directory, std::memory_order_release);
}

IThreadDirectory& IThreadDirectory::getInstance()
{
    IThreadDirectory* directory = s_directory.load(std::memory_order_acquire);
    return directory != nullptr ? *directory : s_frameworkDirectory;
}

uint32_t IThreadDirectory::getCurrentThreadId()
{
    return OMThread::getCurrentOsId();
}

bool IThreadDirectory::isFrameworkMainThread(const OMThread* thread)
{
    return thread != nullptr && thread == OMThread::getMainThread();
}

} // namespace MSGI
