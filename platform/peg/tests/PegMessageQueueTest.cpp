/*
 * Checks the message queue that every test reaches through its own PegKit: first its ordering,
 * folding and purging, then its timers, then a server put in its place. Messages are pushed or
 * folded in, popped back out and compared in order. Timers set on a thing live in the same queue
 * and advance only when timerTick is called, so no real time passes.
 */
#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

TEST(PegMessageQueue, FoldsIntoTheFirstMatchAndPurgesByTarget)
{
    PegKit kit;
    PegThing a(PegRect(0, 0, 9, 9)), b(PegRect(0, 0, 9, 9));
    kit.queue.push(pointer(PegMsg::PointerMove, 1, 1));
    kit.queue.push(PegMessage(PegMsg::KeyDown, &a, 97));
    kit.queue.fold(pointer(PegMsg::PointerMove, 5, 6));  // replaces the first move
    kit.queue.fold(PegMessage(PegMsg::KeyDown, &a, 98)); // other parameter: appended
    kit.queue.fold(PegMessage(PegMsg::Timer, &b, 1));    // nothing to fold into
    kit.queue.push(PegMessage(PegMsg::Draw, &a));
    kit.queue.purge(&a);

    std::vector<PegMessage> left;
    PegMessage m;
    while (kit.queue.pop(m))
        left.push_back(m);
    ASSERT_EQ(2u, left.size());
    EXPECT_EQ(PegMsg::PointerMove, left[0].type);
    EXPECT_EQ((PegPoint{5, 6}), left[0].point());
    EXPECT_EQ(PegMsg::Timer, left[1].type);
    EXPECT_EQ(&b, left[1].target);
    // The mark is the peak of five reached before the purge; neither the purge nor the pops lower
    // it.
    EXPECT_EQ(5u, kit.queue.highWaterMark());
}

TEST(PegMessageQueue, TimersRunOutTickByTickAndFold)
{
    PegKit kit;
    PegThing a(PegRect(0, 0, 9, 9)), b(PegRect(0, 0, 9, 9));
    a.setTimer(1, 2, 3);  // after 2 ticks, then every 3
    b.setTimer(60, 1, 0); // once, after 1 tick
    a.setTimer(2, 4, 0);

    // One line per tick: the timer messages queued by that tick, as target:id.
    std::vector<std::string> ticks;
    for (int t = 1; t <= 8; ++t)
    {
        kit.queue.timerTick();
        std::string line;
        PegMessage m;
        // Emptying the queue after each tick keeps a waiting timer message from absorbing a later
        // one with the same target and id.
        while (kit.queue.pop(m))
        {
            EXPECT_EQ(PegMsg::Timer, m.type);
            line += std::string(m.target == &a ? "a" : "b") + ":" + std::to_string(m.param) + " ";
        }
        ticks.push_back(line);
    }
    // Timer 1 of a fires at ticks 2, 5 and 8; the two with period 0 fire once, at ticks 1 and 4,
    // and are then gone.
    EXPECT_EQ((std::vector<std::string>{"b:60 ", "a:1 ", "", "a:2 ", "a:1 ", "", "", "a:1 "}),
              ticks);
    EXPECT_EQ(1u, kit.queue.timerCount());

    // Ticks nobody takes leave one message per timer; killing the timer stops it.
    kit.queue.timerTick();
    kit.queue.timerTick();
    kit.queue.timerTick();
    kit.queue.timerTick();
    kit.queue.timerTick();
    kit.queue.timerTick();
    // These are ticks 9 to 14: timer 1 fires at 11 and 14, and the second message folds into the
    // first.
    EXPECT_EQ(1u, kit.queue.size());
    a.killTimer(1);
    EXPECT_EQ(0u, kit.queue.timerCount());
}

TEST(PegMessageQueue, ServerTakesOverEveryOperation)
{
    struct Server : PegMessageQueue::Server
    {
        void push(const PegMessage& m) override { log.push_back("push " + std::to_string(m.type)); }
        bool pop(PegMessage& out) override
        {
            // A close on the first pop lets execute() return after a single round.
            out = PegMessage(PegMsg::Close);
            log.push_back("pop");
            return true;
        }
        void fold(const PegMessage& m) override { log.push_back("fold " + std::to_string(m.type)); }
        void purge(const PegThing*) override { log.push_back("purge"); }
        std::vector<std::string> log;
    } server;
    PegKit kit;
    PegThing a(PegRect(0, 0, 9, 9));
    kit.queue.setServer(&server);
    a.setTimer(7, 1, 0);
    kit.queue.timerTick();
    kit.queue.push(PegMessage(PegMsg::Draw));
    kit.queue.purge(&a);
    EXPECT_EQ(0, kit.pm->execute()); // the close from the server ends the loop
    // The tick still runs in the queue itself, but its timer message reaches the server as a fold.
    EXPECT_EQ((std::vector<std::string>{"fold 31", "push 14", "purge", "pop"}), server.log);
    EXPECT_EQ(0u, kit.queue.size());
    kit.queue.setServer(nullptr);
}
