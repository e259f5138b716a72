// Typed messages end to end: delivery order, own-sender filter, synchronous and asynchronous
// delivery, addressed sends, parking until messaging starts, pooled messages and their counts.
#include "MSGITestSupport.h"

#include "runtime/MSGI/CMsgPtr.h"
#include "runtime/MSGI/CMsgXXXYYY.h"
#include "runtime/MSGI/CMsgXXXYYY_.h"
#include "runtime/MSGI/evMSGIReceive.h"
#include "runtime/THM/CConfigurationItem.h"

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using MSGI::CMsgXXXYYY;
using MSGITest::CTestThread;

// What the receivers of a test saw, in the order they saw it; filled on any thread.
struct CChannelTestLog
{
    // Synchronous receivers append on the sender's thread and asynchronous ones on their own, so
    // two threads can reach entries at once; add and get both take this mutex.
    std::mutex mutex;
    std::vector<std::string> entries;

    void add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
    // Returns a copy made under the lock. A reference would be read after the lock is gone, while
    // another thread may still be appending.
    std::vector<std::string> get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
};

// Writes "name:argument" for each message, for example "sync:1". It has to be made on a framework
// thread, which is why the tests build it inside CTestThread::run; the death test below shows what
// happens elsewhere.
class CChannelTestReceiver : public CMsgXXXYYY::CMsgXXXYYYReceiver
{
public:
    CChannelTestReceiver(std::string name, CChannelTestLog& log, bool synchronous)
        : m_name(std::move(name)), m_log(log)
    {
        // Chosen here so that the mode is settled before the closure that makes the receiver can
        // send anything.
        setSynchronous(synchronous);
    }

    void receive(const CMsgXXXYYY& message) override
    {
        // Stored before the entry is logged and before onReceive runs, so whoever finds the entry
        // in the log also finds the thread that handled it.
        handledOn = OMThread::getCurrentThread();
        m_log.add(m_name + ":" + std::to_string(message.getArgument1()));
        if (onReceive)
            onReceive(message.getArgument1());
    }

    // Atomic because the test body reads it from a thread other than the handling one. It is null
    // until the first message and afterwards names the thread of the latest.
    std::atomic<OMThread*> handledOn{nullptr};
    // Runs in the handler, after the entry is logged.
    std::function<void(int32_t)> onReceive;

private:
    std::string m_name;
    CChannelTestLog& m_log;
};

// A state message whose last delivery stays readable.
class CMsgChannelTestState : public MSGI::TMessage<CMsgChannelTestState, true>
{
    MSGI_MESSAGE(CMsgChannelTestState, 4)

public:
    CMsgChannelTestState() = default;
    explicit CMsgChannelTestState(int32_t state) : m_state(state) {}
    int32_t getState() const { return m_state; }
    void serializeAttributes(SERI::ISerContext& context) override
    {
        SERI::declare(context, "State", m_state);
    }

private:
    int32_t m_state = 0;
};

class MSGIChannelTest : public MSGITest::CMessagingFixture
{
};

// Two message classes one component receives: both come through its one automaton.
class CMsgChannelTestTick : public MSGI::TMessage<CMsgChannelTestTick>
{
    MSGI_MESSAGE(CMsgChannelTestTick, 64)

public:
    CMsgChannelTestTick() = default;
    explicit CMsgChannelTestTick(int32_t value) : m_value(value) {}
    int32_t getValue() const { return m_value; }

private:
    int32_t m_value = 0;
};

class CMsgChannelTestTock : public MSGI::TMessage<CMsgChannelTestTock>
{
    MSGI_MESSAGE(CMsgChannelTestTock, 64)

public:
    CMsgChannelTestTock() = default;
    explicit CMsgChannelTestTock(int32_t value) : m_value(value) {}
    int32_t getValue() const { return m_value; }

private:
    int32_t m_value = 0;
};

// Overload resolution on the message type picks the handler, and both write to one log, so the
// order across the two classes can be checked. The mode is left at its default, and the burst test
// relies on that: its deliveries wait in the queue instead of running inside the send.
class CTickTockReceiver : public CMsgChannelTestTick::CMsgChannelTestTickReceiver,
                          public CMsgChannelTestTock::CMsgChannelTestTockReceiver
{
public:
    explicit CTickTockReceiver(CChannelTestLog& log) : m_log(log) {}
    void receive(const CMsgChannelTestTick& message) override
    {
        m_log.add("tick:" + std::to_string(message.getValue()));
    }
    void receive(const CMsgChannelTestTock& message) override
    {
        m_log.add("tock:" + std::to_string(message.getValue()));
    }

private:
    CChannelTestLog& m_log;
};

class MSGIParkingTest : public MSGITest::CMessagingFixture
{
protected:
    // Leaves messaging off when the test body begins, so sends are parked until the test itself
    // calls MSGI::startMessaging().
    bool startMessaging() const override { return false; }
};

// Read as unsigned 32-bit numbers, the priorities 0, 0, 1 and 2 come first, then -15 (4294967281),
// -2 (4294967294) and -1 (4294967295). That gives P25, P25b, P13, P9, P31, P29, P27; the two zeros
// keep the order in which they registered.
TEST_F(MSGIChannelTest, ReceiversGetMessagesInUnsignedPriorityOrderThenRegistrationOrder)
{
    // Operating-system priorities of configured priorities 29, 25, 9, 31, 13, 27 and 25 again.
    const std::vector<std::pair<std::string, int32_t>> threads = {
        {"P29", -2}, {"P25", 0}, {"P9", 2}, {"P31", -15}, {"P13", 1}, {"P27", -1}, {"P25b", 0}};
    CChannelTestLog log;
    std::vector<std::unique_ptr<CTestThread>> owners;
    // Sized up front so that each closure can fill its own slot by index.
    std::vector<std::unique_ptr<CChannelTestReceiver>> receivers(threads.size());
    for (std::size_t i = 0; i < threads.size(); ++i)
    {
        owners.push_back(std::make_unique<CTestThread>(threads[i].first, threads[i].second));
        // run returns only when the closure is done, so the receivers register one after another
        // in table order. The tie between P25 and P25b depends on this.
        owners.back()->run([&, i] {
            // Synchronous, so the log shows the order in which the channel walks its receivers and
            // not how seven threads happened to be scheduled.
            receivers[i] = std::make_unique<CChannelTestReceiver>(threads[i].first, log, true);
        });
    }
    CTestThread senderThread("Sender", 0);
    senderThread.run([] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        EXPECT_TRUE(sender.trySend(7));
    });

    EXPECT_EQ(log.get(), (std::vector<std::string>{"P25:7", "P25b:7", "P13:7", "P9:7", "P31:7",
                                                   "P29:7", "P27:7"}));
    for (std::size_t i = 0; i < threads.size(); ++i)
    {
        // Each receiver is destroyed on the thread that made it, while that thread still exists.
        owners[i]->run([&, i] { receivers[i].reset(); });
    }
}

TEST_F(MSGIChannelTest, SynchronousReceiverRunsOnSenderThreadAsynchronousOnItsOwn)
{
    CChannelTestLog log;
    CTestThread senderThread("Sender", 0);
    CTestThread syncThread("Sync", 0);
    CTestThread asyncThread("Async", 0);
    std::unique_ptr<CChannelTestReceiver> sync;
    std::unique_ptr<CChannelTestReceiver> async;
    syncThread.run([&] { sync = std::make_unique<CChannelTestReceiver>("sync", log, true); });
    asyncThread.run([&] { async = std::make_unique<CChannelTestReceiver>("async", log, false); });

    // The asynchronous receiver's thread is held busy until the send has returned.
    std::promise<void> release;
    // A plain std::future can only be moved; the shared one can be copied along with the closure
    // that holds it.
    std::shared_future<void> released = release.get_future().share();
    // Posted before the send, so it stands ahead of the delivery in this thread's queue.
    asyncThread.post([released] { released.wait(); });
    std::vector<std::string> seenWhenSendReturned;
    senderThread.run([&] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        EXPECT_TRUE(sender.trySend(1));
        // Taken inside the sender's closure while the asynchronous thread is still blocked, so
        // only deliveries made within trySend itself can be in it.
        seenWhenSendReturned = log.get();
    });
    // Has to come before waitAllIdle, since the blocked thread cannot become idle until it is
    // released.
    release.set_value();
    OXF::waitAllIdle();

    EXPECT_EQ(seenWhenSendReturned, (std::vector<std::string>{"sync:1"}));
    EXPECT_EQ(sync->handledOn.load(), senderThread.get());
    EXPECT_EQ(async->handledOn.load(), asyncThread.get());
    // The order is certain and not a matter of timing: "async:1" could not be logged before the
    // release, and the release follows the send.
    EXPECT_EQ(log.get(), (std::vector<std::string>{"sync:1", "async:1"}));
    syncThread.run([&] { sync.reset(); });
    asyncThread.run([&] { async.reset(); });
}

TEST_F(MSGIChannelTest, ReceiverDoesNotGetMessagesOfItsOwnSender)
{
    CChannelTestLog log;
    CTestThread thread("Component", 0);
    CTestThread otherThread("Other", 0);
    // Held outside the closures because the same sender must be used in several of them and stay
    // alive while self refers to it.
    std::unique_ptr<CMsgXXXYYY::CMsgXXXYYYSender> sender;
    std::unique_ptr<CChannelTestReceiver> self;
    std::unique_ptr<CChannelTestReceiver> other;
    thread.run([&] {
        sender = std::make_unique<CMsgXXXYYY::CMsgXXXYYYSender>();
        self = std::make_unique<CChannelTestReceiver>("self", log, true);
        // The filter compares senders, not threads or components: only messages from this one
        // sender are withheld from self.
        self->setOwnSender(sender.get());
    });

    // Alone on the channel the component's own message reaches nobody.
    thread.run([&] { EXPECT_FALSE(sender->trySend(1)); });
    // Joins only after message 1 has been sent, so that send really had no one but self on the
    // channel.
    otherThread.run([&] { other = std::make_unique<CChannelTestReceiver>("other", log, true); });
    thread.run([&] { EXPECT_TRUE(sender->trySend(2)); });
    // Another sender's message reaches the component.
    otherThread.run([&] {
        CMsgXXXYYY::CMsgXXXYYYSender foreign;
        EXPECT_TRUE(foreign.trySend(3));
    });

    // Message 2 skips self and reaches other. Message 3 comes from a foreign sender and reaches
    // both, self first because it registered first at the same priority. Message 1 appears
    // nowhere.
    EXPECT_EQ(log.get(), (std::vector<std::string>{"other:2", "self:3", "other:3"}));
    thread.run([&] {
        // The receiver goes before the sender it was told is its own.
        self.reset();
        sender.reset();
    });
    otherThread.run([&] { other.reset(); });
}

TEST_F(MSGIChannelTest, SynchronousHandlerMayChangeTheReceiversOfItsOwnChannel)
{
    CChannelTestLog log;
    CTestThread thread("Receivers", 0);
    // Leaves the channel, removes the receiver behind it and brings in a new one, all from its
    // handler while the channel walks its receivers.
    struct CReshuffler : CMsgXXXYYY::CMsgXXXYYYReceiver
    {
        // Synchronous, so the changes in receive happen inside the channel's walk; a queued
        // delivery would run after the walk and test nothing.
        CReshuffler(CChannelTestLog& l) : log(l) { setSynchronous(true); }
        void receive(const CMsgXXXYYY& message) override
        {
            log.add("reshuffler:" + std::to_string(message.getArgument1()));
            // Having left the channel, this receiver does not see message 2, so the steps below
            // run once and the newcomer is not replaced by a second one.
            unregisterFromChannel();
            // The victim is next in the walk that is under way, so this checks that a receiver
            // removed ahead of the current position is skipped.
            victim->unregisterFromChannel();
            newcomer = std::make_unique<CChannelTestReceiver>("newcomer", log, true);
        }
        CChannelTestLog& log;
        // Not owned here. It has to be set before the first send, because the handler uses it
        // without a null check.
        CChannelTestReceiver* victim = nullptr;
        // Owned by the reshuffler, so resetting the reshuffler at the end of the test takes the
        // newcomer off the channel too.
        std::unique_ptr<CChannelTestReceiver> newcomer;
    };
    std::unique_ptr<CChannelTestReceiver> first;
    std::unique_ptr<CReshuffler> reshuffler;
    std::unique_ptr<CChannelTestReceiver> victim;
    std::unique_ptr<CChannelTestReceiver> last;
    thread.run([&] {
        first = std::make_unique<CChannelTestReceiver>("first", log, true);
        reshuffler = std::make_unique<CReshuffler>(log);
        victim = std::make_unique<CChannelTestReceiver>("victim", log, true);
        last = std::make_unique<CChannelTestReceiver>("last", log, true);
        // Can only be set now: the victim is made after the reshuffler so that it stands behind it
        // in registration order.
        reshuffler->victim = victim.get();
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        EXPECT_TRUE(sender.trySend(1));
        EXPECT_TRUE(sender.trySend(2));
    });

    // Message 1 goes to first and reshuffler, passes over the removed victim and reaches last; the
    // newcomer, added during that walk, does not get it. Message 2 finds first, last and newcomer.
    EXPECT_EQ(log.get(), (std::vector<std::string>{"first:1", "reshuffler:1", "last:1", "first:2",
                                                   "last:2", "newcomer:2"}));
    // Four receivers registered, two left and one joined: 4 - 2 + 1 = 3.
    EXPECT_EQ(CMsgXXXYYY::getReceiverCount(), 3);
    thread.run([&] {
        first.reset();
        reshuffler.reset();
        victim.reset();
        last.reset();
    });
    EXPECT_EQ(CMsgXXXYYY::getReceiverCount(), 0);
}

TEST_F(MSGIChannelTest, AddressedSendReachesOnlyItsTarget)
{
    // Both receivers share a thread and are synchronous, so the log holds the outcome of each send
    // as soon as it returns.
    CChannelTestLog log;
    CTestThread thread("Receivers", 0);
    std::unique_ptr<CChannelTestReceiver> a;
    std::unique_ptr<CChannelTestReceiver> b;
    thread.run([&] {
        a = std::make_unique<CChannelTestReceiver>("a", log, true);
        b = std::make_unique<CChannelTestReceiver>("b", log, true);
    });

    thread.run([&] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        EXPECT_TRUE(sender.trySendTo(b->getAddress(), 1));
        b->unregisterFromChannel();
        // The address still names an existing object, but one that is off the channel, so nothing
        // is delivered and the result is false.
        EXPECT_FALSE(sender.trySendTo(b->getAddress(), 2));
        b->registerAtChannel();
        EXPECT_TRUE(sender.trySend(3));
    });

    // Message 1 passes a by although a is registered first, message 2 is missing, and message 3
    // shows that b is reached again after coming back.
    EXPECT_EQ(log.get(), (std::vector<std::string>{"b:1", "a:3", "b:3"}));
    // Leaving and registering again counts b once, not twice.
    EXPECT_EQ(CMsgXXXYYY::getReceiverCount(), 2);
    thread.run([&] {
        a.reset();
        b.reset();
    });
    EXPECT_EQ(CMsgXXXYYY::getReceiverCount(), 0);
}

TEST_F(MSGIChannelTest, SendReturnsTheSerialNumberOfTheMessageItSent)
{
    CTestThread thread("Sender", 0);
    thread.run([] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        auto* message = new CMsgXXXYYY(1);
        // Read before the send. After it the message may already be back in its pool, so the
        // pointer must not be used again.
        const uint32_t serial = message->getSerialNumber();
        // The test gives the message up here and does not delete it. The exact numbers that follow
        // hold only while no other message is made in between.
        EXPECT_EQ(sender.send(message), serial);
        // Serial numbers count up by one per message made.
        EXPECT_EQ(sender.send(2), serial + 1);
        EXPECT_EQ(sender.send(3), serial + 2);
    });
}

TEST_F(MSGIChannelTest, MessagesGoBackToTheirPoolWhenTheLastReferenceGoes)
{
    CTestThread thread("Keeper", 0);
    // Keeps every message it gets until told to let go.
    struct CKeeper : CMsgXXXYYY::CMsgXXXYYYReceiver
    {
        void receive(const CMsgXXXYYY& message) override
        {
            // The handler gets a const message, but holding it changes its reference count, hence
            // the cast. The added reference keeps the message alive after the delivery has ended.
            kept.emplace_back(const_cast<CMsgXXXYYY*>(&message));
        }
        std::vector<MSGI::CMsgPtr<CMsgXXXYYY>> kept;
    };
    std::unique_ptr<CKeeper> keeper;
    thread.run([&] { keeper = std::make_unique<CKeeper>(); });
    CMemoryPool& pool = CMsgXXXYYY::getMemoryPool();
    // Counts are compared with this starting value, so blocks already in use do not disturb the
    // result.
    const int usedBefore = pool.getUsedCount();

    CTestThread senderThread("Sender", 0);
    senderThread.run([] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        for (int i = 0; i < 3; ++i)
        {
            sender.send(i);
        }
    });
    // Once the threads are idle the deliveries have let go of their own references; an earlier
    // look could find a count above 1.
    OXF::waitAllIdle();

    ASSERT_EQ(keeper->kept.size(), 3u);
    EXPECT_EQ(pool.getUsedCount(), usedBefore + 3);
    // The one reference left is the keeper's own pointer.
    EXPECT_EQ(keeper->kept[0]->getReferenceCount(), 1);
    thread.run([&] { keeper->kept.clear(); });
    EXPECT_EQ(pool.getUsedCount(), usedBefore);
    // The events that carried the deliveries have gone back to their pool as well, although the
    // keeper held on to the messages.
    EXPECT_EQ(MSGI::evMSGIReceive::getPoolUsedCount(), 0);
    // The keeper must be gone before the second part, or it would hold those messages too and
    // drain the pool.
    thread.run([&] { keeper.reset(); });

    // Nobody keeps them: each message dies when its send returns and its block serves the next,
    // so many more messages than the pool has blocks never touch the heap.
    CChannelTestLog log2;
    std::unique_ptr<CChannelTestReceiver> sync;
    thread.run([&] { sync = std::make_unique<CChannelTestReceiver>("sync", log2, true); });
    // Read after the first part, so that only allocations of the loop below can change it.
    const uint32_t heapBefore = pool.getHeapAllocationCount();
    senderThread.run([] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        // Three times the number of blocks fits only if blocks are used again. With a synchronous
        // receiver that keeps nothing, one message at a time is alive.
        for (int i = 0; i < 3 * CMsgXXXYYY::poolBlocks; ++i)
        {
            sender.send(i);
        }
    });
    // No waitAllIdle is needed: each delivery ended inside its send, and run waited for the loop.
    EXPECT_EQ(log2.get().size(), 3u * CMsgXXXYYY::poolBlocks);
    EXPECT_EQ(pool.getHeapAllocationCount(), heapBefore);
    EXPECT_EQ(pool.getUsedCount(), usedBefore);
    thread.run([&] { sync.reset(); });
}

TEST_F(MSGIChannelTest, DeliveryDroppedWithItsReceiverReleasesTheMessage)
{
    CChannelTestLog log;
    CTestThread thread("Component", 0);
    CMemoryPool& pool = CMsgXXXYYY::getMemoryPool();
    const int usedBefore = pool.getUsedCount();
    thread.run([&] {
        auto receiver = std::make_unique<CChannelTestReceiver>("gone", log, false);
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        // True although the handler will never run: for an asynchronous receiver the result says
        // that the delivery was queued, not that it was handled.
        EXPECT_TRUE(sender.trySend(1));
        // The delivery is queued behind this closure; the receiver goes first.
        receiver.reset();
    });
    OXF::waitAllIdle();
    // The queued delivery had its turn after the receiver was gone and did not call the handler.
    EXPECT_TRUE(log.get().empty());
    // The dropped delivery still gave up its reference; otherwise one block would stay in use.
    EXPECT_EQ(pool.getUsedCount(), usedBefore);
    EXPECT_EQ(MSGI::evMSGIReceive::getPoolUsedCount(), 0);
}

TEST_F(MSGIChannelTest,
       ABurstForABusyComponentWaitsInOneEventPerFewMessagesInOrderOrIsReleasedWhole)
{
    using MSGI::evMSGIReceive;
    // Three events' worth: two full, one with three of its slots used.
    constexpr int SENT = 2 * static_cast<int>(evMSGIReceive::SLOTS) + 3;
    CMemoryPool& ticks = CMsgChannelTestTick::getMemoryPool();
    CMemoryPool& tocks = CMsgChannelTestTock::getMemoryPool();
    // The two pools are added up because an event can hold messages of both classes, and the test
    // is about the total.
    const int messagesBefore = ticks.getUsedCount() + tocks.getUsedCount();
    const int eventsBefore = evMSGIReceive::getPoolUsedCount();
    CTestThread thread("Component", 0);
    // One round lets the queued messages arrive, the other destroys the component while they wait.
    // Both must end with the pools where they started.
    for (const bool dropped : {false, true})
    {
        SCOPED_TRACE(dropped ? "dropped" : "delivered");
        CChannelTestLog log;
        std::unique_ptr<CTickTockReceiver> component;
        thread.run([&] {
            component = std::make_unique<CTickTockReceiver>(log);
            CMsgChannelTestTick::CMsgChannelTestTickSender tick;
            CMsgChannelTestTock::CMsgChannelTestTockSender tock;
            // Sent on the component's own thread: every delivery waits behind this closure.
            for (int i = 0; i < SENT; ++i)
                EXPECT_TRUE(i % 3 == 2 ? tock.trySend(i) : tick.trySend(i));
            // Checked inside the closure, before any delivery can run. The messages are packed by
            // arrival whatever their class: two events hold SLOTS each and the third holds the
            // last 3.
            EXPECT_EQ(evMSGIReceive::getPoolUsedCount(), eventsBefore + 3);
            EXPECT_EQ(ticks.getUsedCount() + tocks.getUsedCount(), messagesBefore + SENT);
            // Still the same closure, so the component goes while its messages are queued and none
            // has been handled.
            if (dropped)
                component.reset();
        });
        OXF::waitAllIdle();
        std::vector<std::string> expected;
        // Stays empty in the dropped round. Otherwise each third message is a tock: tick:0,
        // tick:1, tock:2, tick:3 and so on, the order of sending across both classes.
        for (int i = 0; !dropped && i < SENT; ++i)
            expected.push_back((i % 3 == 2 ? "tock:" : "tick:") + std::to_string(i));
        EXPECT_EQ(log.get(), expected);
        EXPECT_EQ(evMSGIReceive::getPoolUsedCount(), eventsBefore);
        EXPECT_EQ(ticks.getUsedCount() + tocks.getUsedCount(), messagesBefore);
        // Ends the component of the delivered round; in the dropped round the pointer is already
        // null and this does nothing.
        thread.run([&] { component.reset(); });
    }
}

TEST_F(MSGIChannelTest, ReceiverMovedToAnotherThreadIsServedThere)
{
    CChannelTestLog log;
    CTestThread first("First", 0);
    CTestThread second("Second", 0);
    std::unique_ptr<CChannelTestReceiver> receiver;
    first.run([&] {
        receiver = std::make_unique<CChannelTestReceiver>("moved", log, false);
        // Moved before anything is sent, so no delivery is waiting on the first thread at that
        // moment.
        receiver->setThread(second.get());
    });
    EXPECT_EQ(receiver->getThread(), second.get());
    // Sent from the thread that made the receiver, so handling on the second can only come from
    // the move.
    first.run([] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        sender.send(5);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(receiver->handledOn.load(), second.get());
    // Destroyed on the thread that serves it now, not on the one that made it.
    second.run([&] { receiver.reset(); });
}

TEST_F(MSGIChannelTest, ManySendersAndReceiversOnManyThreadsLoseNothing)
{
    constexpr int kSenders = 4;
    constexpr int kMessages = 300;
    struct CCounter : CMsgXXXYYY::CMsgXXXYYYReceiver
    {
        void receive(const CMsgXXXYYY& message) override
        {
            ++count;
            sum += message.getArgument1();
        }
        // Each counter is written on its receiver's thread and read by the test body, hence the
        // atomics.
        std::atomic<int> count{0};
        std::atomic<long> sum{0};
    };
    // Queues deep enough for every message: a full receiver queue stops the machine.
    CTestThread receiverThreadA("ReceiverA", 1, kSenders * kMessages);
    CTestThread receiverThreadB("ReceiverB", 2, kSenders * kMessages);
    std::unique_ptr<CCounter> a;
    std::unique_ptr<CCounter> b;
    receiverThreadA.run([&] { a = std::make_unique<CCounter>(); });
    receiverThreadB.run([&] { b = std::make_unique<CCounter>(); });

    std::vector<std::unique_ptr<CTestThread>> senders;
    for (int s = 0; s < kSenders; ++s)
    {
        // The threads are all made before the first closure is posted, so the sending loops
        // overlap more.
        senders.push_back(std::make_unique<CTestThread>("Sender" + std::to_string(s), 0));
    }
    for (auto& sender : senders)
    {
        // Queued, not awaited: the senders run at the same time.
        sender->post([] {
            CMsgXXXYYY::CMsgXXXYYYSender typed;
            for (int i = 1; i <= kMessages; ++i)
            {
                typed.send(i);
            }
        });
    }
    OXF::waitAllIdle();

    // Each sender sends 1 to 300, which adds up to 45150, so four give 180600. The sum notices a
    // message lost while another arrives twice, which the count alone would miss. Starting from
    // long keeps the product out of int.
    const long expectedSum = long(kSenders) * kMessages * (kMessages + 1) / 2;
    EXPECT_EQ(a->count.load(), kSenders * kMessages);
    EXPECT_EQ(b->count.load(), kSenders * kMessages);
    EXPECT_EQ(a->sum.load(), expectedSum);
    EXPECT_EQ(b->sum.load(), expectedSum);
    EXPECT_EQ(CMsgXXXYYY::getMemoryPool().getUsedCount(), 0);
    receiverThreadA.run([&] { a.reset(); });
    receiverThreadB.run([&] { b.reset(); });
}

TEST_F(MSGIChannelTest, StateMessageKeepsItsLastDelivery)
{
    struct CStateReceiver : CMsgChannelTestState::CMsgChannelTestStateReceiver
    {
        void receive(const CMsgChannelTestState&) override {}
    };
    // The kept message outlives the test: let it go, so a repeat starts with none again.
    struct CForgetLast
    {
        // Being a destructor, it also runs when the ASSERT below leaves the test early.
        ~CForgetLast() { CMsgChannelTestState::resetLastMessage(); }
    } forgetLast;
    // Declared after forgetLast and so destroyed before it: this reference is gone by the time the
    // kept message is let go.
    MSGI::CMsgPtr<CMsgChannelTestState> last;
    // The result comes back through the argument, which stays null while nothing of this class has
    // been delivered.
    CMsgChannelTestState::getLastMessage(last);
    EXPECT_TRUE(last.isNull());

    CTestThread thread("State", 0);
    std::unique_ptr<CStateReceiver> receiver;
    thread.run([&] {
        receiver = std::make_unique<CStateReceiver>();
        CMsgChannelTestState::CMsgChannelTestStateSender sender;
        sender.send(1);
        sender.send(2);
    });
    OXF::waitAllIdle();

    CMsgChannelTestState::getLastMessage(last);
    ASSERT_FALSE(last.isNull());
    // The second message took the place of the first, and it can still be read after its delivery
    // is over.
    EXPECT_EQ(last->getState(), 2);
    thread.run([&] { receiver.reset(); });
}

TEST_F(MSGIParkingTest, MessagesSentBeforeMessagingStartsAreDeliveredInSendOrderOnStart)
{
    CChannelTestLog log;
    CTestThread thread("Receivers", 0);
    CTestThread senderThread("Sender", 0);
    std::unique_ptr<CChannelTestReceiver> a;
    std::unique_ptr<CChannelTestReceiver> b;
    thread.run([&] {
        a = std::make_unique<CChannelTestReceiver>("a", log, false);
        b = std::make_unique<CChannelTestReceiver>("b", log, false);
    });

    senderThread.run([&] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        // False means that no receiver has been reached yet, not that the message is lost: it is
        // parked.
        EXPECT_FALSE(sender.trySend(1));
        // Parked from an addressed send, it still goes to its receiver only.
        EXPECT_FALSE(sender.trySendTo(b->getAddress(), 2));
        EXPECT_FALSE(sender.trySend(3));
    });
    // With messaging off, idle threads and an empty log show that nothing was queued to the
    // receivers early.
    OXF::waitAllIdle();
    EXPECT_TRUE(log.get().empty());
    // Messages are counted, not deliveries: these three turn into five log entries once messaging
    // starts.
    EXPECT_EQ(MSGI::CPendingMessages::getInstance().getParkedCount(), 3u);

    MSGI::startMessaging();
    OXF::waitAllIdle();
    // Both receivers share one thread, so the order is fixed: message 1 to a and b, the addressed
    // 2 to b alone, then 3 to both.
    const std::vector<std::string> delivered = {"a:1", "b:1", "b:2", "a:3", "b:3"};
    EXPECT_EQ(log.get(), delivered);
    EXPECT_EQ(MSGI::CPendingMessages::getInstance().getParkedCount(), 0u);
    // The highest count stays readable after the parked messages have gone out.
    EXPECT_EQ(MSGI::CPendingMessages::getInstance().getHighWaterMark(), 3u);

    // A second start finds nothing parked and must not deliver the first three again.
    MSGI::startMessaging();
    OXF::waitAllIdle();
    EXPECT_EQ(log.get(), delivered);
    senderThread.run([&] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        EXPECT_TRUE(sender.trySend(4));
    });
    OXF::waitAllIdle();
    // Message 4 is no longer parked and adds one entry for each receiver: 5 + 2 = 7.
    EXPECT_EQ(log.get().size(), delivered.size() + 2);
    thread.run([&] {
        a.reset();
        b.reset();
    });
}

TEST_F(MSGIParkingTest, SynchronousReceiverSendingWhileParkedMessagesGoOutIsServedAfterThem)
{
    CChannelTestLog log;
    CTestThread thread("Receivers", 0);
    CTestThread starter("Starter", 0);
    std::unique_ptr<CChannelTestReceiver> echo;
    thread.run([&] {
        echo = std::make_unique<CChannelTestReceiver>("echo", log, true);
        // Each parked message below 10 is answered at once, while the parked ones are walked.
        echo->onReceive = [](int32_t value) {
            // The limit ends the exchange. The receiver also hears its own answers, since no own
            // sender is set, and 11 to 13 are not answered again.
            if (value < 10)
            {
                CMsgXXXYYY::CMsgXXXYYYSender answer;
                // The result is not checked; what matters here is the place of the answer in the
                // log.
                static_cast<void>(answer.trySend(value + 10));
            }
        };
    });
    starter.run([] {
        CMsgXXXYYY::CMsgXXXYYYSender sender;
        for (int32_t value = 1; value <= 3; ++value)
            EXPECT_FALSE(sender.trySend(value));
    });

    // Started on a framework thread because the synchronous handler runs on the calling thread and
    // makes a sender there.
    starter.run([] { MSGI::startMessaging(); });
    OXF::waitAllIdle();
    // Answer 11 is sent while 1 is being handled, yet it comes after 3: the parked messages go out
    // first and the answers follow in the order they were sent.
    EXPECT_EQ(log.get(), (std::vector<std::string>{"echo:1", "echo:2", "echo:3", "echo:11",
                                                   "echo:12", "echo:13"}));
    EXPECT_EQ(MSGI::CPendingMessages::getInstance().getParkedCount(), 0u);
    thread.run([&] { echo.reset(); });
}

using MSGIChannelDeathTest = MSGIChannelTest;

TEST_F(MSGIChannelDeathTest, ReceiverOutsideAFrameworkThreadIsABrokenInvariant)
{
    // In this style the child process runs the test program anew instead of going on from a fork,
    // which matters because the fixture may have other threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CChannelTestLog log;
    // The test body runs on the thread of the test program, not on a CTestThread, so the
    // constructor alone must end the process with this text.
    EXPECT_DEATH(CChannelTestReceiver("main", log, false), "without a framework thread");
}

TEST_F(MSGIChannelDeathTest, SendingOutsideAFrameworkThreadIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            CMsgXXXYYY::CMsgXXXYYYSender sender;
            sender.send(1);
        },
        "without a framework thread");
}

// Counts what it receives and notes whether the values came in order.
class CBurstReceiver : public CMsgXXXYYY::CMsgXXXYYYReceiver
{
public:
    void receive(const CMsgXXXYYY& message) override
    {
        if (message.getArgument1() != expected)
            ++outOfOrder;
        // Goes on from the value just received, so one gap counts once. For 0, 1, 3, 4 the 3 is
        // counted and the 4 is not.
        expected = message.getArgument1() + 1;
        ++received;
    }
    // A plain long, like outOfOrder: both are changed in the handler, and the test reads
    // outOfOrder only once the threads are idle.
    long expected = 0;
    std::atomic<long> received{0};
    long outOfOrder = 0;
};

TEST_F(MSGIChannelTest, BurstsOfThousandsToABusyThreadAtTheConfiguredQueueSizeAreAllDelivered)
{
    constexpr long BURSTS = 3;
    constexpr long BURST = 3000;
    // The queue size every owner of the shipped thread configuration has.
    CTestThread receiverThread("Burst", 1, THM::CConfigurationItem::DEFAULT_EVENT_QUEUE_SIZE);
    CTestThread senderThread("Sender", 0);
    std::unique_ptr<CBurstReceiver> receiver;
    receiverThread.run([&] { receiver = std::make_unique<CBurstReceiver>(); });

    // Runs on across the bursts, so the receiver should see 0 to 8999 without a break. The sending
    // closures use it one after another because run waits for each.
    long next = 0;
    for (long burst = 0; burst < BURSTS; ++burst)
    {
        // The first burst finds the receiver's thread busy and waits whole in its queue.
        std::promise<void> release;
        // Only the first round blocks the thread; in the later ones the promise is unused and the
        // receiver works while the burst is being sent.
        if (burst == 0)
            receiverThread.post([released = release.get_future().share()] { released.wait(); });
        // Returns when the burst has been sent, so in the first round all 3000 messages are
        // waiting before the release.
        senderThread.run([&] {
            CMsgXXXYYY::CMsgXXXYYYSender sender;
            for (long i = 0; i < BURST; ++i)
                EXPECT_TRUE(sender.trySend(next++));
        });
        if (burst == 0)
            release.set_value();
    }
    OXF::waitAllIdle();
    EXPECT_EQ(receiver->received.load(), BURSTS * BURST);
    EXPECT_EQ(receiver->outOfOrder, 0);
    EXPECT_EQ(receiverThread.get()->getRefusedCount(), 0u);
    // Strictly below the size: the queue never became full, even with a whole burst waiting.
    EXPECT_LT(receiverThread.get()->getHighWaterMark(), receiverThread.get()->getQueueSize());
    receiverThread.run([&] { receiver.reset(); });
}

TEST_F(MSGIChannelTest, MessagesAndOtherEventsOfOneThreadAreHandledInTheOrderTheyWereSent)
{
    CChannelTestLog log;
    CTestThread receiverThread("Receiver", 0);
    CTestThread senderThread("Sender", 0);
    std::unique_ptr<CChannelTestReceiver> receiver;
    receiverThread.run([&] { receiver = std::make_unique<CChannelTestReceiver>("r", log, false); });

    std::promise<void> release;
    receiverThread.post([released = release.get_future().share()] { released.wait(); });
    // Kept across two closures so that one sender sends all three messages; it is made and deleted
    // on the sender's thread.
    CMsgXXXYYY::CMsgXXXYYYSender* sender = nullptr;
    senderThread.run([&] {
        sender = new CMsgXXXYYY::CMsgXXXYYYSender();
        EXPECT_TRUE(sender->trySend(1));
        EXPECT_TRUE(sender->trySend(2));
    });
    // Queued after run has returned, so it stands behind messages 1 and 2 and ahead of 3.
    receiverThread.post([&log] { log.add("event"); });
    senderThread.run([&] {
        EXPECT_TRUE(sender->trySend(3));
        delete sender;
    });
    release.set_value();
    OXF::waitAllIdle();
    // Message 3 must not join the delivery event that already holds 1 and 2, or it would overtake
    // the other event.
    EXPECT_EQ(log.get(), (std::vector<std::string>{"r:1", "r:2", "event", "r:3"}));
    receiverThread.run([&] { receiver.reset(); });
}

} // namespace
