/*
 * Drives small statecharts on the main thread and checks what they do from outside, through a
 * trace of their actions and the names of their states. Events are queued by send and worked off
 * in waitAllIdle, while timeouts advance by stepTicks, so no test depends on real time. The last
 * test looks into a running step from a second thread.
 */
#include "platform/oxf/tests/OxfTestSupport.h"

#include "platform/oxf/OMTimeout.h"

#include <thread>

namespace
{

// Off -> On on evA, On -> Off on evB; On arms a 100 ms timeout back to Off.
class Switch : public OMReactive
{
public:
    explicit Switch(OMThread* thread, Trace& trace) : OMReactive(thread), m_trace(trace)
    {
        OMLeafState& off = root().leaf("Off");
        OMLeafState& on = root().leaf("On");
        off.onEntry([this] { m_trace.add("enter Off"); });
        off.on<evA>(on);
        on.onEntry([this] { m_trace.add("enter On"); })
            .onExit([this] { m_trace.add("exit On"); })
            .timeout(1, 100,
                     [this, &off] {
                         m_trace.add("timeout");
                         // The action runs while On is still active, so "timeout" is traced before
                         // "exit On".
                         transitionTo(off);
                     })
            .on<evB>(off)
            .on<evValue>([this](evValue& e) { m_trace.add("value " + std::to_string(e.value)); });
        setShouldDelete(false);
    }

private:
    Trace& m_trace;
};

using ReactiveTest = OxfTest;

TEST_F(ReactiveTest, EventsAreTakenInSendOrder)
{
    Trace trace;
    Switch sw(OMThread::getMainThread(), trace);
    ASSERT_TRUE(sw.startBehavior());
    EXPECT_STREQ(sw.getCurrentStateName(), "Off");
    ASSERT_TRUE(sw.send(new evA));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(sw.send(new evValue(i)));
    // Leaves On before its timeout is due; the expected trace therefore holds "exit On" without
    // "timeout".
    ASSERT_TRUE(sw.send(new evB));
    OXF::waitAllIdle();
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"enter Off", "enter On", "value 0", "value 1",
                                                      "value 2", "exit On", "enter Off"}));
    EXPECT_STREQ(sw.getCurrentStateName(), "Off");
}

TEST_F(ReactiveTest, TimeoutFiresAfterItsTicksInVirtualTime)
{
    Trace trace;
    Switch sw(OMThread::getMainThread(), trace);
    ASSERT_TRUE(sw.startBehavior());
    ASSERT_TRUE(sw.send(new evA));
    // The 100 ms timeout is ten ticks long here: after nine On is still active, and the tenth
    // brings the chart back to Off.
    OXF::stepTicks(9);
    EXPECT_TRUE(sw.isIn("On"));
    OXF::stepTicks(1);
    EXPECT_TRUE(sw.isIn("Off"));
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"enter Off", "enter On", "timeout", "exit On",
                                                      "enter Off"}));
    // The slot has to be free again once the timeout event was taken, or the fixed table would
    // fill up.
    EXPECT_EQ(OXF::getPendingTimeouts(), 0u);
}

// While On is entered the step holds its lock; another thread reads the published leaf then
// without waiting for it, and sees the state the last finished step left.
TEST_F(ReactiveTest, ThePublishedLeafIsTheLastFinishedStepsAndNeedsNoStepLock)
{
    class Probe : public OMReactive
    {
    public:
        explicit Probe(OMThread* thread) : OMReactive(thread)
        {
            OMLeafState& off = root().leaf("Off");
            OMLeafState& on = root().leaf("On");
            off.on<evA>(on);
            on.onEntry([this] {
                std::thread reader([this] {
                    const OMState* leaf = getPublishedLeaf();
                    seenDuringStep = leaf != nullptr ? leaf->getName() : "none";
                });
                // Joining inside the entry action is the actual check: if getPublishedLeaf waited
                // for the step's lock, reader could not finish and this step would hang.
                reader.join();
            });
            setShouldDelete(false);
        }
        // Written by reader and read by the test after join and waitAllIdle, so it needs no lock
        // of its own.
        std::string seenDuringStep;
    };

    Probe probe(OMThread::getMainThread());
    EXPECT_EQ(probe.getPublishedLeaf(), nullptr) << "nothing published before the start";
    ASSERT_TRUE(probe.startBehavior());
    ASSERT_NE(probe.getPublishedLeaf(), nullptr);
    EXPECT_STREQ(probe.getPublishedLeaf()->getName(), "Off");
    ASSERT_TRUE(probe.send(new evA));
    OXF::waitAllIdle();
    // The step into On was not finished when reader looked, so it saw Off; On is published by the
    // time the chart is idle.
    EXPECT_EQ(probe.seenDuringStep, "Off");
    EXPECT_STREQ(probe.getPublishedLeaf()->getName(), "On");
    EXPECT_EQ(probe.getPublishedLeaf(), probe.getCurrentLeaf());
}

} // namespace
