// Events that must not be lost, sent to a full queue: they wait behind the ring and are taken
// after everything queued before them and before anything sent after them. The late list they
// wait in has the size the thread was made with: past it a kept event is refused and released,
// and the burst is said once by the thread's name. A waiting state can be replaced in place.
// A held wake-up that names a thread deleted before the hold ends is caught.
#include "platform/oxf/tests/OxfTestSupport.h"

namespace
{

using ThreadLateTest = OxfTest;

TEST_F(ThreadLateTest, KeptEventsWaitBehindAFullRingInTheOrderTheyWereSent)
{
    Trace trace;
    OMThread thread("Small", 0, 0, 2); // not started: nothing is taken
    Recorder a(&thread, trace, "A");
    Recorder b(&thread, trace, "B");
    ASSERT_TRUE(a.send(new evValue(0)));
    ASSERT_TRUE(b.send(new evValue(1)));
    EXPECT_FALSE(a.send(new evValue(99))) << "the ring is full";
    ASSERT_TRUE(a.sendKept(new evValue(2)));
    ASSERT_TRUE(b.sendKept(new evValue(3)));
    EXPECT_FALSE(b.send(new evValue(98))) << "kept events still waiting come first";
    ASSERT_TRUE(a.sendKept(new evValue(4)));
    EXPECT_EQ(thread.getQueuedCount(), 5u);
    EXPECT_EQ(thread.getLateHighWaterMark(), 3u);
    EXPECT_EQ(thread.getHighWaterMark(), 2u) << "the ring itself never grows";

    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(),
              (std::vector<std::string>{"A 104:0", "B 104:1", "A 104:2", "B 104:3", "A 104:4"}));
    ASSERT_TRUE(b.send(new evValue(5))) << "room again once they are in";
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"B 104:5"}));
}

TEST_F(ThreadLateTest, CancellingAReactivesEventsDropsItsKeptOnesAndReleasesThem)
{
    Trace trace;
    OMThread thread("Small", 0, 0, 1);
    Recorder a(&thread, trace, "A");
    Recorder b(&thread, trace, "B");
    auto payload = std::make_shared<int>(7);
    ASSERT_TRUE(b.send(new evValue(0)));
    ASSERT_TRUE(a.sendKept(new evCarry(payload)));
    ASSERT_TRUE(b.sendKept(new evValue(1)));
    EXPECT_EQ(thread.cancelEvents(&a), 1u);
    EXPECT_EQ(payload.use_count(), 1) << "the dropped event was released";
    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"B 104:0", "B 104:1"}));
}

TEST_F(ThreadLateTest, AFullLateListRefusesAndReleasesAKeptEventAndSaysTheBurstOnce)
{
    Trace trace;
    OMThread thread("Tight", 0, 0, 1, 2); // not started: nothing is taken
    EXPECT_EQ(thread.getLateSize(), 2u);
    Recorder a(&thread, trace, "A");
    auto payload = std::make_shared<int>(7);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(a.send(new evValue(0)));
    ASSERT_TRUE(a.sendKept(new evValue(1)));
    ASSERT_TRUE(a.sendKept(new evValue(2)));
    EXPECT_FALSE(a.sendKept(new evCarry(payload))) << "the late list is full";
    EXPECT_FALSE(a.sendKept(new evValue(3)));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(payload.use_count(), 1) << "the refused event was released";
    EXPECT_EQ(thread.getLateRefusedCount(), 2u);
    EXPECT_EQ(thread.getLateHighWaterMark(), 2u);
    EXPECT_EQ(said, "OMThread 'Tight': late list full (2 events), event 105 refused (1 "
                    "refusals)\n");

    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"A 104:0", "A 104:1", "A 104:2"}));
}

// Messages of others find the late list full at three quarters; the rest is kept for the
// reactives' own steps.
TEST_F(ThreadLateTest, TheLastQuarterOfTheLateListIsKeptForTheReactivesOwnSteps)
{
    Trace trace;
    OMThread thread("Reserved", 0, 0, 1, 4); // not started
    Recorder a(&thread, trace, "A");
    ASSERT_TRUE(a.send(new evValue(0)));
    testing::internal::CaptureStderr();
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(a.sendKept(new evValue(i), false)) << i;
    EXPECT_FALSE(a.sendKept(new evValue(4), false)) << "a message finds the list full";
    EXPECT_TRUE(a.sendKept(new evValue(5))) << "an own step takes the reserve";
    EXPECT_FALSE(a.sendKept(new evValue(6)));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("late list full (4 events)"), std::string::npos) << said;
    EXPECT_EQ(thread.getLateRefusedCount(), 2u);
    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(),
              (std::vector<std::string>{"A 104:0", "A 104:1", "A 104:2", "A 104:3", "A 104:5"}));
}

TEST_F(ThreadLateTest, TheNextBurstPastAnEmptiedLateListIsSaidAgain)
{
    Trace trace;
    OMThread thread("Tight", 0, 0, 1, 1); // not started
    Recorder a(&thread, trace, "A");
    for (int burst = 0; burst < 2; ++burst)
    {
        SCOPED_TRACE("burst " + std::to_string(burst));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(a.send(new evValue(0)));
        ASSERT_TRUE(a.sendKept(new evValue(1)));
        EXPECT_FALSE(a.sendKept(new evValue(2)));
        EXPECT_FALSE(a.sendKept(new evValue(3)));
        const std::string said = testing::internal::GetCapturedStderr();
        const size_t first = said.find("late list full (1 events)");
        EXPECT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find("late list full", first + 1), std::string::npos) << said;
        // The list runs empty: the burst is over.
        EXPECT_EQ(thread.cancelEvents(&a), 2u);
    }
    EXPECT_EQ(thread.getLateRefusedCount(), 4u);
}

// Replaces the value of an evValue that waits, when asked for that value.
bool replaceWaiting(OMEvent& late, void* item)
{
    auto& change = *static_cast<std::pair<int, int>*>(item);
    if (!late.isTypeOf(evValue::Id) || static_cast<evValue&>(late).value != change.first)
        return false;
    static_cast<evValue&>(late).value = change.second;
    return true;
}

TEST_F(ThreadLateTest, AWaitingKeptEventOfTheReactiveCanBeReplacedInPlace)
{
    Trace trace;
    OMThread thread("Small", 0, 0, 1);
    Recorder a(&thread, trace, "A");
    Recorder b(&thread, trace, "B");
    ASSERT_TRUE(a.send(new evValue(0)));
    ASSERT_TRUE(a.sendKept(new evValue(1)));
    ASSERT_TRUE(b.sendKept(new evValue(1)));
    ASSERT_TRUE(a.sendKept(new evValue(2)));
    std::pair<int, int> ofB{1, 11};
    EXPECT_TRUE(b.joinLate(&replaceWaiting, &ofB)) << "only b's own event";
    std::pair<int, int> ring{0, 10};
    EXPECT_FALSE(a.joinLate(&replaceWaiting, &ring)) << "the ring's events are not offered";
    std::pair<int, int> ofA{1, 21};
    EXPECT_TRUE(a.joinLate(&replaceWaiting, &ofA));
    EXPECT_EQ(thread.getQueuedCount(), 4u) << "nothing queued by a join";
    ASSERT_TRUE(thread.start());
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(),
              (std::vector<std::string>{"A 104:0", "A 104:21", "B 104:11", "A 104:2"}));
    std::pair<int, int> gone{2, 3};
    EXPECT_FALSE(a.joinLate(&replaceWaiting, &gone)) << "nothing waits any more";
}

TEST_F(ThreadLateTest, DeletingAThreadThatAHeldWakeUpNamesIsCaught)
{
    EXPECT_DEATH(
        {
            Trace trace;
            auto* doomed = new OMThread("Doomed");
            Recorder r(doomed, trace);
            OMThread::DeferredWakes held;
            (void)r.send(new evValue(1));
            delete doomed;
        },
        "OMThread 'Doomed' deleted while 1 held wake-ups name it");
    // Given before the thread goes, the same order is sound.
    Trace trace;
    auto* thread = new OMThread("Kept");
    {
        Recorder r(thread, trace);
        {
            OMThread::DeferredWakes held;
            ASSERT_TRUE(r.send(new evValue(1)));
        }
        EXPECT_EQ(thread->cancelEvents(&r), 1u);
    }
    delete thread;
}

} // namespace
