#include "platform/oxf/tests/OxfTestSupport.h"

#include "platform/oxf/OMAbstractTickTimerFactory.h"
#include "platform/oxf/OMOSEventFlag.h"
#include "platform/oxf/OMOSMutex.h"

#include <atomic>
#include <cstdio>
#include <thread>

namespace
{

TEST(OXFLifecycleTest, InitReportsMisuse)
{
    EXPECT_FALSE(OXF::init(0, nullptr, 0, 100));
    EXPECT_FALSE(OXF::init(0, nullptr, 10, 0));
    EXPECT_EQ(OMThread::getMainThread(), nullptr);
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
    EXPECT_FALSE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
    EXPECT_TRUE(OXF::isInitialized());
    EXPECT_NE(OMThread::getMainThread(), nullptr);
    EXPECT_EQ(OMThread::getMainThread()->getQueueSize(), OXF::MainThreadQueueSize);
    ASSERT_TRUE(OXF::start());
    EXPECT_FALSE(OXF::start());
    OXF::end();
    EXPECT_FALSE(OXF::isInitialized());
    EXPECT_EQ(OMThread::getMainThread(), nullptr);
    OXF::end(); // a second end does nothing
}

TEST(OXFLifecycleTest, DispatcherCanRunOnTheCallingThread)
{
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
    OMOSEventFlag taken;
    std::atomic<uint32_t> takenOn{0};
    class Signaller : public OMReactive
    {
    public:
        Signaller(OMOSEventFlag& flag, std::atomic<uint32_t>& on)
            : OMReactive(OMThread::getMainThread())
        {
            root().leaf("S").on<evA>([&flag, &on] {
                on.store(OMThread::getCurrentOsId());
                flag.signal();
            });
            setShouldDelete(false);
        }
    } r(taken, takenOn);
    ASSERT_TRUE(r.startBehavior());
    ASSERT_TRUE(r.send(new evA));
    uint32_t dispatcherId = 0;
    std::thread dispatcher([&dispatcherId] {
        dispatcherId = OMThread::getCurrentOsId();
        EXPECT_TRUE(OXF::start(false));
    });
    EXPECT_TRUE(taken.wait());
    OXF::end();
    dispatcher.join();
    EXPECT_EQ(takenOn.load(), dispatcherId);
}

TEST(OXFLifecycleTest, StepTicksNeedsTheVirtualClock)
{
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
    EXPECT_TRUE(OXF::isVirtualClock());
    EXPECT_TRUE(OXF::stepMs(25));
    EXPECT_EQ(OXF::getTicks(), 3u);
    OXF::end();
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Real));
    EXPECT_FALSE(OXF::isVirtualClock());
    EXPECT_FALSE(OXF::stepTicks(1));
    OXF::end();
}

// The real clock: the tick thread calls the hook; the test waits for it, it does not sleep.
TEST(OXFLifecycleTest, RealClockTicksThroughTheHook)
{
    class Hook : public OMAbstractTickTimerFactory
    {
    public:
        void onTick() override
        {
            if (++ticks == 3)
                flag.signal();
        }
        std::atomic<int> ticks{0};
        OMOSEventFlag flag;
    } hook;
    OXF::setTickTimerFactory(&hook);
    ASSERT_TRUE(OXF::init(0, nullptr, 1, 100, OXF::Clock::Real));
    EXPECT_TRUE(hook.flag.wait());
    OXF::end();
    OXF::setTickTimerFactory(nullptr);
    EXPECT_GE(OXF::getTicks(), 3u);
}

// On the real clock the tick thread posts due timeouts to a statechart on another thread.
TEST(OXFLifecycleTest, RealClockFiresTimeouts)
{
    ASSERT_TRUE(OXF::init(0, nullptr, 1, 100, OXF::Clock::Real));
    {
        OMThread thread("Worker");
        ASSERT_TRUE(thread.start());
        OMOSEventFlag fired;
        class Timed : public OMReactive
        {
        public:
            Timed(OMThread* t, OMOSEventFlag& flag) : OMReactive(t)
            {
                OMLeafState& waiting = root().leaf("Waiting");
                OMLeafState& done = root().leaf("Done");
                waiting.timeout(1, 5, done);
                done.onEntry([&flag] { flag.signal(); });
                setShouldDelete(false);
            }
        } timed(&thread, fired);
        ASSERT_TRUE(timed.startBehavior());
        EXPECT_TRUE(fired.wait());
        OXF::waitAllIdle();
        EXPECT_STREQ(timed.getCurrentStateName(), "Done");
    }
    OXF::end();
}

TEST(OMThreadDeathTest, DeletingAThreadOnItselfStopsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* thread = new OMThread("Doomed");
            class Killer : public OMReactive
            {
            public:
                explicit Killer(OMThread* t) : OMReactive(t)
                {
                    root().leaf("S").on<evA>([t] { delete t; });
                    setShouldDelete(false);
                }
            };
            auto* killer = new Killer(thread);
            (void)killer->startBehavior();
            (void)killer->send(new evA);
            thread->start();
            OMOSEventFlag never;
            never.wait();
        },
        "deleted on its own thread");
}

using EventFlagTest = OxfTest;

TEST_F(EventFlagTest, SignalBeforeWaitIsKeptUntilReset)
{
    OMOSEventFlag flag;
    EXPECT_FALSE(flag.wait(0));
    flag.signal();
    EXPECT_TRUE(flag.isSignalled());
    EXPECT_TRUE(flag.wait());
    EXPECT_TRUE(flag.wait(10));
    flag.reset();
    EXPECT_FALSE(flag.wait(0));
}

// A statechart thread that waits on a flag with a timeout counts as idle, and its wait ends by
// virtual time or by a signal.
class EventFlagTestWaiter : public OMReactive
{
public:
    EventFlagTestWaiter(OMThread* thread, OMOSEventFlag& flag, Trace& trace) : OMReactive(thread)
    {
        OMLeafState& s = root().leaf("S");
        s.on<evValue>([&flag, &trace](evValue& e) {
            const uint64_t from = OXF::getTicks();
            const bool signalled = flag.wait(e.value);
            char line[48];
            std::snprintf(line, sizeof line, "%s after %u", signalled ? "signalled" : "timed out",
                          static_cast<unsigned>(OXF::getTicks() - from));
            trace.add(line);
        });
        setShouldDelete(false);
    }
};

TEST_F(EventFlagTest, TimedWaitFollowsTheVirtualClock)
{
    OMThread thread("Worker");
    ASSERT_TRUE(thread.start());
    OMOSEventFlag flag;
    Trace trace;
    EventFlagTestWaiter w(&thread, flag, trace);
    ASSERT_TRUE(w.startBehavior());
    ASSERT_TRUE(w.send(new evValue(50)));
    OXF::waitAllIdle(); // the waiter is blocked in its wait, which counts as idle
    OXF::stepTicks(4);
    EXPECT_TRUE(trace.take().empty());
    OXF::stepTicks(1);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"timed out after 5"}));

    ASSERT_TRUE(w.send(new evValue(OMOSEventFlag::Infinite)));
    OXF::waitAllIdle();
    OXF::stepTicks(100);
    flag.signal();
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"signalled after 100"}));
}

TEST(OMOSMutexTest, IsRecursiveAndTryLockFailsFromAnotherThread)
{
    OMOSMutex mutex;
    mutex.lock();
    EXPECT_TRUE(mutex.tryLock());
    bool otherGot = true;
    std::thread other([&] { otherGot = mutex.tryLock(); });
    other.join();
    EXPECT_FALSE(otherGot);
    mutex.unlock();
    mutex.unlock();
}

} // namespace

// A framework thread pauses on the framework's clock: on the virtual clock the pause ends once
// the test has stepped past it, and the paused thread counts as idle meanwhile.
TEST_F(OxfTest, DelayPausesTheCallingThreadOnTheVirtualClock)
{
    std::atomic<bool> resumed{false};
    TestChart chart([&](TestChart& c) {
        c.root().leaf("Idle").on<evA>([&] {
            OXF::delay(500);
            resumed.store(true);
        });
    });
    ASSERT_TRUE(chart.startBehavior());
    ASSERT_TRUE(chart.send(new evA));
    OXF::stepMs(490);
    EXPECT_FALSE(resumed.load());
    OXF::stepMs(20);
    EXPECT_TRUE(resumed.load());
}

// Events queued for a thread paused on the virtual clock cannot be taken before the clock
// moves: they do not keep the framework busy, so stepping the clock ends the pause and then
// they are taken.
TEST_F(OxfTest, EventsQueuedForAPausedThreadDoNotStopTheClock)
{
    Trace trace;
    TestChart chart([&](TestChart& c) {
        c.root()
            .leaf("Idle")
            .on<evA>([&] {
                OXF::delay(20);
                trace.add("resumed");
            })
            .on<evB>([&] { trace.add("B"); });
    });
    ASSERT_TRUE(chart.startBehavior());
    ASSERT_TRUE(chart.send(new evA));
    OXF::waitAllIdle();
    ASSERT_TRUE(chart.send(new evB));
    OXF::waitAllIdle(); // returns although evB waits behind the pause
    EXPECT_TRUE(trace.take().empty());
    OXF::stepMs(20);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"resumed", "B"}));
}
