/*
 * Checks how an OMThread queues, refuses, joins, cancels and takes the events of the reactives
 * bound to it. Several tests fill the queue while the thread is not yet started, which fixes
 * counts and order, then start it and let OXF::waitAllIdle() drain it. Handlers run on the worker
 * thread and write to a shared Trace, so the wait has to come before the trace or a counter is
 * read. A Recorder's trace line holds its name, the event id and, for an evValue, the value: "A
 * 104:2".
 */
#include "platform/oxf/tests/OxfTestSupport.h"

#include <thread>

namespace
{

using ThreadTest = OxfTest;

TEST_F(ThreadTest, FullQueueRefusesAndDisposesTheEvent)
{
    Trace trace;
    OMThread thread("Small", 0, 0, 3); // not started: nothing is taken
    Recorder r(&thread, trace);
    // The event holds a second reference to this payload. A use count back at 1 therefore shows
    // that the event itself was destroyed, which the return value of send alone cannot show.
    auto payload = std::make_shared<int>(7);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(r.send(new evValue(i)));
    EXPECT_FALSE(r.send(new evCarry(payload)));
    EXPECT_EQ(payload.use_count(), 1) << "the refused event was not released";
    EXPECT_EQ(thread.getQueuedCount(), 3u);
    // The refused fourth event leaves the mark at 3; it appears in the refused count instead.
    EXPECT_EQ(thread.getHighWaterMark(), 3u);
    EXPECT_EQ(thread.getRefusedCount(), 1u);

    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"R 104:0", "R 104:1", "R 104:2"}));
    EXPECT_TRUE(r.send(new evValue(3))) << "room again after the queue drained";
    OXF::waitAllIdle();
}

TEST_F(ThreadTest, EventsOfTwoReactivesKeepTheirCommonOrder)
{
    Trace trace;
    OMThread thread("Worker");
    Recorder a(&thread, trace, "A");
    Recorder b(&thread, trace, "B");
    // The sends alternate before the thread starts, so the expected trace can tell one common
    // queue from a queue per reactive, which could give all of A's events first.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(a.send(new evValue(i)));
        ASSERT_TRUE(b.send(new evValue(i)));
    }
    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"A 104:0", "B 104:0", "A 104:1", "B 104:1",
                                                      "A 104:2", "B 104:2"}));
}

// Adds the item (an int) to an evValue queued last.
bool addToValue(OMEvent& last, void* item)
{
    // The event queued last may be of another type, such as evCarry, so the id is checked before
    // the cast. Returning false leaves the event as it was and makes joinLast report false.
    if (last.getId() != evValue::Id)
        return false;
    static_cast<evValue&>(last).value += *static_cast<int*>(item);
    return true;
}

TEST_F(ThreadTest, AnItemJoinsOnlyTheEventQueuedLastForTheSameReactive)
{
    Trace trace;
    OMThread thread("Worker", 0, 0, 4); // not started: nothing is taken
    Recorder a(&thread, trace, "A");
    Recorder b(&thread, trace, "B");
    int ten = 10;
    EXPECT_FALSE(a.joinLast(&addToValue, &ten)) << "nothing queued";
    ASSERT_TRUE(a.send(new evValue(1)));
    // The waiting value 1 becomes 11, which is what the trace shows later; the failed joins that
    // follow add nothing to it.
    EXPECT_TRUE(a.joinLast(&addToValue, &ten));
    EXPECT_FALSE(b.joinLast(&addToValue, &ten)) << "the last event is another reactive's";
    ASSERT_TRUE(b.send(new evValue(2)));
    EXPECT_FALSE(a.joinLast(&addToValue, &ten)) << "its event is no longer the last";
    ASSERT_TRUE(b.send(new evCarry(std::make_shared<int>(0))));
    EXPECT_FALSE(b.joinLast(&addToValue, &ten)) << "the join function declined";
    // A join takes no place in the queue: the full queue still takes joins.
    ASSERT_TRUE(b.send(new evValue(3)));
    // The queue holds 11, 2, the evCarry and 3, so all four places are taken. The join turns 3
    // into 13 and both the queued and refused counts stay put.
    EXPECT_TRUE(b.joinLast(&addToValue, &ten));
    EXPECT_EQ(thread.getQueuedCount(), 4u);
    EXPECT_EQ(thread.getRefusedCount(), 0u);

    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"A 104:11", "B 104:2", "B 105", "B 104:13"}));
    EXPECT_FALSE(a.joinLast(&addToValue, &ten)) << "its event was taken";
}

TEST_F(ThreadTest, HasItsOwnOperatingSystemId)
{
    OMThread thread("Worker", 5, 256 * 1024, 10);
    // The id is 0 until start() succeeds, and it can be read right after start() returns.
    EXPECT_EQ(thread.getOsId(), 0u);
    ASSERT_TRUE(thread.start());
    // A second start is refused and leaves the running thread as it is.
    EXPECT_FALSE(thread.start());
    EXPECT_NE(thread.getOsId(), 0u);
    EXPECT_NE(thread.getOsId(), OMThread::getCurrentOsId());
    EXPECT_NE(thread.getOsId(), OMThread::getMainThread()->getOsId());
    EXPECT_EQ(thread.getName(), "Worker");
    EXPECT_EQ(thread.getPriority(), 5);
    EXPECT_EQ(thread.getStackSize(), 256u * 1024u);
    EXPECT_EQ(thread.getQueueSize(), 10u);
    // The thread that runs the test is not an OMThread, so there is no current one, although a
    // main thread exists.
    EXPECT_EQ(OMThread::getCurrentThread(), nullptr);
}

TEST_F(ThreadTest, CancelEventsDropsOnlyThoseOfOneReactive)
{
    Trace trace;
    OMThread thread("Worker");
    Recorder a(&thread, trace, "A");
    Recorder b(&thread, trace, "B");
    auto payload = std::make_shared<int>(1);
    ASSERT_TRUE(a.send(new evCarry(payload)));
    ASSERT_TRUE(b.send(new evValue(1)));
    ASSERT_TRUE(a.send(new evValue(2)));
    // The two events of a lie on either side of b's, so the cancel has to take entries out of the
    // middle and leave the rest in order.
    EXPECT_EQ(thread.cancelEvents(&a), 2u);
    EXPECT_EQ(payload.use_count(), 1);
    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"B 104:1"}));
}

// A reactive that posts an event it owns (kept for reuse, not released by the queue), deleted
// while the event is still queued: its base destructor drops the entry after the derived part
// and the event are gone, so the queue must not read the event then.
class MemberEventOwner : public OMReactive
{
public:
    explicit MemberEventOwner(OMThread* thread) : OMReactive(thread), m_event(new evB)
    {
        // The unique_ptr owns the event. Were the queue to delete it after use, it would be freed
        // twice, and post() could not send it again.
        m_event->setDeleteAfterConsume(false);
        root().leaf("Idle");
        setShouldDelete(false);
    }
    bool post() { return send(m_event.get()); }

private:
    std::unique_ptr<evB> m_event;
};

TEST_F(ThreadTest, AReactiveDeletedWithItsMemberEventQueuedLeavesTheEventAlone)
{
    OMThread thread("Worker", 0, 0, 2); // not started: the events stay queued
    auto owner = std::make_unique<MemberEventOwner>(&thread);
    ASSERT_TRUE(owner->startBehavior());
    ASSERT_TRUE(owner->post());
    ASSERT_TRUE(owner->post()); // a full ring: the next one waits behind it
    // This kept event lies in the late list, so the owner's destruction has to clear two places:
    // two ring entries and one late entry, down to a count of 0.
    ASSERT_TRUE(owner->sendKept(new evA));
    owner.reset();
    EXPECT_EQ(thread.getQueuedCount(), 0u);
    // An entry left behind would be taken now and would lead to the destroyed owner.
    ASSERT_TRUE(thread.start());
}

TEST_F(ThreadTest, ReboundReactiveTakesLaterEventsOnItsNewThread)
{
    Trace trace;
    OMThread first("First");
    OMThread second("Second");
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    Recorder r(&first, trace);
    ASSERT_TRUE(r.send(new evA));
    // send() returns before the event is taken, so lastThread is settled only after this wait. It
    // also leaves nothing queued on the first thread when the reactive is moved.
    OXF::waitAllIdle();
    EXPECT_EQ(r.lastThread.load(), &first);

    r.setThread(&second);
    EXPECT_EQ(r.getThread(), &second);
    ASSERT_TRUE(r.send(new evB));
    OXF::waitAllIdle();
    EXPECT_EQ(r.lastThread.load(), &second);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"R 101", "R 102"}));
}

TEST_F(ThreadTest, PooledEventsGoBackToTheirAllocatorAndMemberEventsStay)
{
    Trace trace;
    OMThread thread("Worker");
    Recorder r(&thread, trace);
    evA member;
    // The event lives on the stack, so the queue must not delete it. It must also outlive its
    // queue entries, which the wait below ensures by draining them before the scope ends.
    member.setDeleteAfterConsume(false);
    // The counters are static and may already have counted other events, so the test compares
    // differences and not totals.
    const int allocated = evPooled::allocated.load();
    const int freed = evPooled::freed.load();
    ASSERT_TRUE(r.send(new evPooled));
    ASSERT_TRUE(r.send(&member));
    ASSERT_TRUE(r.send(&member)); // the same object, posted again
    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(evPooled::allocated.load() - allocated, 1);
    EXPECT_EQ(evPooled::freed.load() - freed, 1);
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"R 106", "R 101", "R 101"}));
}

// A window-like reactive whose handler runs a nested loop until a dialog on the same thread
// closes; an event for the window itself that arrives meanwhile waits for the outer step.
class ThreadTestDialog : public OMReactive
{
public:
    ThreadTestDialog(OMThread* thread, Trace& trace) : OMReactive(thread), m_trace(trace)
    {
        OMLeafState& open = root().leaf("Open");
        open.on<evB>([this] {
            m_trace.add("dialog closes");
            closed = true;
        });
        setShouldDelete(false);
    }
    // A plain bool is enough: the handler that sets it and the runUntil condition that reads it
    // run on the same thread.
    bool closed = false;

private:
    Trace& m_trace;
};

class ThreadTestWindow : public OMReactive
{
public:
    ThreadTestWindow(OMThread* thread, Trace& trace, ThreadTestDialog& dialog)
        : OMReactive(thread), m_trace(trace)
    {
        OMLeafState& idle = root().leaf("Idle");
        idle.on<evA>([this, thread, &dialog] {
            m_trace.add("window opens dialog");
            // evC is queued ahead of evB, yet the nested loop must pass over it because the window
            // is still inside its evA step. That is why "window evC" comes last in the trace,
            // after "window back from dialog".
            EXPECT_TRUE(send(new evC));
            EXPECT_TRUE(dialog.send(new evB));
            // The dialog shares this thread, so evB can be taken only if the handler itself keeps
            // the queue running. A plain blocking wait here would not end.
            thread->runUntil([&dialog] { return dialog.closed; });
            m_trace.add("window back from dialog");
        });
        idle.on<evC>([this] { m_trace.add("window evC"); });
        setShouldDelete(false);
    }

private:
    Trace& m_trace;
};

TEST_F(ThreadTest, NestedLoopInsideAHandlerTakesOtherEventsAndHoldsBackTheBusyReactive)
{
    Trace trace;
    OMThread thread("WinThread");
    ASSERT_TRUE(thread.start());
    // The window's handler keeps a reference to the dialog, so the dialog is declared first and
    // destroyed last.
    ThreadTestDialog dialog(&thread, trace);
    ThreadTestWindow window(&thread, trace, dialog);
    ASSERT_TRUE(dialog.startBehavior());
    ASSERT_TRUE(window.startBehavior());
    ASSERT_TRUE(window.send(new evA));
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"window opens dialog", "dialog closes",
                                                      "window back from dialog", "window evC"}));
}

TEST_F(ThreadTest, ManySendersLoseNothing)
{
    Trace trace;
    OMThread thread("Worker", 0, 0, 16);
    ASSERT_TRUE(thread.start());
    std::atomic<int> taken{0};
    class Counter : public OMReactive
    {
    public:
        Counter(OMThread* t, std::atomic<int>& n) : OMReactive(t), m_n(n)
        {
            setShouldDelete(false);
        }

    protected:
        // Overriding takeEvent counts events without any statechart, so this reactive needs no
        // states and no startBehavior().
        bool takeEvent(OMEvent&) override
        {
            m_n.fetch_add(1);
            return true;
        }

    private:
        std::atomic<int>& m_n;
    } counter(&thread, taken);

    std::atomic<int> accepted{0};
    std::vector<std::thread> senders;
    for (int s = 0; s < 4; ++s)
    {
        senders.emplace_back([&] {
            for (int i = 0; i < 500; ++i)
            {
                // Four senders make 2000 attempts on a queue of 16, so some may be refused. Only
                // accepted events are counted, and that count is what taken must match.
                if (counter.send(new evA))
                    accepted.fetch_add(1);
            }
        });
    }
    // Joining comes before the idle wait, since the framework could be idle for a moment between
    // two sends.
    for (auto& sender : senders)
        sender.join();
    OXF::waitAllIdle();
    EXPECT_EQ(taken.load(), accepted.load());
    // Without this check, a run in which each send was refused would pass with 0 equal to 0.
    EXPECT_GT(accepted.load(), 0);
    EXPECT_LE(thread.getHighWaterMark(), 16u);
}

// A statechart moved between two running threads while another thread keeps sending: every
// accepted event is taken exactly once and steps never overlap.
TEST_F(ThreadTest, RebindingWhileEventsFlowLosesNothing)
{
    OMThread first("First");
    OMThread second("Second");
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    class Counting : public OMReactive
    {
    public:
        explicit Counting(OMThread* t) : OMReactive(t)
        {
            root().leaf("S").on<evA>([this] {
                // A step that began on one thread before the other's had ended could find the flag
                // still set. The flag and the counter are plain variables, relying on the very
                // rule under test.
                EXPECT_FALSE(m_inside);
                m_inside = true;
                ++taken;
                m_inside = false;
            });
            setShouldDelete(false);
        }
        int taken = 0;

    private:
        bool m_inside = false;
    } counting(&first);
    ASSERT_TRUE(counting.startBehavior());

    std::atomic<int> accepted{0};
    std::thread sender([&] {
        for (int i = 0; i < 2000; ++i)
        {
            if (counting.send(new evA))
                accepted.fetch_add(1);
        }
    });
    // Even rounds move the chart to the second thread and odd ones back, so after round 199 it is
    // bound to the first again. Events may be waiting at each move and have to be neither dropped
    // nor taken twice.
    for (int i = 0; i < 200; ++i)
        counting.setThread(i % 2 == 0 ? &second : &first);
    sender.join();
    OXF::waitAllIdle();
    EXPECT_TRUE(counting.isIn("S"));
    const int taken = counting.taken; // read after idle: no step runs
    EXPECT_EQ(taken, accepted.load());
}

} // namespace
