/*
 * Checks how statecharts move between states: order of entry and exit, history, and-states,
 * completion, event routing and the end of a reactive's life. A test builds a chart, starts it,
 * sends events and waits for idle before comparing the trace, because send just queues. The
 * actions write to a Trace that the test owns and that must outlive the chart. Event ownership is
 * observed through a shared_ptr payload whose use count shows when the framework has released an
 * event.
 */
#include "platform/oxf/tests/OxfTestSupport.h"

namespace
{

using StateTest = OxfTest;

// Idle -> Running (Slow, Fast) -> Paused -> back into Running, with or without history.
class StateTestMotor : public OMReactive
{
public:
    StateTestMotor(OMThread* thread, Trace& trace, bool history)
        : OMReactive(thread), m_trace(trace)
    {
        OMLeafState& idle = root().leaf("Idle");
        OMOrState& running = root().orState("Running");
        OMLeafState& slow = running.leaf("Slow");
        OMLeafState& fast = running.leaf("Fast");
        OMLeafState& paused = root().leaf("Paused");

        // The target is the composite, not a leaf: the first entry goes on to Slow, the first leaf
        // declared, as no default is set.
        idle.on<evA>(running);
        // With history false, Running starts at Slow on every entry; with true, it resumes the
        // sub-state it was last left from.
        running.setHistory(history)
            .onEntry([this] { m_trace.add("enter Running"); })
            .onExit([this] { m_trace.add("exit Running"); })
            .on<evC>(paused);
        slow.onEntry([this] { m_trace.add("enter Slow"); }).on<evB>(fast);
        fast.onEntry([this] { m_trace.add("enter Fast"); }).onExit([this] {
            m_trace.add("exit Fast");
        });
        paused.on<evA>(running);
        setShouldDelete(false);
    }

private:
    Trace& m_trace;
};

TEST_F(StateTest, ReEntryResumesTheLastSubStateOnlyWithHistory)
{
    struct Case
    {
        bool history;
        const char* resumed;
    };
    // Both cases get the same events, so the history flag alone accounts for the different end
    // state.
    for (const Case& c : {Case{true, "Fast"}, Case{false, "Slow"}})
    {
        Trace trace;
        StateTestMotor motor(OMThread::getMainThread(), trace, c.history);
        ASSERT_TRUE(motor.startBehavior());
        EXPECT_FALSE(motor.startBehavior()) << "a second start is refused";
        // Worked through: evA enters Running and Slow, evB moves to Fast, evC leaves to Paused,
        // and the last evA enters Running again, now at Fast with history and at Slow without.
        for (OMEvent* e : std::initializer_list<OMEvent*>{new evA, new evB, new evC, new evA})
            ASSERT_TRUE(motor.send(e));
        OXF::waitAllIdle();
        EXPECT_STREQ(motor.getCurrentStateName(), c.resumed) << "history " << c.history;
        EXPECT_TRUE(motor.isIn("Running"));
        const std::vector<std::string> expected{"enter Running",
                                                "enter Slow",
                                                "enter Fast",
                                                "exit Fast",
                                                "exit Running",
                                                "enter Running",
                                                std::string("enter ") + c.resumed};
        EXPECT_EQ(trace.take(), expected);
    }
}

// A history state left from its final state remembers nothing; re-entering it by history is the
// statechart's error: the framework says so and enters the default. Its first entry and a
// re-entry with a remembered sub-state say nothing.
TEST_F(StateTest, AHistoryReEntryWithoutMemorySaysSoAndEntersTheDefault)
{
    class CJob : public OMReactive
    {
    public:
        explicit CJob(OMThread* thread) : OMReactive(thread)
        {
            OMOrState& job = root().orState("Job");
            OMLeafState& first = job.leaf("First");
            OMLeafState& second = job.leaf("Second");
            // Done is a final state, so leaving Job from here must not store it as the sub-state
            // to resume.
            OMFinalState& done = job.finalState("Done");
            OMLeafState& away = root().leaf("Away");
            // The handler sits on Job itself, so evC leads to Away from First, Second and Done
            // alike.
            job.setHistory().on<evC>(away);
            first.on<evA>(second);
            second.on<evB>(done);
            away.on<evA>(job);
            setShouldDelete(false);
        }
    };
    CJob job(OMThread::getMainThread());
    // Returns what the framework wrote to stderr while taking the events. The wait has to come
    // before the capture ends, otherwise the events might still be queued and their output missed.
    auto step = [&job](std::initializer_list<OMEvent*> events) {
        testing::internal::CaptureStderr();
        for (OMEvent* e : events)
            EXPECT_TRUE(job.send(e));
        OXF::waitAllIdle();
        return testing::internal::GetCapturedStderr();
    };
    testing::internal::CaptureStderr();
    ASSERT_TRUE(job.startBehavior());
    OXF::waitAllIdle();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the first entry";
    // First to Second, out to Away and back: Job was left from Second, so history resumes there
    // silently.
    EXPECT_EQ(step({new evA, new evC, new evA}), "") << "Second remembered";
    EXPECT_STREQ(job.getCurrentStateName(), "Second");
    // Job is now left from Done. That exit stores nothing but does not erase the Second stored in
    // the previous round either, so the re-entry still finds a memory and stays silent.
    EXPECT_EQ(step({new evB, new evC, new evA}), "") << "left from Done, Second still remembered";
    EXPECT_STREQ(job.getCurrentStateName(), "Second");

    // A new chart is needed because job already remembers Second. Here the very first exit from
    // Job happens in Done, so nothing has ever been stored.
    CJob fresh(OMThread::getMainThread());
    ASSERT_TRUE(fresh.startBehavior());
    OXF::waitAllIdle();
    testing::internal::CaptureStderr();
    // evA and evB reach Done, evC leaves Job without a memory, and the last evA asks for history
    // that does not exist.
    for (OMEvent* e : std::initializer_list<OMEvent*>{new evA, new evB, new evC, new evA})
        EXPECT_TRUE(fresh.send(e));
    OXF::waitAllIdle();
    // Compared as a whole, so the message must appear exactly once and nothing else may be printed
    // with it.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\nInternal Error - No last state in history\n\n");
    EXPECT_STREQ(fresh.getCurrentStateName(), "First") << "the default";
    EXPECT_TRUE(fresh.isIn("Job"));
}

// Transitions are external: to an enclosing state it leaves and re-enters that state, and from
// a composite state to its own sub-state it leaves and re-enters the composite.
TEST_F(StateTest, TransitionsToEnclosingAndEnclosedStatesAreExternal)
{
    Trace trace;
    TestChart r([&trace](TestChart& c) {
        OMOrState& outer = c.root().orState("Outer");
        OMLeafState& first = outer.leaf("First");
        OMLeafState& second = outer.leaf("Second");
        outer.onEntry([&trace] { trace.add("enter Outer"); })
            .onExit([&trace] { trace.add("exit Outer"); })
            .on<evB>(second);
        first.onEntry([&trace] { trace.add("enter First"); }).on<evA>(second);
        // The target encloses the source. Re-entering Outer then goes to First by default, not
        // back to Second.
        second.onEntry([&trace] { trace.add("enter Second"); }).on<evA>(outer);
    });
    ASSERT_TRUE(r.startBehavior());
    // The first evA moves between siblings and leaves Outer untouched. The second goes from Second
    // to Outer: exit Outer, enter Outer, enter First. evB is then handled by Outer while in First
    // and gives exit Outer, enter Outer, enter Second.
    for (OMEvent* e : std::initializer_list<OMEvent*>{new evA, new evA, new evB})
        ASSERT_TRUE(r.send(e));
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(),
              (std::vector<std::string>{"enter Outer", "enter First", "enter Second", "exit Outer",
                                        "enter Outer", "enter First", "exit Outer", "enter Outer",
                                        "enter Second"}));
}

// Two regions: Motor (Stopped, Turning, Done) and Lamp (Dark, Lit, Done). evA reaches both;
// evB ends the motor, evC ends the lamp; when both are done the and-state completes.
class StateTestMachine : public OMReactive
{
public:
    StateTestMachine(OMThread* thread, Trace& trace) : OMReactive(thread), m_trace(trace)
    {
        // The regions are active together while Working is, and their order of declaration is the
        // order in which leaves() lists them.
        OMComponentState& working = root().andState("Working");
        OMOrState& motor = working.region("Motor");
        OMLeafState& stopped = motor.leaf("Stopped");
        OMLeafState& turning = motor.leaf("Turning");
        OMFinalState& motorDone = motor.finalState("MotorDone");
        OMOrState& lamp = working.region("Lamp");
        OMLeafState& dark = lamp.leaf("Dark");
        OMLeafState& lit = lamp.leaf("Lit");
        OMFinalState& lampDone = lamp.finalState("LampDone");
        OMLeafState& finished = root().leaf("Finished");

        // Completion belongs to the and-state, so Finished is entered when both regions sit in
        // their final states, whichever gets there last.
        working.onExit([this] { m_trace.add("exit Working"); }).onCompleted(finished);
        stopped.on<evA>(turning);
        turning.onExit([this] { m_trace.add("exit Turning"); }).on<evB>(motorDone);
        dark.on<evA>(lit);
        lit.onExit([this] { m_trace.add("exit Lit"); }).on<evC>(lampDone);
        finished.onEntry([this] { m_trace.add("enter Finished"); });
        setShouldDelete(false);
    }

    // Gives one name per active region while Working is active, and a single name once the chart
    // has moved to Finished.
    std::vector<std::string> leaves() const
    {
        std::vector<std::string> names;
        for (const OMState* s : getActiveLeaves())
            names.emplace_back(s->getName());
        return names;
    }

private:
    Trace& m_trace;
};

TEST_F(StateTest, AndStateRegionsEachTakeTheEventAndCompleteTogether)
{
    Trace trace;
    StateTestMachine m(OMThread::getMainThread(), trace);
    ASSERT_TRUE(m.startBehavior());
    EXPECT_EQ(m.leaves(), (std::vector<std::string>{"Stopped", "Dark"}));
    // With several leaves active, the current state name is that of the first region's leaf.
    EXPECT_STREQ(m.getCurrentStateName(), "Stopped");

    // A single event object serves both regions: Stopped goes to Turning and Dark to Lit in the
    // same step.
    ASSERT_TRUE(m.send(new evA));
    OXF::waitAllIdle();
    EXPECT_EQ(m.leaves(), (std::vector<std::string>{"Turning", "Lit"}));

    ASSERT_TRUE(m.send(new evB));
    OXF::waitAllIdle();
    // The motor waits in its final state while the lamp is still lit; one finished region must not
    // complete Working.
    EXPECT_EQ(m.leaves(), (std::vector<std::string>{"MotorDone", "Lit"}));
    EXPECT_TRUE(m.isIn("Working"));

    ASSERT_TRUE(m.send(new evC));
    OXF::waitAllIdle();
    EXPECT_EQ(m.leaves(), (std::vector<std::string>{"Finished"}));
    // "exit Turning" stems from evB; the other three entries all follow from evC, which ends the
    // lamp and thereby completes Working.
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"exit Turning", "exit Lit", "exit Working",
                                                      "enter Finished"}));
}

// A transition out of one region leaves the whole and-state, every region exited innermost
// first and the last region first.
TEST_F(StateTest, LeavingAnAndStateExitsEveryRegion)
{
    Trace trace;
    TestChart m([&trace](TestChart& c) {
        OMComponentState& both = c.root().andState("Both");
        OMOrState& left = both.region("Left");
        OMLeafState& l1 = left.leaf("L1");
        OMOrState& right = both.region("Right");
        OMLeafState& r1 = right.leaf("R1");
        OMLeafState& out = c.root().leaf("Out");
        // Out lies outside Both, so this transition in the left region also ends the right one.
        // The action runs after all exits and before the entry of Out.
        l1.onExit([&trace] { trace.add("exit L1"); }).on<evA>(out, [&trace] {
            trace.add("action");
        });
        // R1 has no part in the event, yet its exit must run, and before that of L1 because Right
        // was declared after Left.
        r1.onExit([&trace] { trace.add("exit R1"); });
        both.onExit([&trace] { trace.add("exit Both"); });
        out.onEntry([&trace] { trace.add("enter Out"); });
    });
    ASSERT_TRUE(m.startBehavior());
    ASSERT_TRUE(m.send(new evA));
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(),
              (std::vector<std::string>{"exit R1", "exit L1", "exit Both", "action", "enter Out"}));
    EXPECT_STREQ(m.getCurrentStateName(), "Out");
}

// Events go to the innermost state first; one that declines (returns false) passes the event
// outwards; one that nobody takes is dropped.
TEST_F(StateTest, InnerStatesSeeEventsFirstAndUnhandledEventsAreDropped)
{
    Trace trace;
    TestChart r([&trace](TestChart& c) {
        OMOrState& outer = c.root().orState("Outer");
        OMLeafState& inner = outer.leaf("Inner");
        // A handler that returns bool decides for itself whether the event counts as taken: 1
        // stops here, 2 is declined and goes on to Outer.
        inner.on<evValue>([&trace](evValue& e) {
            if (e.value != 1)
                return false;
            trace.add("inner takes 1");
            return true;
        });
        // This handler returns nothing, which counts as taking the event. It would record a 1 as
        // well if Inner let it through.
        outer.on<evValue>(
            [&trace](evValue& e) { trace.add("outer takes " + std::to_string(e.value)); });
    });
    ASSERT_TRUE(r.startBehavior());
    ASSERT_TRUE(r.send(new evValue(1)));
    ASSERT_TRUE(r.send(new evValue(2)));
    ASSERT_TRUE(r.send(new evB)); // nobody takes it
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"inner takes 1", "outer takes 2"}));
    EXPECT_STREQ(r.getCurrentStateName(), "Inner");
}

// A transition asked for in an entry action runs once the transition in progress is done
// (a decision on entry), and completes an or-state whose final state it reaches.
TEST_F(StateTest, TransitionFromEntryActionRunsAfterTheCurrentOne)
{
    Trace trace;
    TestChart r([&trace](TestChart& c) {
        // Copied into the handlers as a pointer, since they run long after this builder and its
        // parameter are gone.
        TestChart* self = &c;
        OMLeafState& start = c.root().leaf("Start");
        OMOrState& job = c.root().orState("Job");
        OMLeafState& check = job.leaf("Check");
        OMFinalState& done = job.finalState();
        OMLeafState& after = c.root().leaf("After");
        start.on<evA>(job);
        check.onEntry([self, &trace, &done] {
            trace.add("enter Check");
            // The transition from Start into Job is still in progress here, so the request is kept
            // until Check has been entered completely; that is why "exit Check" follows "enter
            // Check".
            self->transitionTo(done);
        });
        check.onExit([&trace] { trace.add("exit Check"); });
        // Completion is handled by an action here instead of a fixed target. Reaching done
        // triggers it, and its own transitionTo is again carried out afterwards.
        job.onCompleted([self, &trace, &after] {
            trace.add("Job completed");
            self->transitionTo(after);
        });
        after.onEntry([&trace] { trace.add("enter After"); });
    });
    ASSERT_TRUE(r.startBehavior());
    // One event sets off the whole chain: Start to Check, Check to done, completion of Job, then
    // After.
    ASSERT_TRUE(r.send(new evA));
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"enter Check", "exit Check", "Job completed",
                                                      "enter After"}));
    EXPECT_STREQ(r.getCurrentStateName(), "After");
}

TEST_F(StateTest, TriggeredEventIsTakenBeforeTriggerReturns)
{
    Trace trace;
    TestChart r([&trace](TestChart& c) {
        TestChart* self = &c;
        OMLeafState& a = c.root().leaf("A");
        OMLeafState& b = c.root().leaf("B");
        a.on<evA>(b);
        // A trigger inside the reactive's own step is queued instead of re-entering it.
        b.onEntry([self, &trace] {
            trace.add("enter B");
            // The step for evA is still running, so evC has to wait: "after trigger" is traced
            // first and "B evC" later.
            self->triggerEvent(new evC);
            trace.add("after trigger");
        });
        b.on<evC>([&trace] { trace.add("B evC"); });
    });
    ASSERT_TRUE(r.startBehavior());
    // No waitAllIdle before looking at the state: triggerEvent takes the event in the calling
    // thread, and its result tells whether some state took it.
    EXPECT_TRUE(r.triggerEvent(new evA));
    EXPECT_STREQ(r.getCurrentStateName(), "B");
    EXPECT_FALSE(r.triggerEvent(new evB)) << "nobody takes evB";
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"enter B", "after trigger", "B evC"}));
}

// Reaching the root's final state ends the behaviour: the framework deletes the reactive on its
// own thread and drops (and releases) the events still queued for it.
class StateTestEnding : public OMReactive
{
public:
    StateTestEnding(OMThread* thread, std::atomic<OMThread*>& deletedOn, std::atomic<int>& taken)
        : OMReactive(thread), m_deletedOn(deletedOn)
    {
        // The payload events are counted just in Alive, so taken shows how many were handled
        // before the end. Deletion is left switched on, so an instance that may reach its end must
        // be created with new or call setShouldDelete(false).
        OMLeafState& alive = root().leaf("Alive");
        OMFinalState& end = root().finalState();
        alive.on<evA>(end).on<evCarry>([&taken] { taken.fetch_add(1); });
    }
    // Records the thread the destructor runs on; null in the atomic means that the object has not
    // been destroyed yet.
    ~StateTestEnding() override { m_deletedOn.store(OMThread::getCurrentThread()); }

private:
    std::atomic<OMThread*>& m_deletedOn;
};

TEST_F(StateTest, EndOfBehaviourDeletesTheReactiveOnItsThreadAndDropsItsEvents)
{
    // Not started until all events are queued, so that the order of taking and dropping is the
    // same in each run.
    OMThread thread("Worker");
    std::atomic<OMThread*> deletedOn{nullptr};
    std::atomic<int> taken{0};
    auto* r = new StateTestEnding(&thread, deletedOn, taken);
    ASSERT_TRUE(r->startBehavior());
    auto payload = std::make_shared<int>(3);
    ASSERT_TRUE(r->send(new evCarry(payload)));
    ASSERT_TRUE(r->send(new evA));
    ASSERT_TRUE(r->send(new evCarry(payload)));
    ASSERT_TRUE(r->send(new evCarry(payload)));
    // The local pointer and the three queued events: 1 + 3 = 4.
    EXPECT_EQ(payload.use_count(), 4);
    // From here on r belongs to the framework and may be deleted at any moment, so the test reads
    // nothing but the atomics, the payload and the thread.
    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(deletedOn.load(), &thread);
    // The evCarry sent ahead of evA is taken in Alive; the two behind it find the behaviour ended
    // and are dropped.
    EXPECT_EQ(taken.load(), 1);
    // Taken or dropped, the three events have all let go of the payload, leaving the local
    // pointer.
    EXPECT_EQ(payload.use_count(), 1);
    EXPECT_EQ(thread.getQueuedCount(), 0u);
}

TEST_F(StateTest, TerminateFromAnotherThreadEndsAndDeletesOnTheReactivesThread)
{
    OMThread thread("Worker");
    ASSERT_TRUE(thread.start());
    std::atomic<OMThread*> deletedOn{nullptr};
    std::atomic<int> taken{0};
    auto* r = new StateTestEnding(&thread, deletedOn, taken);
    ASSERT_TRUE(r->startBehavior());
    // The call comes from the test's thread, but the destructor must run on Worker, which may
    // still be in the middle of a step. r must not be used after this.
    r->terminate();
    OXF::waitAllIdle();
    EXPECT_EQ(deletedOn.load(), &thread);
}

TEST_F(StateTest, EndedReactiveThatIsNotDeletedRefusesEvents)
{
    std::atomic<OMThread*> deletedOn{nullptr};
    std::atomic<int> taken{0};
    StateTestEnding r(OMThread::getMainThread(), deletedOn, taken);
    // Required because r lives on the stack: the framework would otherwise delete it on reaching
    // the final state.
    r.setShouldDelete(false);
    ASSERT_TRUE(r.startBehavior());
    ASSERT_TRUE(r.send(new evA));
    OXF::waitAllIdle();
    EXPECT_TRUE(r.isTerminated());
    auto payload = std::make_shared<int>(3);
    // A refused event is released by send itself, as the count of 1 below shows, so the caller
    // must not dispose of it again.
    EXPECT_FALSE(r.send(new evCarry(payload)));
    EXPECT_EQ(payload.use_count(), 1);
    // The end is final: a terminated reactive cannot be started a second time.
    EXPECT_FALSE(r.startBehavior());
    EXPECT_EQ(deletedOn.load(), nullptr);
}

TEST_F(StateTest, DeletingAReactiveDropsItsQueuedEventsEverywhere)
{
    Trace trace;
    // Neither thread is started, so the events stay in their queues until the reactive is deleted.
    OMThread first("First");
    OMThread second("Second");
    auto payload = std::make_shared<int>(3);
    auto r = std::make_unique<Recorder>(&first, trace);
    ASSERT_TRUE(r->send(new evCarry(payload)));
    // Affects later sends; the event already queued stays with First, so the reactive now has
    // events on two threads.
    r->setThread(&second);
    ASSERT_TRUE(r->send(new evCarry(payload)));
    // The local pointer plus one event in each queue: 1 + 2 = 3.
    EXPECT_EQ(payload.use_count(), 3);
    // Deletion has to clear the former thread's queue as well as the current one, or an event left
    // in First would refer to a reactive that is gone.
    r.reset();
    EXPECT_EQ(payload.use_count(), 1);
    EXPECT_EQ(first.getQueuedCount() + second.getQueuedCount(), 0u);
}

TEST_F(StateTest, ReactiveWithoutThreadStartsButCannotReceive)
{
    Trace trace;
    StateTestMotor motor(nullptr, trace, false);
    // Starting runs in the caller and needs no thread; receiving does, because send has to put the
    // event into a thread's queue.
    EXPECT_TRUE(motor.startBehavior());
    EXPECT_STREQ(motor.getCurrentStateName(), "Idle");
    EXPECT_FALSE(motor.send(new evA));
    // A thread given after the start is enough: the chart keeps its state Idle and takes the next
    // evA from there.
    motor.setThread(OMThread::getMainThread());
    EXPECT_TRUE(motor.send(new evA));
    OXF::waitAllIdle();
    EXPECT_STREQ(motor.getCurrentStateName(), "Slow");
}

} // namespace
