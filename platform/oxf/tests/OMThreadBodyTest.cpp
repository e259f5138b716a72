#include "platform/oxf/tests/OxfTestSupport.h"

#include <condition_variable>
#include <thread>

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
