// Message timers on the framework's virtual clock: one-shot and periodic expiries counted tick
// by tick, stopping, lost expiries of a slow receiver, the order of the active slots, the
// 60-slot limit, and no counting before messaging starts.
#include "MSGITestSupport.h"

#include "ExternalSource/PrecompiledHeader/RcPtrImpl.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "serialisation/SERI/CStringBufferWriter.h"
#include "serialisation/TCSI/CTraceZone.h"

#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using MSGITest::CTestThread;

// Drives message timers tick by tick and checks when, how often and in which order their handlers
// run. Timers are made, started, stopped and destroyed on a CTestThread through run(), while the
// test's own thread moves the virtual clock. Each receiver counts its expiries, can log its name
// and can call a hook, which lets a test stop or restart timers from inside a handler. The
// counters and the log are shared by both threads, hence the atomic and the mutex. Expected tick
// counts all rest on a tick of 10 ms.
struct CTimerTestLog
{
    std::mutex mutex;
    std::vector<std::string> entries;
    void add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
    // Hands over the entries and leaves the log empty under one lock, so each call shows just what
    // was added since the call before.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(entries, {});
    }
};

class CTimerTestReceiver : public MSGI::CMsgTimer::CMsgTimerReceiver
{
public:
    explicit CTimerTestReceiver(std::string name = "", CTimerTestLog* log = nullptr)
        : m_name(std::move(name)), m_log(log)
    {
    }

    // The count goes up before the hook runs, so a hook that reads fired already sees the current
    // expiry included.
    void receive(const MSGI::CMsgTimer&) override
    {
        ++fired;
        if (m_log != nullptr)
        {
            m_log->add(m_name);
        }
        if (onFire)
        {
            onFire();
        }
    }

    std::atomic<int> fired{0};
    // Runs on the receiver's thread. The tests set it before they start the timer, so no expiry
    // can meet a half-assigned hook.
    std::function<void()> onFire;

private:
    std::string m_name;
    CTimerTestLog* m_log;
};

class MSGITimerTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        MSGI::CMsgTimer::initTimerSlots();
        // A different tick unit would make the tick counts in these tests wrong, so the test stops
        // here rather than fail in confusing ways later.
        ASSERT_EQ(MSGI::CMsgTimer::getTickUnit(), 10);
    }
};

struct CTimerDurationCase
{
    unsigned ms;
    int ticksToFire;
};

class MSGITimerDurationTest : public MSGITimerTest,
                              public ::testing::WithParamInterface<CTimerDurationCase>
{
};

// Steps to one tick before the expiry, then onto it, then 20 ticks past it, which catches a timer
// that is early, late or repeating. The counter is read straight after stepTicks(), so the expiry
// must have been handled by the time that returns.
TEST_P(MSGITimerDurationTest, OneShotFiresOnceAfterTheDurationInWholeTicks)
{
    CTestThread thread("Timers", 0);
    std::unique_ptr<CTimerTestReceiver> timer;
    thread.run([&] {
        timer = std::make_unique<CTimerTestReceiver>();
        EXPECT_TRUE(timer->startOneShotTimer(GetParam().ms));
    });

    OXF::stepTicks(GetParam().ticksToFire - 1);
    EXPECT_EQ(timer->fired.load(), 0);
    OXF::stepTicks(1);
    EXPECT_EQ(timer->fired.load(), 1);
    OXF::stepTicks(20);
    EXPECT_EQ(timer->fired.load(), 1);
    EXPECT_FALSE(timer->isTimerRunning());
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 0);
    // The receiver is destroyed on the thread that made it, and before that thread ends; the other
    // tests do the same.
    thread.run([&] { timer.reset(); });
}

// Durations are cut down to whole ticks of 10 ms, with a minimum of one: 25 ms gives 2 ticks,
// while 0 and 9 ms still give 1.
INSTANTIATE_TEST_SUITE_P(Durations, MSGITimerDurationTest,
                         ::testing::Values(CTimerDurationCase{0, 1}, CTimerDurationCase{9, 1},
                                           CTimerDurationCase{10, 1}, CTimerDurationCase{25, 2},
                                           CTimerDurationCase{100, 10}));

TEST_F(MSGITimerTest, PeriodicTimerFiresEveryPeriodUntilStopped)
{
    CTestThread thread("Timers", 0);
    std::unique_ptr<CTimerTestReceiver> timer;
    thread.run([&] {
        timer = std::make_unique<CTimerTestReceiver>();
        EXPECT_TRUE(timer->startPeriodicTimer(30));
    });

    // A period of 30 ms is 3 ticks, so 30 ticks bring 10 expiries.
    OXF::stepTicks(30);
    EXPECT_EQ(timer->fired.load(), 10);
    thread.run([&] { timer->stopTimer(); });
    OXF::stepTicks(30);
    EXPECT_EQ(timer->fired.load(), 10);
    thread.run([&] { timer.reset(); });
}

TEST_F(MSGITimerTest, StoppingInThePeriodicHandlerEndsTheTimer)
{
    CTestThread thread("Timers", 0);
    std::unique_ptr<CTimerTestReceiver> timer;
    thread.run([&] {
        timer = std::make_unique<CTimerTestReceiver>();
        timer->onFire = [&] {
            // With a period of one tick, the handler stops its own timer on the second tick; the
            // other 8 of the 10 ticks must add nothing.
            if (timer->fired == 2)
            {
                timer->stopTimer();
            }
        };
        EXPECT_TRUE(timer->startPeriodicTimer(10));
    });

    OXF::stepTicks(10);
    EXPECT_EQ(timer->fired.load(), 2);
    thread.run([&] { timer.reset(); });
}

TEST_F(MSGITimerTest, TimerStoppedAfterItsExpiryWasPostedDoesNotCallItsHandler)
{
    // Both expire on the same tick; the first handler stops the second, whose expiry is queued.
    CTestThread thread("Timers", 0);
    CTimerTestLog log;
    std::unique_ptr<CTimerTestReceiver> first;
    std::unique_ptr<CTimerTestReceiver> second;
    thread.run([&] {
        first = std::make_unique<CTimerTestReceiver>("first", &log);
        second = std::make_unique<CTimerTestReceiver>("second", &log);
        // Both timers belong to one thread, so while this handler runs the second's expiry can
        // only wait in the queue. The stop has to cancel that waiting expiry too, not just the
        // countdown.
        first->onFire = [&] { second->stopTimer(); };
        EXPECT_TRUE(first->startOneShotTimer(20));
        EXPECT_TRUE(second->startOneShotTimer(20));
    });

    OXF::stepTicks(5);
    EXPECT_EQ(log.take(), std::vector<std::string>{"first"});
    thread.run([&] {
        first.reset();
        second.reset();
    });
}

TEST_F(MSGITimerTest, TimerRestartedAfterItsExpiryWasPostedRunsItsNewDuration)
{
    CTestThread thread("Timers", 0);
    CTimerTestLog log;
    std::unique_ptr<CTimerTestReceiver> first;
    std::unique_ptr<CTimerTestReceiver> second;
    thread.run([&] {
        first = std::make_unique<CTimerTestReceiver>("first", &log);
        second = std::make_unique<CTimerTestReceiver>("second", &log);
        // Runs while the second's expiry of the same tick is queued behind it.
        first->onFire = [&] {
            // The stop voids the expiry already queued. Were that expiry taken for one of the new
            // run, "second" would show up in the log at tick 2.
            second->stopTimer();
            EXPECT_TRUE(second->startOneShotTimer(30));
        };
        EXPECT_TRUE(first->startOneShotTimer(20));
        EXPECT_TRUE(second->startOneShotTimer(20));
    });

    OXF::stepTicks(2);
    EXPECT_EQ(log.take(), std::vector<std::string>{"first"});
    // The restart at tick 2 asks for 30 ms, or 3 ticks: nothing may fire at ticks 3 and 4, and the
    // second timer fires at tick 5.
    OXF::stepTicks(2);
    EXPECT_TRUE(log.take().empty());
    OXF::stepTicks(1);
    EXPECT_EQ(log.take(), std::vector<std::string>{"second"});
    thread.run([&] {
        first.reset();
        second.reset();
    });
}

TEST_F(MSGITimerTest, SlowReceiverGetsOneExpiryPerHandlingNotOnePerMissedPeriod)
{
    CTestThread thread("Slow", 0);
    std::unique_ptr<CTimerTestReceiver> timer;
    thread.run([&] {
        timer = std::make_unique<CTimerTestReceiver>();
        EXPECT_TRUE(timer->startPeriodicTimer(10));
    });

    // The receiver's thread is busy while five ticks pass (the test is the tick thread here).
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Must be post(): run() would wait for a closure that itself waits for the release below, and
    // the test would hang. The future is shared because std::function needs a copyable closure.
    thread.post([released] { released.wait(); });
    for (int i = 0; i < 5; ++i)
    {
        MSGI::CMsgTimer::onTick();
    }
    // The thread has to be released before waitAllIdle(), which would otherwise wait for a blocked
    // thread.
    release.set_value();
    OXF::waitAllIdle();

    // Each of the five ticks was a full period, yet just one expiry was left for the handler. The
    // next tick then counts normally, so the timer has survived the missed periods.
    EXPECT_EQ(timer->fired.load(), 1);
    OXF::stepTicks(1);
    EXPECT_EQ(timer->fired.load(), 2);
    thread.run([&] { timer.reset(); });
}

TEST_F(MSGITimerTest, FreedSlotIsTakenByTheLastActiveOneInTheTickOrder)
{
    CTestThread thread("Timers", 0);
    CTimerTestLog log;
    std::vector<std::unique_ptr<CTimerTestReceiver>> timers;
    thread.run([&] {
        for (const char* name : {"a", "b", "c"})
        {
            timers.push_back(std::make_unique<CTimerTestReceiver>(name, &log));
            EXPECT_TRUE(timers.back()->startPeriodicTimer(10));
        }
    });

    OXF::stepTicks(1);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"a", "b", "c"}));
    // Stopping "a" frees the first slot and "c", the last active one, moves into it. The order
    // becomes c, b rather than b, c, so expiry order on a tick need not follow start order.
    thread.run([&] { timers[0]->stopTimer(); });
    OXF::stepTicks(1);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 2);
    // The mark keeps the peak of three although two timers are left; the check allows for a higher
    // value.
    EXPECT_GE(MSGI::CMsgTimer::getHighWaterMark(), 3);
    // Destroys "b" and "c" while they run: the destructor must give their slots back without a
    // call to stopTimer().
    thread.run([&] { timers.clear(); });
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), 0);
}

TEST_F(MSGITimerTest, LongestDurationIs65535Ticks)
{
    CTestThread thread("Timers", 0);
    std::unique_ptr<CTimerTestReceiver> timer;
    thread.run([&] {
        timer = std::make_unique<CTimerTestReceiver>();
        // 655350 ms / 10 ms = 65535 ticks, the largest value of an unsigned 16-bit number.
        EXPECT_TRUE(timer->startOneShotTimer(655350));
    });
    OXF::stepTicks(65534);
    EXPECT_EQ(timer->fired.load(), 0);
    OXF::stepTicks(1);
    EXPECT_EQ(timer->fired.load(), 1);
    thread.run([&] { timer.reset(); });
}

class MSGITimerBeforeMessagingTest : public MSGITimerTest
{
protected:
    bool startMessaging() const override { return false; }
};

TEST_F(MSGITimerBeforeMessagingTest, NoTimerCountsDownBeforeMessagingStarts)
{
    CTestThread thread("Timers", 0);
    std::unique_ptr<CTimerTestReceiver> timer;
    thread.run([&] {
        timer = std::make_unique<CTimerTestReceiver>();
        EXPECT_TRUE(timer->startOneShotTimer(20));
    });
    // Five times the timer's 2 ticks go by. They must not be made up for later: once messaging
    // starts, the full 2 ticks are still to run.
    OXF::stepTicks(10);
    EXPECT_EQ(timer->fired.load(), 0);

    MSGI::startMessaging();
    OXF::stepTicks(1);
    EXPECT_EQ(timer->fired.load(), 0);
    OXF::stepTicks(1);
    EXPECT_EQ(timer->fired.load(), 1);
    thread.run([&] { timer.reset(); });
}

using MSGITimerDeathTest = MSGITimerTest;

// Runs the body on a timer thread of its own; the process must end with the given report.
void expectDeathOnTimerThread(const std::function<void()>& body, const char* report)
{
    // The fixture already has threads running, and a plain fork would copy just the calling one.
    // In this style the child process runs the test afresh up to the death statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The thread is made inside the statement, so it exists in the child process. The report is
    // matched as a regular expression against the child's error output.
    EXPECT_DEATH(
        {
            CTestThread thread("Timers", 0);
            thread.run(body);
        },
        report);
}

// Collects the error traces of the timer service.
class CTimerTraceSink : public TCSI::CTraceZone::ISink
{
public:
    CTimerTraceSink() { TCSI::CTraceZone::setSink(this); }
    ~CTimerTraceSink() override { TCSI::CTraceZone::setSink(nullptr); }
    // Each accepted trace gets a new string, so the number of strings is the number of traces. For
    // other zones and levels the writer is left as it came in.
    void getWriter(RcPtr<BTI::ITypedWriter>& out, const TCSI::CTraceZone& zone, int level,
                   int) override
    {
        if (std::string(zone.getName()) == "CMsgTimer" && level == TCSI::eError)
        {
            out = RcPtr<BTI::ITypedWriter>(new SERI::CStringBufferWriter(&m_lines.emplace_back()));
        }
    }
    std::vector<std::string> lines() const { return {m_lines.begin(), m_lines.end()}; }

private:
    // A deque, because writers hold pointers to the strings and emplace_back() on a deque does not
    // move existing elements.
    std::deque<std::string> m_lines;
};

TEST_F(MSGITimerTest, SixtyFirstRunningTimerIsRefusedAndReportedByName)
{
    CTestThread thread("Timers", 0);
    CTimerTraceSink traces;
    std::vector<std::unique_ptr<CTimerTestReceiver>> timers;
    std::unique_ptr<CTimerTestReceiver> refused;
    thread.run([&] {
        for (int i = 0; i < MSGI::CMsgTimer::SLOT_COUNT; ++i)
        {
            timers.push_back(std::make_unique<CTimerTestReceiver>());
            EXPECT_TRUE(timers.back()->startPeriodicTimer(100));
        }
        refused = std::make_unique<CTimerTestReceiver>();
        EXPECT_FALSE(refused->startPeriodicTimer(100));
        EXPECT_FALSE(refused->isTimerRunning());
    });
    EXPECT_EQ(MSGI::CMsgTimer::getActiveCount(), MSGI::CMsgTimer::SLOT_COUNT);
    // An assertion, since the checks after it read element 0.
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_NE(traces.lines()[0].find("CMsgTimer: all 60 timer slots in use (60 of 60)"),
              std::string::npos)
        << traces.lines()[0];
    EXPECT_NE(traces.lines()[0].find("CTimerTestReceiver"), std::string::npos) << traces.lines()[0];

    // The refused timer never fires; once a slot is free it can start.
    OXF::stepTicks(10);
    EXPECT_EQ(refused->fired.load(), 0);
    thread.run([&] {
        // Destroying a running timer frees its slot. The same receiver that was refused can then
        // start, so a refusal leaves it usable.
        timers.back().reset();
        EXPECT_TRUE(refused->startOneShotTimer(10));
    });
    OXF::stepTicks(1);
    EXPECT_EQ(refused->fired.load(), 1);
    thread.run([&] {
        timers.clear();
        refused.reset();
    });
}

TEST_F(MSGITimerDeathTest, DurationBeyond65535TicksIsABrokenInvariant)
{
    expectDeathOnTimerThread(
        [] {
            CTimerTestReceiver timer;
            // 655360 ms is 65536 ticks, one more than the longest duration allowed.
            static_cast<void>(timer.startOneShotTimer(655360));
        },
        "longer than 65535 ticks");
}

TEST_F(MSGITimerDeathTest, StartingARunningTimerIsABrokenInvariant)
{
    expectDeathOnTimerThread(
        [] {
            CTimerTestReceiver timer;
            static_cast<void>(timer.startOneShotTimer(10));
            // No tick passes between the two calls, so the first run is still active here.
            static_cast<void>(timer.startOneShotTimer(10));
        },
        "started while it runs");
}

} // namespace
