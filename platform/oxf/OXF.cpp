// Framework start-up and shutdown, the tick (a thread of its own on the real clock, the caller
// of stepTicks on the virtual one) and the framework-wide queries.
#include "platform/oxf/OXF.h"

#include "platform/oxf/Activity.h"
#include "platform/oxf/OMAbstractTickTimerFactory.h"
#include "platform/oxf/OMOSEventFlag.h"
#include "platform/oxf/OMThread.h"
#include "platform/oxf/TimeoutTable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <thread>

namespace
{

// Constant-initialised, so a tick hook may be installed from any static initialiser.
constinit std::atomic<OMAbstractTickTimerFactory*> s_oxfTickFactory{nullptr};
constinit std::atomic<OMThread*> s_oxfMainThread{nullptr};
constinit std::atomic<bool> s_oxfInitialized{false};
constinit std::atomic<bool> s_oxfVirtual{false};
constinit std::atomic<uint32_t> s_oxfTickMs{0};
constinit std::atomic<uint64_t> s_oxfTicks{0};

struct OxfTickThread
{
    std::mutex mutex;
    std::condition_variable stopRequested;
    bool stopping = false;
    // A timeout was armed since the thread last looked: it may be due before the next tick.
    bool armed = false;
    // The steady clock's millisecond the waiting thread wakes at; 0 while it looks at the table
    // (not waiting), when any timeout armed makes it look again.
    uint64_t wakeAtMs = 0;
    std::thread thread;
};

OxfTickThread& oxfTickThread()
{
    static OxfTickThread tick;
    return tick;
}

// A timeout due no earlier than the waiting thread wakes anyway needs no wake: most are armed
// for a whole number of ticks and fall due at a tick.
void wakeTickThreadForTimeout(uint64_t dueMs)
{
    OxfTickThread& tick = oxfTickThread();
    bool notify = false;
    {
        std::lock_guard<std::mutex> lock(tick.mutex);
        if (tick.wakeAtMs != 0 && dueMs >= tick.wakeAtMs)
            return;
        notify = tick.wakeAtMs != 0;
        tick.armed = true;
    }
    if (notify)
        tick.stopRequested.notify_all();
}

std::mutex& oxfLifecycleMutex()
{
    static std::mutex mutex;
    return mutex;
}

void stopTickThread()
{
    OxfTickThread& tick = oxfTickThread();
    if (tick.thread.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(tick.mutex);
            tick.stopping = true;
        }
        tick.stopRequested.notify_all();
        tick.thread.join();
    }
}

} // namespace

bool OXF::init(int argc, char** argv, uint32_t tickMs, uint32_t maxTimeouts, Clock clock)
{
    (void)argc;
    (void)argv;
    std::lock_guard<std::mutex> lifecycle(oxfLifecycleMutex());
    if (s_oxfInitialized.load() || tickMs == 0 || maxTimeouts == 0)
        return false;
    oxf::TimeoutTable::instance().open(maxTimeouts, clock == Clock::Real);
    oxf::TimeoutTable::instance().setArmHook(clock == Clock::Real ? &wakeTickThreadForTimeout
                                                                  : nullptr);
    s_oxfTicks.store(0);
    s_oxfTickMs.store(tickMs);
    s_oxfVirtual.store(clock == Clock::Virtual);
    s_oxfMainThread.store(new OMThread("MainThread", 0, 0, MainThreadQueueSize));
    if (OMAbstractTickTimerFactory* factory = s_oxfTickFactory.load())
        factory->onInit(tickMs);
    if (clock == Clock::Real)
    {
        OxfTickThread& tick = oxfTickThread();
        tick.stopping = false;
        tick.thread = std::thread(&OXF::tickThreadMain);
    }
    s_oxfInitialized.store(true);
    return true;
}

bool OXF::start(bool ownThread)
{
    OMThread* main = s_oxfMainThread.load();
    if (!s_oxfInitialized.load() || main == nullptr || main->isRunning())
        return false;
    if (ownThread)
        return main->start();
    main->runOnCallingThread();
    return true;
}

void OXF::end()
{
    std::lock_guard<std::mutex> lifecycle(oxfLifecycleMutex());
    if (!s_oxfInitialized.load())
        return;
    stopTickThread();
    OMThread* main = s_oxfMainThread.exchange(nullptr);
    delete main;
    oxf::TimeoutTable::instance().close();
    s_oxfTickMs.store(0);
    s_oxfInitialized.store(false);
}

void OXF::stopTick()
{
    std::lock_guard<std::mutex> lifecycle(oxfLifecycleMutex());
    stopTickThread();
}

bool OXF::isInitialized()
{
    return s_oxfInitialized.load();
}

void OXF::setTickTimerFactory(OMAbstractTickTimerFactory* factory)
{
    s_oxfTickFactory.store(factory);
}

OMAbstractTickTimerFactory* OXF::getTickTimerFactory()
{
    return s_oxfTickFactory.load();
}

uint32_t OXF::getTickMs()
{
    return s_oxfTickMs.load();
}

bool OXF::isVirtualClock()
{
    return s_oxfVirtual.load();
}

uint64_t OXF::getTicks()
{
    return s_oxfTicks.load();
}

uint64_t OXF::virtualNowMs()
{
    return s_oxfTicks.load() * s_oxfTickMs.load();
}

void OXF::tick()
{
    const uint64_t now = s_oxfTicks.fetch_add(1) + 1;
    oxf::TimeoutTable::instance().tick(now);
    if (s_oxfVirtual.load())
        OMOSEventFlag::onVirtualTime(now * s_oxfTickMs.load());
    if (OMAbstractTickTimerFactory* factory = s_oxfTickFactory.load())
        factory->onTick();
}

void OXF::tickThreadMain()
{
    using Clock = std::chrono::steady_clock;
    OxfTickThread& tick = oxfTickThread();
    oxf::TimeoutTable& timeouts = oxf::TimeoutTable::instance();
    const auto period = std::chrono::milliseconds(s_oxfTickMs.load());
    auto next = Clock::now() + period;
    for (;;)
    {
        timeouts.fireDue();
        // Woken at the next tick, or earlier for a timeout due before it. One still due after
        // fireDue (its full queue refused it) waits for the tick, as before.
        auto wake = next;
        const uint64_t dueMs = timeouts.nextDueMs();
        const Clock::time_point due{std::chrono::milliseconds(dueMs)};
        if (dueMs != std::numeric_limits<uint64_t>::max() && due < wake && due > Clock::now())
            wake = due;
        {
            std::unique_lock<std::mutex> lock(tick.mutex);
            tick.wakeAtMs = std::max<uint64_t>(
                1, static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             wake.time_since_epoch())
                                             .count()));
            tick.stopRequested.wait_until(lock, wake, [&] { return tick.stopping || tick.armed; });
            tick.wakeAtMs = 0;
            if (tick.stopping)
                return;
            if (tick.armed)
            {
                tick.armed = false;
                continue;
            }
        }
        if (Clock::now() >= next)
        {
            next += period;
            OXF::tick();
        }
    }
}

bool OXF::stepTicks(uint32_t n)
{
    if (!s_oxfInitialized.load() || !s_oxfVirtual.load())
        return false;
    waitAllIdle();
    for (uint32_t i = 0; i < n; ++i)
    {
        tick();
        waitAllIdle();
    }
    return true;
}

void OXF::delay(uint32_t ms)
{
    if (ms == 0)
        return;
    if (!isVirtualClock())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // A flag nobody signals: its timed wait follows the virtual clock.
    OMOSEventFlag never;
    never.wait(static_cast<int32_t>(ms));
}

bool OXF::stepMs(uint32_t ms)
{
    const uint32_t tickMs = s_oxfTickMs.load();
    if (tickMs == 0)
        return false;
    return stepTicks((ms + tickMs - 1) / tickMs);
}

void OXF::waitAllIdle()
{
    oxf::Activity::waitIdle();
}

uint32_t OXF::getPendingTimeouts()
{
    return oxf::TimeoutTable::instance().pending();
}

uint32_t OXF::getTimeoutHighWaterMark()
{
    return oxf::TimeoutTable::instance().highWaterMark();
}

uint32_t OXF::getMaxTimeouts()
{
    return oxf::TimeoutTable::instance().capacity();
}

uint32_t OXF::getRefusedTimeouts()
{
    return oxf::TimeoutTable::instance().refusedCount();
}

OMThread* OMThread::getMainThread()
{
    return s_oxfMainThread.load();
}
