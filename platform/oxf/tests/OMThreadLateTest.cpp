// Events that must not be lost, sent to a full queue: they wait behind the ring and are taken
// after everything queued before them and before anything sent after them.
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

} // namespace
