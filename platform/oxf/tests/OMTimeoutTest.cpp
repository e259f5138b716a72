#include "platform/oxf/tests/OxfTestSupport.h"

#include "platform/oxf/OMAbstractTickTimerFactory.h"
#include "platform/oxf/OMTimeout.h"
#include "platform/oxf/TimeoutTable.h"

#include <atomic>

namespace
{

// Waiting arms timeout 1 (length given) on entry; evB leaves for Idle, evA re-enters Waiting.
class TimeoutTestTimer : public OMReactive
{
public:
    TimeoutTestTimer(OMThread* thread, Trace& trace, uint32_t ms, bool startWaiting = true)
        : OMReactive(thread), m_trace(trace)
    {
        OMLeafState& idle = root().leaf("Idle");
        OMLeafState& waiting = root().leaf("Waiting");
        if (startWaiting)
            root().setDefault(waiting);
        idle.on<evA>(waiting);
        waiting
            .timeout(1, ms,
                     [this, &idle] {
                         m_trace.add("timeout " + std::to_string(OXF::getTicks()));
                         transitionTo(idle);
                     })
            .on<evB>(idle)
            .on<evA>(waiting);
        setShouldDelete(false);
    }

private:
    Trace& m_trace;
};

using TimeoutTest = OxfTest;

TEST_F(TimeoutTest, LengthIsRoundedUpToWholeTicks)
{
    struct Case
    {
        uint32_t ms;
        uint64_t firesAtTick;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{10, 1}, Case{25, 3}, Case{500, 50}})
    {
        Trace trace;
        const uint64_t start = OXF::getTicks();
        TimeoutTestTimer t(OMThread::getMainThread(), trace, c.ms);
        ASSERT_TRUE(t.startBehavior());
        OXF::stepTicks(60);
        EXPECT_EQ(trace.take(),
                  (std::vector<std::string>{"timeout " + std::to_string(start + c.firesAtTick)}))
            << c.ms << " ms";
    }
}

TEST_F(TimeoutTest, LeavingTheStateCancelsItsTimeout)
{
    Trace trace;
    TimeoutTestTimer t(OMThread::getMainThread(), trace, 100);
    ASSERT_TRUE(t.startBehavior());
    EXPECT_EQ(OXF::getPendingTimeouts(), 1u);
    OXF::stepTicks(5);
    ASSERT_TRUE(t.send(new evB));
    OXF::stepTicks(20);
    EXPECT_TRUE(trace.take().empty());
    EXPECT_STREQ(t.getCurrentStateName(), "Idle");
    EXPECT_EQ(OXF::getPendingTimeouts(), 0u);
}

TEST_F(TimeoutTest, ReEnteringTheStateRestartsItsTimeout)
{
    Trace trace;
    TimeoutTestTimer t(OMThread::getMainThread(), trace, 100);
    ASSERT_TRUE(t.startBehavior());
    OXF::stepTicks(8);
    ASSERT_TRUE(t.send(new evA)); // self-transition at tick 8: due again at 18
    OXF::stepTicks(20);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"timeout 18"}));
}

TEST_F(TimeoutTest, TimeoutAlreadyQueuedWhenItsStateIsLeftNeverFires)
{
    Trace trace;
    OMThread thread("Worker"); // not started: the due timeout waits in its queue
    TimeoutTestTimer t(&thread, trace, 20);
    ASSERT_TRUE(t.startBehavior());
    OXF::stepTicks(3);
    EXPECT_EQ(thread.getQueuedCount(), 1u) << "the timeout is due and queued";
    EXPECT_TRUE(t.triggerEvent(new evB)); // leaves Waiting before the thread takes it
    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_TRUE(trace.take().empty());
    EXPECT_STREQ(t.getCurrentStateName(), "Idle");
    EXPECT_EQ(OXF::getPendingTimeouts(), 0u);
}

TEST_F(TimeoutTest, CancelTimeoutById)
{
    Trace trace;
    TimeoutTestTimer t(OMThread::getMainThread(), trace, 50);
    ASSERT_TRUE(t.startBehavior());
    EXPECT_FALSE(t.cancelTimeout(2));
    EXPECT_TRUE(t.cancelTimeout(1));
    OXF::stepTicks(10);
    EXPECT_TRUE(trace.take().empty());
    EXPECT_STREQ(t.getCurrentStateName(), "Waiting");
}

TEST_F(TimeoutTest, LengthDecidedOnEntry)
{
    Trace trace;
    uint32_t length = 30;
    TestChart d([&trace, &length](TestChart& c) {
        TestChart* self = &c;
        OMLeafState& waiting = c.root().leaf("Waiting");
        waiting.timeout(
            7, [&length] { return length; },
            [self, &trace, &waiting, &length] {
                trace.add("timeout " + std::to_string(OXF::getTicks()));
                length = 50;
                self->transitionTo(waiting);
            });
    });
    ASSERT_TRUE(d.startBehavior());
    OXF::stepTicks(8);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"timeout 3", "timeout 8"}));
}

class LimitedTimeoutTest : public OxfTest
{
protected:
    uint32_t maxTimeouts() const override { return 2; }
};

TEST_F(LimitedTimeoutTest, FullTableRefusesTheTimeoutWithoutHarm)
{
    Trace trace;
    TestChart r([&trace](TestChart& c) {
        OMLeafState& s = c.root().leaf("S");
        for (uint16_t id = 1; id <= 3; ++id)
            s.timeout(id, 10 * id, [&trace, id] { trace.add("timeout " + std::to_string(id)); });
    });
    ASSERT_TRUE(r.startBehavior());
    EXPECT_EQ(r.getRefusedTimeouts(), 1u);
    EXPECT_EQ(OXF::getRefusedTimeouts(), 1u);
    EXPECT_EQ(OXF::getPendingTimeouts(), 2u);
    EXPECT_EQ(OXF::getTimeoutHighWaterMark(), 2u);
    EXPECT_EQ(OXF::getMaxTimeouts(), 2u);
    OXF::stepTicks(5);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"timeout 1", "timeout 2"}));
}

TEST_F(LimitedTimeoutTest, PeriodicSelfTransitionNeedsOnlyItsOwnSlot)
{
    Trace trace;
    TestChart r([&trace](TestChart& c) {
        TestChart* self = &c;
        OMLeafState& a = c.root().leaf("A");
        OMLeafState& b = c.root().leaf("B");
        a.timeout(1, 10, [&trace] { trace.add("a"); }).timeout(2, 20, [self, &trace, &a] {
            trace.add("b");
            self->transitionTo(a);
        });
        (void)b;
    });
    ASSERT_TRUE(r.startBehavior());
    OXF::stepTicks(6);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"a", "b", "a", "b", "a", "b"}));
    EXPECT_EQ(r.getRefusedTimeouts(), 0u);
}

class TimeoutTestHook : public OMAbstractTickTimerFactory
{
public:
    void onInit(uint32_t tickMs) override { initTickMs = tickMs; }
    void onTick() override
    {
        ++ticks;
        if (watched != nullptr)
            queuedAtTick.push_back(watched->getQueuedCount());
    }
    uint32_t initTickMs = 0;
    int ticks = 0;
    OMThread* watched = nullptr;
    std::vector<uint32_t> queuedAtTick;
};

TEST(TickHookTest, EveryTickAdvancesTimeoutsFirstThenCallsTheHook)
{
    TimeoutTestHook hook;
    OXF::setTickTimerFactory(&hook);
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Virtual));
    EXPECT_EQ(hook.initTickMs, 10u);
    {
        Trace trace;
        OMThread thread("Worker"); // not started, so the posted timeout stays visible
        hook.watched = &thread;
        TimeoutTestTimer t(&thread, trace, 20);
        ASSERT_TRUE(t.startBehavior());
        EXPECT_TRUE(OXF::stepTicks(3));
        EXPECT_EQ(hook.ticks, 3);
        EXPECT_EQ(hook.queuedAtTick, (std::vector<uint32_t>{0, 1, 1}));
        hook.watched = nullptr;
    }
    OXF::end();
    OXF::setTickTimerFactory(nullptr);
}

// On the real clock a timeout is due its length in milliseconds after it was armed, not on a
// tick: the tick thread wakes for it between ticks, so that a short pause (a manager's 5 ms at
// termination) is not stretched to the end of the next tick. A minute-long one shows it without
// waiting: ticks counted far past its length in whole ticks leave it armed.
TEST(RealClockTimeoutTest, ATimeoutIsDueItsLengthInMillisecondsAfterItWasArmed)
{
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Real));
    {
        oxf::TimeoutTable& table = oxf::TimeoutTable::instance();
        Trace trace;
        OMThread thread("Worker"); // not started, so a posted timeout stays queued
        const uint64_t before = oxf::TimeoutTable::steadyNowMs();
        TimeoutTestTimer t(&thread, trace, 60000);
        ASSERT_TRUE(t.startBehavior());
        const uint64_t after = oxf::TimeoutTable::steadyNowMs();
        const uint64_t due = table.nextDueMs();
        EXPECT_GE(due, before + 60000);
        EXPECT_LE(due, after + 60000);
        table.tick(table.now() + 6001);
        EXPECT_EQ(table.nextDueMs(), due) << "fired by the tick count";
        t.cancelEvents();
    }
    OXF::end();
}

// The tick thread is woken for an armed timeout only when it falls due before the thread wakes
// anyway: the hook is told the millisecond the timeout is due at.
std::atomic<uint64_t> g_hookDueMs{0};
std::atomic<int> g_hookCalls{0};

TEST(RealClockTimeoutTest, TheArmHookIsToldWhenTheArmedTimeoutFallsDue)
{
    ASSERT_TRUE(OXF::init(0, nullptr, 10, 100, OXF::Clock::Real));
    {
        oxf::TimeoutTable& table = oxf::TimeoutTable::instance();
        g_hookCalls = 0;
        table.setArmHook([](uint64_t dueMs) {
            g_hookDueMs = dueMs;
            ++g_hookCalls;
        });
        Trace trace;
        OMThread thread("Worker"); // not started, so a posted timeout stays queued
        TimeoutTestTimer t(&thread, trace, 60000);
        ASSERT_TRUE(t.startBehavior());
        EXPECT_EQ(g_hookCalls.load(), 1);
        EXPECT_EQ(g_hookDueMs.load(), table.nextDueMs());
        t.cancelEvents();
    }
    OXF::end();
}

} // namespace
