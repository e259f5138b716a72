// Event flags. A waiter is a record on the waiting thread's stack, linked into its flag; whoever
// ends the wait (signal, or the virtual clock passing the deadline) marks it handed over and, for
// a framework thread, counts that thread as busy again before waking it (see Activity.h).
#include "platform/oxf/OMOSEventFlag.h"

#include "platform/oxf/Activity.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/OXF.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>
#include <vector>

struct OMOSEventFlag::Waiter
{
    uint64_t deadlineMs = 0;
    bool timed = false;
    bool handed = false;
    bool signalled = false;
    bool framework = false;
    Waiter* next = nullptr;
};

namespace
{

std::mutex& omEventFlagRegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<OMOSEventFlag*>& omEventFlagRegistry()
{
    static std::vector<OMOSEventFlag*> flags;
    return flags;
}

} // namespace

OMOSEventFlag::~OMOSEventFlag()
{
    // std::mutex never tells the system it is gone; saying so keeps race detectors from taking a
    // later object at this address for this one.
    pthread_mutex_destroy(m_mutex.native_handle());
}

void OMOSEventFlag::signal()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = true;
    for (Waiter* w = m_waiters; w != nullptr; w = w->next)
    {
        if (w->handed)
            continue;
        w->handed = true;
        w->signalled = true;
        if (w->framework)
            oxf::Activity::add();
    }
    m_changed.notify_all();
}

void OMOSEventFlag::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = false;
}

bool OMOSEventFlag::isSignalled() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_signalled;
}

bool OMOSEventFlag::wait(int32_t timeoutMs)
{
    const bool virtualWait = timeoutMs > 0 && OXF::isVirtualClock();
    if (virtualWait)
    {
        std::lock_guard<std::mutex> lock(omEventFlagRegistryMutex());
        omEventFlagRegistry().push_back(this);
    }
    // Until the clock moves, what is queued for a framework thread waiting on it cannot be
    // taken. The thread itself still counts as busy here, so the count cannot reach zero early.
    OMThread* sleeper = virtualWait ? OMThread::getCurrentThread() : nullptr;
    if (sleeper != nullptr)
        sleeper->beginVirtualSleep();
    bool result = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_signalled)
        {
            result = true;
        }
        else if (timeoutMs != 0)
        {
            Waiter waiter;
            waiter.framework = OMThread::getCurrentThread() != nullptr;
            waiter.timed = virtualWait;
            if (virtualWait)
                waiter.deadlineMs = OXF::virtualNowMs() + static_cast<uint64_t>(timeoutMs);
            waiter.next = m_waiters;
            m_waiters = &waiter;
            if (waiter.framework)
                oxf::Activity::remove();
            if (timeoutMs < 0 || virtualWait)
            {
                m_changed.wait(lock, [&] { return waiter.handed; });
            }
            else
            {
                const auto deadline =
                    std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
                m_changed.wait_until(lock, deadline, [&] { return waiter.handed; });
            }
            for (Waiter** link = &m_waiters; *link != nullptr; link = &(*link)->next)
            {
                if (*link == &waiter)
                {
                    *link = waiter.next;
                    break;
                }
            }
            if (waiter.framework && !waiter.handed)
                oxf::Activity::add();
            result = waiter.signalled;
        }
    }
    if (sleeper != nullptr)
        sleeper->endVirtualSleep();
    if (virtualWait)
    {
        std::lock_guard<std::mutex> lock(omEventFlagRegistryMutex());
        auto& flags = omEventFlagRegistry();
        auto it = std::find(flags.begin(), flags.end(), this);
        if (it != flags.end())
            flags.erase(it);
    }
    return result;
}

void OMOSEventFlag::expireWaiters(uint64_t nowMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    bool any = false;
    for (Waiter* w = m_waiters; w != nullptr; w = w->next)
    {
        if (w->handed || !w->timed || w->deadlineMs > nowMs)
            continue;
        w->handed = true;
        any = true;
        if (w->framework)
            oxf::Activity::add();
    }
    if (any)
        m_changed.notify_all();
}

void OMOSEventFlag::onVirtualTime(uint64_t nowMs)
{
    std::lock_guard<std::mutex> lock(omEventFlagRegistryMutex());
    for (OMOSEventFlag* flag : omEventFlagRegistry())
        flag->expireWaiters(nowMs);
}
