// The framework itself: initialisation, the dispatcher (main thread), the tick and the clock.
//
// OXF::init makes the timeout table, the main thread and, on the real clock, the tick thread,
// which every tick first advances the framework's timeouts and then calls the installed tick hook.
// On the virtual clock there is no tick thread: a test moves time with stepTicks, which per tick
// does the same and then waits until every framework thread is idle, so a test steps through
// time exactly and never sleeps. OXF::start runs the dispatcher, on its own thread or on the
// caller's; OXF::end stops the tick and the dispatcher and deletes them. init, start and end
// belong to the process's main thread; the rest may be called from any thread.
#pragma once

#include <cstdint>

class OMAbstractTickTimerFactory;
class OMThread;

class OXF
{
public:
    enum class Clock
    {
        Real,
        Virtual
    };

    static constexpr uint32_t MainThreadQueueSize = 1000;

    // False when already initialised, or for a zero tick or a zero timeout limit.
    static bool init(int argc = 0, char** argv = nullptr, uint32_t tickMs = 10,
                     uint32_t maxTimeouts = 100, Clock clock = Clock::Real);
    // Starts the dispatcher on a thread of its own (true), or runs it on the calling thread until
    // end() is called from another thread (false).
    static bool start(bool ownThread = true);
    static void end();
    // Stops the tick thread ahead of end(), so that a teardown may delete what the tick hook
    // uses while the framework's threads still run. Nothing when no tick thread runs.
    static void stopTick();
    static bool isInitialized();

    static void setTickTimerFactory(OMAbstractTickTimerFactory* factory);
    static OMAbstractTickTimerFactory* getTickTimerFactory();

    static uint32_t getTickMs();
    static bool isVirtualClock();
    // Ticks since init.
    static uint64_t getTicks();

    // Virtual clock only: n ticks, each advancing the timeouts, calling the tick hook and then
    // waiting until all framework threads are idle. False on the real clock.
    static bool stepTicks(uint32_t n = 1);
    // The same for a duration (rounded up to whole ticks).
    static bool stepMs(uint32_t ms);
    // Blocks until no framework thread has an event to take or is busy with one. Not from a
    // framework thread.
    static void waitAllIdle();

    // Pending timeouts, their high-water mark, the limit and how many were refused.
    static uint32_t getPendingTimeouts();
    static uint32_t getTimeoutHighWaterMark();
    static uint32_t getMaxTimeouts();
    static uint32_t getRefusedTimeouts();

    // Pauses the calling thread for ms milliseconds; at once on the virtual clock
    // or before init.
    static void delay(uint32_t ms);

private:
    friend class OMOSEventFlag;
    static void tick();
    static void tickThreadMain();
    static uint64_t virtualNowMs();
};
