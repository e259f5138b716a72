#include "platform/oxf/tests/OxfTestSupport.h"

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <vector>

namespace
{

using ThreadBodyTest = OxfTest;

// A thread with a body of its own that waits in a "host" wait of its own between events, as the
// window thread waits for host input, and takes evC itself instead of dispatching it.
class HostWaitThread : public OMThread
{
public:
    explicit HostWaitThread(Trace& trace) : OMThread("HostWait"), m_trace(trace) {}
    ~HostWaitThread() override { stop(); }

    std::atomic<int> wakes{0};

protected:
    void execute() override
    {
        for (;;)
        {
            const Step step = dispatchNext();
            if (step == Step::Stopped)
                return;
            if (step == Step::Dispatched)
                continue;
            beginForeignWait();
            {
                std::unique_lock<std::mutex> lock(m_hostMutex);
                m_hostWake.wait(lock, [this] { return m_signalled; });
                m_signalled = false;
            }
            endForeignWait();
        }
    }
    void onEventQueued() override
    {
        ++wakes;
        std::lock_guard<std::mutex> lock(m_hostMutex);
        m_signalled = true;
        m_hostWake.notify_one();
    }
    bool filterEvent(OMEvent* event, OMReactive*) override
    {
        if (!event->isTypeOf(evC::Id))
            return false;
        m_trace.add("thread took 103");
        OMEvent::dispose(event);
        return true;
    }

private:
    Trace& m_trace;
    std::mutex m_hostMutex;
    std::condition_variable m_hostWake;
    bool m_signalled = false;
};

} // namespace

TEST_F(ThreadBodyTest, OwnBodyServesEventsFromOtherThreadsAndWaitsInItsOwnWait)
{
    Trace trace;
    HostWaitThread thread(trace);
    Recorder r(&thread, trace);
    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle(); // the thread counts as idle while in its own wait

    std::thread sender([&] {
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(r.send(new evValue(i)));
            ASSERT_TRUE(r.send(new evC));
        }
    });
    sender.join();
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(),
              (std::vector<std::string>{"R 104:0", "thread took 103", "R 104:1", "thread took 103",
                                        "R 104:2", "thread took 103"}));
    EXPECT_EQ(6, thread.wakes.load());
    thread.stop(); // wakes the own wait too
    EXPECT_FALSE(thread.isRunning());
}

// Wakes held by a sender: the sleeping thread is not woken while the outermost scope lives (its
// own wait is left only by the queued call), then once for the whole burst, which it takes in
// order. Held events still count as work, so waitAllIdle waits for them; a second thread's wake
// is held and given alike.
TEST_F(ThreadBodyTest, HeldWakesWakeEachThreadOnceForTheBurstWhenTheOutermostScopeEnds)
{
    Trace trace;
    HostWaitThread thread(trace);
    Recorder r(&thread, trace);
    OMThread plain("Plain");
    Recorder p(&plain, trace, "P");
    ASSERT_TRUE(thread.start());
    ASSERT_TRUE(plain.start());
    OXF::waitAllIdle();
    thread.wakes = 0;

    int wakesInside = -1;
    std::vector<std::string> takenInside;
    std::thread sender([&] {
        {
            OMThread::DeferredWakes outer;
            {
                OMThread::DeferredWakes inner;
                for (int i = 0; i < 3; ++i)
                    ASSERT_TRUE(r.send(new evValue(i)));
            }
            ASSERT_TRUE(r.send(new evC));
            ASSERT_TRUE(p.send(new evValue(7)));
            wakesInside = thread.wakes.load();
            takenInside = trace.take();
        }
    });
    sender.join();
    OXF::waitAllIdle();
    EXPECT_EQ(0, wakesInside);
    // The plain thread may still have been watching its queue and taken its event unwoken.
    for (const std::string& line : takenInside)
        EXPECT_EQ("P 104:7", line);
    EXPECT_EQ(1, thread.wakes.load());
    std::vector<std::string> taken = trace.take();
    taken.insert(taken.begin(), takenInside.begin(), takenInside.end());
    const std::vector<std::string> own{"R 104:0", "R 104:1", "R 104:2", "thread took 103"};
    std::vector<std::string> ofR;
    for (const std::string& line : taken)
        if (line != "P 104:7")
            ofR.push_back(line);
    EXPECT_EQ(own, ofR);
    EXPECT_EQ(1, std::count(taken.begin(), taken.end(), "P 104:7"));
    plain.stop();
    thread.stop();
}
