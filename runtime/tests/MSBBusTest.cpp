// The message bus end to end: delivery order by priority and registration, subscriptions,
// messages held until the bus is initialised, handlers that subscribe or unsubscribe while a
// message is walked, bus clients on their own threads (a full queue skips only that client),
// message lifetimes and the manager's lifecycle.
#include "MSBTestSupport.h"

#include "runtime/MSB/CBus2Channel.h"
#include "runtime/MSBI/CMsgAppModeStarted.h"
#include "runtime/MSBI/CMsgEnterSewingMode.h"
#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/MSBI/CMsgTerminateSystem.h"

#include <memory>

namespace
{

using MSBTest::CBusLog;
using MSBTest::CLogHandler;
using MSGITest::CTestThread;

class MSBBus : public MSBTest::CBusFixture
{
};

// A key message that counts its destructions.
class CCountedMsg : public MSBI::CMsgSimKeyPressed
{
public:
    // The counter is held by reference and must outlive the message, so the tests wait for the
    // threads to be idle before it goes out of scope.
    CCountedMsg(std::atomic<int>& destroyed, uint16_t key = 0)
        : MSBI::CMsgSimKeyPressed(key), m_destroyed(destroyed)
    {
    }
    // Runs on whichever thread drops the message last, hence the atomic counter.
    ~CCountedMsg() override { ++m_destroyed; }

private:
    std::atomic<int>& m_destroyed;
};

// A bus client on a thread of the test: logs "name:MessageName" on that thread.
class CLogClient : public MSBI::CMsgBusClient
{
public:
    CLogClient(std::string name, CBusLog& log, OMThread* thread)
        : MSBI::CMsgBusClient(thread), m_name(std::move(name)), m_log(log)
    {
        // The tests own the client through a unique_ptr, so the framework must not delete it as
        // well.
        setShouldDelete(false);
    }

    const char* getName() const override { return m_name.c_str(); }
    void handle(MSBI::CMsgSimKeyPressed& message) override
    {
        // A call on a wrong thread logs nothing, so a test that compares the entries also proves
        // that the client was served on its own thread.
        if (OMThread::getCurrentThread() == getThread())
            m_log.add(m_name + ":" + message.getName() + ":" + std::to_string(message.getKey()));
    }
    void handle(MSBI::CMsgTerminateSystem& message) override
    {
        m_log.add(m_name + ":" + message.getName());
    }

private:
    std::string m_name;
    CBusLog& m_log;
};

// Registers A, B, High and Low with priorities 1, 1, 2 and 0. High comes first, and B goes before
// A because it is the newer of the two equals.
TEST_F(MSBBus, HandlersAreOfferedMessagesByPriorityThenNewestFirstAndTheBridgeLast)
{
    CBusLog log;
    CLogHandler a("A", log), b("B", log), high("High", log), low("Low", log);
    for (CLogHandler* handler : {&a, &b, &high, &low})
        handler->setSubscription(MSBI::CMsgHandler::ALL_MESSAGES, true);
    registerHandler(a, 1);
    registerHandler(b, 1);
    registerHandler(high, 2);
    registerHandler(low, 0);

    const std::vector<MSBI::IMsgHandler*> order = bus().getHandlers();
    ASSERT_EQ(5u, order.size());
    EXPECT_EQ(&high, order[0]);
    EXPECT_EQ(&b, order[1]);
    EXPECT_EQ(&a, order[2]);
    // The bridge stands behind the handlers of priority 1 but ahead of Low with priority 0, so it
    // is not the last of the whole list.
    EXPECT_STREQ("CBus2Channel", order[3]->getName());
    EXPECT_EQ(&low, order[4]);

    bus().sendMsg(new MSBI::CMsgEnterSewingMode());
    OXF::waitAllIdle();
    // Five handlers but four entries, as the bridge does not write to this log.
    EXPECT_EQ((std::vector<std::string>{"High:MsgEnterSewingMode", "B:MsgEnterSewingMode",
                                        "A:MsgEnterSewingMode", "Low:MsgEnterSewingMode"}),
              log.get());
}

TEST_F(MSBBus, SubscribedIdsDecideWhichHandlersGetAMessage)
{
    CBusLog log;
    CLogHandler keys("Keys", log), all("All", log), none("None", log);
    keys.setSubscription(MSBI::CMsgSimKeyPressed::ID, true);
    all.setSubscription(MSBI::CMsgHandler::ALL_MESSAGES, true);
    registerHandler(keys);
    registerHandler(all);
    registerHandler(none);

    bus().sendMsg(new MSBI::CMsgSimKeyPressed(7));
    bus().sendMsg(new MSBI::CMsgEnterSewingMode());
    // The first key message must be delivered before the subscription changes; were it still
    // queued, Keys would miss it.
    OXF::waitAllIdle();
    // The set is read at every delivery.
    keys.setSubscription(MSBI::CMsgSimKeyPressed::ID, false);
    bus().sendMsg(new MSBI::CMsgSimKeyPressed(8));
    OXF::waitAllIdle();
    // All was registered after Keys and so is offered each message first. Keys gets key 7 but not
    // key 8, and None, without any id, gets nothing.
    EXPECT_EQ((std::vector<std::string>{"All:MsgSimKeyPressed", "Keys:MsgSimKeyPressed",
                                        "All:MsgEnterSewingMode", "All:MsgSimKeyPressed"}),
              log.get());
    EXPECT_FALSE(keys.acceptsId(MSBI::CMsgHandler::ALL_MESSAGES));
}

// Calls both operations twice and reads the recorded answers: true for the first, false for the
// repetition. That the second unregistering finds nothing shows that the handler had a single
// entry.
TEST_F(MSBBus, RegisteringTwiceKeepsOneEntryAndAnswersNotDone)
{
    CBusLog log;
    CLogHandler a("A", log);
    registerHandler(a);
    registerHandler(a);
    a.unregisterFromMsgBus();
    a.unregisterFromMsgBus();
    EXPECT_EQ((std::vector<bool>{true, false}), a.subscribedAnswers);
    EXPECT_EQ((std::vector<bool>{true, false}), a.unsubscribedAnswers);
    EXPECT_EQ(1u, bus().getHandlers().size()); // the bridge
}

// The test registers no handler of its own, so after the walk nothing holds the message and its
// destructor must have run once.
TEST_F(MSBBus, AMessageNobodyAcceptsIsDestroyedAfterTheWalk)
{
    std::atomic<int> destroyed{0};
    bus().sendMsg(new CCountedMsg(destroyed));
    OXF::waitAllIdle();
    EXPECT_EQ(1, destroyed.load());
}

TEST_F(MSBBus, AHandlerMayChangeSubscriptionsWhileAMessageIsWalked)
{
    CBusLog log;
    CLogHandler first("First", log), second("Second", log), third("Third", log), late("Late", log);
    for (CLogHandler* handler : {&first, &second, &third, &late})
        handler->setSubscription(MSBI::CMsgHandler::ALL_MESSAGES, true);
    // Registered in reverse, since the newest is offered a message first: the walk goes First,
    // Second, Third.
    registerHandler(third);
    registerHandler(second);
    registerHandler(first);
    // Offered first: takes Second and itself off the bus and brings Late on, on the bus thread.
    first.onMessage = [&](MSBI::IMsg&) {
        // First leaves the bus while the walk stands on its own entry, and Second leaves just
        // before its turn.
        second.unregisterFromMsgBus();
        first.unregisterFromMsgBus();
        late.registerAtMsgBus(1);
    };

    bus().sendMsg(new MSBI::CMsgEnterSewingMode());
    bus().sendMsg(new MSBI::CMsgTerminateSystem());
    OXF::waitAllIdle();
    // The message being walked skips Second and does not reach Late, which joined during the walk,
    // yet still gets to Third. The next message meets the changed list: Late, then Third.
    EXPECT_EQ((std::vector<std::string>{"First:MsgEnterSewingMode", "Third:MsgEnterSewingMode",
                                        "Late:MsgTerminateSystem", "Third:MsgTerminateSystem"}),
              log.get());
}

// Sends three keys to two clients on separate threads. The order within one client is fixed, the
// interleaving between the two is not.
TEST_F(MSBBus, ClientsHandleOnTheirOwnThreadsInBusOrder)
{
    CBusLog log;
    CTestThread t1("client1", 1), t2("client2", 1);
    std::unique_ptr<CLogClient> c1, c2;
    t1.run([&] {
        c1 = std::make_unique<CLogClient>("C1", log, t1.get());
        c1->startBehavior();
    });
    t2.run([&] {
        c2 = std::make_unique<CLogClient>("C2", log, t2.get());
        c2->startBehavior();
    });
    c1->setSubscription(MSBI::CMsgSimKeyPressed::ID, true);
    c2->setSubscription(MSBI::CMsgSimKeyPressed::ID, true);
    registerHandler(*c1);
    registerHandler(*c2);

    std::atomic<int> destroyed{0};
    for (uint16_t key = 1; key <= 3; ++key)
        bus().sendMsg(new CCountedMsg(destroyed, key));
    OXF::waitAllIdle();

    std::vector<std::string> c1Got, c2Got;
    // rfind with position 0 matches at the start of the entry, so this is a prefix test that
    // splits the log by client.
    for (const std::string& entry : log.get())
        (entry.rfind("C1:", 0) == 0 ? c1Got : c2Got).push_back(entry);
    EXPECT_EQ((std::vector<std::string>{"C1:MsgSimKeyPressed:1", "C1:MsgSimKeyPressed:2",
                                        "C1:MsgSimKeyPressed:3"}),
              c1Got);
    EXPECT_EQ(3u, c2Got.size());
    // Held by both clients, each destroyed once, after the last of them.
    EXPECT_EQ(3, destroyed.load());
    // Each client is destroyed on its own thread while still registered; the handler count that
    // follows shows that destruction takes it off the bus and leaves the bridge.
    t1.run([&] { c1.reset(); });
    t2.run([&] { c2.reset(); });
    EXPECT_EQ(1u, bus().getHandlers().size());
}

// The exception manager's hook in a test: what it was told.
std::mutex s_hookMutex;
// The hook is a plain function without state of its own, so its record lives at file level. It
// outlasts a single test and is cleared before use; the mutex covers access from different
// threads.
std::vector<std::string> s_hookCalls;
void recordQueueFull(const char* text, const char* clientName)
{
    std::lock_guard<std::mutex> lock(s_hookMutex);
    s_hookCalls.push_back(std::string(text) + "|" + clientName);
}

// The slow client has two queue places and gets three messages while its thread is blocked: keys 1
// and 2 are queued, key 3 is refused. After must still get all three.
TEST_F(MSBBus, AClientWithAFullQueueIsSkippedWhileTheOthersAreServed)
{
    CBusLog log;
    // The client's thread has room for two events and is kept busy by the test.
    CTestThread slow("slowClient", 1, 2);
    std::unique_ptr<CLogClient> client;
    slow.run([&] {
        client = std::make_unique<CLogClient>("Slow", log, slow.get());
        client->startBehavior();
    });
    client->setSubscription(MSBI::CMsgSimKeyPressed::ID, true);
    CLogHandler after("After", log);
    after.setSubscription(MSBI::CMsgSimKeyPressed::ID, true);
    registerHandler(after);
    registerHandler(*client); // offered before After

    {
        std::lock_guard<std::mutex> lock(s_hookMutex);
        s_hookCalls.clear();
    }
    MSBI::CMsgBusClient::setQueueFullHook(&recordQueueFull);
    // The count is shared by all clients and may not start at zero here, so the test compares the
    // difference.
    const uint32_t refusedBefore = MSBI::CMsgBusClient::getRefusedCount();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> blocking;
    slow.post([released, &blocking] {
        blocking.set_value();
        released.wait();
    });
    // Waits until the blocking closure is running and so no longer takes up one of the two places.
    // Without this, key 2 could already be refused.
    blocking.get_future().wait(); // the queue is empty again

    for (uint16_t key = 1; key <= 3; ++key)
        bus().sendMsg(new MSBI::CMsgSimKeyPressed(key));
    // Slow is offered each message before After, so once After has logged three, Slow's refusal
    // has happened too. Releasing the thread earlier could let it empty its queue and accept key
    // 3.
    log.waitFor(3); // After got all three
    release.set_value();
    OXF::waitAllIdle();
    // The hook outlives this test and is taken out so that later refusals are not recorded.
    MSBI::CMsgBusClient::setQueueFullHook(nullptr);

    std::vector<std::string> slowGot, afterGot;
    for (const std::string& entry : log.get())
        (entry.rfind("Slow:", 0) == 0 ? slowGot : afterGot).push_back(entry);
    EXPECT_EQ((std::vector<std::string>{"After:MsgSimKeyPressed", "After:MsgSimKeyPressed",
                                        "After:MsgSimKeyPressed"}),
              afterGot);
    EXPECT_EQ((std::vector<std::string>{"Slow:MsgSimKeyPressed:1", "Slow:MsgSimKeyPressed:2"}),
              slowGot);
    EXPECT_EQ(refusedBefore + 1, MSBI::CMsgBusClient::getRefusedCount());
    {
        std::lock_guard<std::mutex> lock(s_hookMutex);
        // One refusal gives one call of the hook, with the text and the name of the client that
        // was skipped.
        EXPECT_EQ((std::vector<std::string>{"EventQueue is Full!|Slow"}), s_hookCalls);
    }
    slow.run([&] { client.reset(); });
}

// Each of the 40 bursts sends 50 messages to four clients, and the next starts when all threads
// are idle. A client therefore never has more than 50 of these messages waiting.
TEST_F(MSBBus, BurstsBelowTheQueueSizesNeverFillAClientQueue)
{
    CBusLog log;
    constexpr int CLIENTS = 4;
    constexpr int BURSTS = 40;
    constexpr int BURST = 50;
    std::vector<std::unique_ptr<CTestThread>> threads;
    // Sized in advance, so storing a client on its own thread never moves the vector's elements.
    std::vector<std::unique_ptr<CLogClient>> clients(CLIENTS);
    for (int i = 0; i < CLIENTS; ++i)
    {
        threads.push_back(std::make_unique<CTestThread>("stress" + std::to_string(i), 1));
        CTestThread& thread = *threads.back();
        thread.run([&, i] {
            clients[i] = std::make_unique<CLogClient>("S" + std::to_string(i), log, thread.get());
            clients[i]->startBehavior();
        });
        clients[i]->setSubscription(MSBI::CMsgSimKeyPressed::ID, true);
        registerHandler(*clients[i]);
    }
    const uint32_t refusedBefore = MSBI::CMsgBusClient::getRefusedCount();
    for (int burst = 0; burst < BURSTS; ++burst)
    {
        for (int n = 0; n < BURST; ++n)
            bus().sendMsg(new MSBI::CMsgSimKeyPressed(static_cast<uint16_t>(n)));
        OXF::waitAllIdle();
    }
    EXPECT_EQ(refusedBefore, MSBI::CMsgBusClient::getRefusedCount());
    // 4 clients times 40 bursts times 50 messages makes 8000 entries; a lost or doubled delivery
    // would change the sum.
    EXPECT_EQ(static_cast<size_t>(CLIENTS * BURSTS * BURST), log.get().size());
    for (int i = 0; i < CLIENTS; ++i)
        threads[i]->run([&, i] { clients[i].reset(); });
}

TEST_F(MSBBus, AfterTerminationTheBusIsGoneAndHandlersLeaveQuietly)
{
    CBusLog log;
    auto handler = std::make_unique<CLogHandler>("A", log);
    registerHandler(*handler);
    // The manager is ended on the bus thread while the handler is still registered, so the
    // handler's destructor later runs without a bus.
    onBusThread([this] { m_manager->doTerminate(); });
    OXF::waitAllIdle();
    EXPECT_EQ(nullptr, m_manager->getMsgBus());
    EXPECT_EQ(nullptr, MSBI::IMsgBusMGR::findMsgBus());
    handler.reset(); // must not touch the ended bus
}

TEST_F(MSBBus, StartAnnouncesTheRunModeOnTheBus)
{
    CBusLog log;
    CLogHandler a("A", log);
    // Both start with values other than the expected ones, so the checks at the end fail if the
    // message never arrives.
    SYMI::ESYMISubModes subMode = SYMI::Default;
    SYMI::ERunModes runMode = SYMI::Sewing;
    a.setSubscription(MSBI::CMsgAppModeStarted::ID, true);
    a.onMessage = [&](MSBI::IMsg& message) {
        // The cast holds because this handler is subscribed to that one id.
        auto& started = static_cast<MSBI::CMsgAppModeStarted&>(message);
        runMode = started.getRunMode();
        subMode = started.getSubMode();
    };
    registerHandler(a);
    onBusThread([this] {
        // The mode is entered before the start, as the message sent at the start has to carry it.
        m_manager->doEnterRunMode(SYMI::Service, SYMI::InfoVersions, SYMI::CStepTokenPtr());
        m_manager->doStart();
    });
    OXF::waitAllIdle();
    EXPECT_EQ((std::vector<std::string>{"A:MsgAppModeStarted"}), log.get());
    EXPECT_EQ(SYMI::Service, runMode);
    EXPECT_EQ(SYMI::InfoVersions, subMode);
}

class MSBBusBeforeInitialise : public MSBTest::CBusFixture
{
protected:
    // Keeps the fixture from initialising the bus, so that a test can send first and call
    // initialise itself, or never.
    bool initialiseAtSetUp() const override { return false; }
};

TEST_F(MSBBusBeforeInitialise, MessagesSentBeforeTheBusIsInitialisedAreDeliveredInOrderOnceItIs)
{
    CBusLog log;
    CLogHandler a("A", log);
    a.setSubscription(MSBI::CMsgHandler::ALL_MESSAGES, true);
    registerHandler(a);
    bus().sendMsg(new MSBI::CMsgEnterSewingMode());
    bus().sendMsg(new MSBI::CMsgSimKeyPressed(3));
    // With all threads idle, the empty log means that the messages are held back, not merely late.
    OXF::waitAllIdle();
    EXPECT_TRUE(log.get().empty());
    EXPECT_EQ(2u, bus().getHeldCount());

    initialise();
    // Sent after the initialisation, this message must still come behind the two held ones.
    bus().sendMsg(new MSBI::CMsgTerminateSystem());
    OXF::waitAllIdle();
    EXPECT_EQ(0u, bus().getHeldCount());
    EXPECT_EQ((std::vector<std::string>{"A:MsgEnterSewingMode", "A:MsgSimKeyPressed",
                                        "A:MsgTerminateSystem"}),
              log.get());
}

TEST_F(MSBBusBeforeInitialise, HeldMessagesOfABusThatNeverStartedAreReleased)
{
    std::atomic<int> destroyed{0};
    bus().sendMsg(new CCountedMsg(destroyed));
    OXF::waitAllIdle();
    // Still zero although the threads are idle: the bus keeps the held message alive.
    EXPECT_EQ(0, destroyed.load());
    // Ends the manager without ever initialising the bus; the held message must then be destroyed
    // once, undelivered.
    onBusThread([this] { m_manager->doTerminate(); });
    OXF::waitAllIdle();
    EXPECT_EQ(1, destroyed.load());
}

} // namespace
