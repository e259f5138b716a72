// The main shaft's messages: the window registry with its first and last subscriber messages
// and the replay of a window's last state, the start handshake, the start lock counted per
// sender, the cached drive state, and the classes the factory makes by name.
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStart.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStartOk.h"
#include "main_shaft/UMSI/CMsgUMSPositionRegisterWindow.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMinWindowTime.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "main_shaft/UMSI/IWindowData.h"
#include "main_shaft/UMSI/UMSIRegistration.h"
#include "main_shaft/tests/UMSTestSupport.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CObj2XMLStreamer.h"
#include "serialisation/SERI/CStringBufferWriter.h"

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using MSGITest::CTestThread;
using UMSI::CMsgUMSPositionWindowReached;

// Sends the main shaft's messages between test threads and checks what the receivers saw, as short
// text lines in order of arrival. Receivers and senders are made, used and destroyed inside run()
// on a test thread, mostly the fixture's UMS thread, and the receivers add their lines to one
// shared log. A test then calls take(), which waits until the threads are idle, empties the log
// and hands back the lines to compare. The registry, the locks and the last states are reached
// through static functions and outlive single objects, so the fixture resets the published states
// before a test and the tests drop their subscribers and holders on the thread that made them.
struct CLog
{
    std::mutex mutex;
    std::vector<std::string> entries;

    void add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
    // What was seen since the last take.
    std::vector<std::string> take()
    {
        // Wait before locking: a receive() still running needs the mutex to add its line, so
        // waiting with the mutex held could keep that thread from ever becoming idle.
        OXF::waitAllIdle();
        std::lock_guard<std::mutex> lock(mutex);
        // Leaves the log empty, so the next comparison sees new lines only and an empty result
        // means that nothing arrived in between.
        return std::exchange(entries, {});
    }
};

class CWindowSubscriber : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver
{
public:
    CWindowSubscriber(std::string name, CLog& log) : m_name(std::move(name)), m_log(log) {}
    void receive(const CMsgUMSPositionWindowReached& message) override
    {
        // The line reads name, window, in or out, direction: subscriber "first" told that the
        // shaft is in "Top" with direction 1 gives "first:Top in 1".
        m_log.add(m_name + ":" + message.getWindowName() +
                  (message.getInWindow() ? " in " : " out ") +
                  std::to_string(message.getDirection()));
    }

private:
    std::string m_name;
    CLog& m_log;
};

class CRegistrationWatcher
    : public UMSI::CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver
{
public:
    explicit CRegistrationWatcher(CLog& log) : m_log(log) {}
    void receive(const UMSI::CMsgUMSPositionRegisterWindow& message) override
    {
        m_log.add("register:" + message.getWindowName() + (message.getAdd() ? "+" : "-"));
        // Keeps the list pointer the announcement carries, so that a test can send an event with
        // the window's list instead of by name. It is written on the UMS thread without a lock;
        // read it after take() has waited for the delivery.
        lists.push_back(message.getReceiverList());
    }
    std::vector<UMSI::CWindow2ReceiverList*> lists;

private:
    CLog& m_log;
};

class CMinTimeWatcher
    : public UMSI::CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver
{
public:
    explicit CMinTimeWatcher(CLog& log) : m_log(log) {}
    void receive(const UMSI::CMsgUMSPositionSetMinWindowTime& message) override
    {
        m_log.add("mintime:" + message.getWindowName() + "=" +
                  std::to_string(message.getMinTimeUs()));
    }

private:
    CLog& m_log;
};

class UMSIMessagesTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        MSGITest::CMessagingFixture::SetUp();
        // The tests compare values such as getLastState() and getLastSet() with their starting
        // values 0 and false, so what an earlier test published has to go first.
        UMSTest::forgetPublishedStates();
        thread = std::make_unique<CTestThread>("UMS", 13, 4000);
        // The lambdas capture by reference and their results are read on the next line, so the
        // tests rely on run() returning after the lambda is done.
        thread->run([this] {
            watcher = std::make_unique<CRegistrationWatcher>(log);
            encoder = std::make_unique<
                CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender>();
        });
    }
    void TearDown() override
    {
        // Both objects go on the thread that made them, and before that thread itself is ended.
        thread->run([this] {
            watcher.reset();
            encoder.reset();
        });
        thread.reset();
        MSGITest::CMessagingFixture::TearDown();
    }

    // An event as the encoder manager sends it: with the window's list (null: by name).
    void event(const std::string& window, bool in, UMSI::CWindow2ReceiverList* list = nullptr)
    {
        thread->run([&] {
            // The message keeps a pointer to the name, not a copy, so the string must live until
            // the queued event is delivered. The vector is never emptied, and the unique_ptr keeps
            // each string at its address when the vector grows.
            static std::vector<std::unique_ptr<std::string>> names;
            names.push_back(std::make_unique<std::string>(window));
            encoder->send(names.back().get(), in, 1, 0, nullptr, list);
        });
    }

    // Declared first and so destroyed last: the watcher and the subscribers hold references to it.
    CLog log;
    std::unique_ptr<CTestThread> thread;
    std::unique_ptr<CRegistrationWatcher> watcher;
    std::unique_ptr<CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender> encoder;
};

TEST_F(UMSIMessagesTest, ALateSubscriberGetsTheWindowsLastStateAloneAndASilentWindowSaysNothing)
{
    std::unique_ptr<CWindowSubscriber> first, second, third;
    thread->run([&] {
        first = std::make_unique<CWindowSubscriber>("first", log);
        // The first subscriber of a window is announced, which is where the watcher gets the list
        // used below.
        first->registerWindow("Top");
    });
    EXPECT_EQ(log.take(), (std::vector<std::string>{"register:Top+"}));
    // Element 0 exists because the take() above waited until the announcement for "Top" was
    // delivered.
    event("Top", true, watcher->lists.at(0));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"first:Top in 1"}));

    thread->run([&] {
        second = std::make_unique<CWindowSubscriber>("second", log);
        second->registerWindow("Top");
        third = std::make_unique<CWindowSubscriber>("third", log);
        third->registerWindow("Silent");
    });
    // "Top" already has a subscriber and a state, so second gets the replay and no announcement is
    // made, and first is not told again. "Silent" is the reverse: its first subscriber is
    // announced, but there is no state to replay.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"second:Top in 1", "register:Silent+"}));
    event("Silent", false);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"third:Silent out 1"}));
    // An event for a window nobody ever subscribed reaches nobody.
    event("Nowhere", true);
    EXPECT_TRUE(log.take().empty());
    thread->run([&] {
        first.reset();
        second.reset();
        third.reset();
    });
}

TEST_F(UMSIMessagesTest,
       FirstAndLastSubscribersAreAnnouncedAndADestroyedSubscriberLeavesEveryWindow)
{
    std::unique_ptr<CWindowSubscriber> a, b;
    std::unique_ptr<CMinTimeWatcher> minTime;
    thread->run([&] {
        minTime = std::make_unique<CMinTimeWatcher>(log);
        a = std::make_unique<CWindowSubscriber>("a", log);
        b = std::make_unique<CWindowSubscriber>("b", log);
        // The eight calls give seven lines. The first gives two, the announcement and the minimum
        // time; the repeat by a, still the sole subscriber, is announced again; b joining and a
        // leaving give none, as the window stays occupied. Then b leaves and returns, W1- and W1+,
        // and W2 comes and goes.
        a->registerWindow("W1", 1500);
        a->registerWindow("W1");
        b->registerWindow("W1");
        // One call is enough although a registered twice: a subscriber counts once per window, so
        // after this b is the last one and its leaving is announced.
        a->unregisterWindow("W1");
        b->unregisterWindow("W1");
        b->registerWindow("W1");
        b->registerWindow("W2");
        b->unregisterWindow("W2");
    });
    EXPECT_EQ(log.take(), (std::vector<std::string>{"register:W1+", "mintime:W1=1500",
                                                    "register:W1+", "register:W1-", "register:W1+",
                                                    "register:W2+", "register:W2-"}));
    // That one is b, which came back to W1 after both had left.
    EXPECT_EQ(CMsgUMSPositionWindowReached::CWindowManager::getInstance().getReceiverCount("W1"),
              1);
    // b leaves W1 (now empty) and W2 (empty before): Add false for both, in name order.
    thread->run([&] { b.reset(); });
    std::vector<std::string> left = log.take();
    EXPECT_NE(std::find(left.begin(), left.end(), "register:W1-"), left.end());
    EXPECT_NE(std::find(left.begin(), left.end(), "register:W2-"), left.end());
    // Compares positions in the log. The check for W2 above is needed too: with that line missing,
    // the second iterator would be end() and this comparison would still hold.
    EXPECT_LT(std::find(left.begin(), left.end(), "register:W1-"),
              std::find(left.begin(), left.end(), "register:W2-"));
    thread->run([&] {
        a.reset();
        minTime.reset();
    });
}

TEST_F(UMSIMessagesTest, ASerialisedWindowEventCarriesTheNameItRefersTo)
{
    const std::string name = "USC_NeedleStopTop";
    // The event refers to name, so name is declared before it and outlives it.
    CMsgUMSPositionWindowReached event(&name, true, -1, 2500, nullptr);
    std::string written;
    {
        // The inner scope ends the streamer and the writer before the text in written is examined.
        SERI::CStringBufferWriter writer(&written);
        SERI::CObj2XMLStreamer streamer(&writer, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(event));
    }
    // Looks for the name's text itself, since the message holds a pointer and the output has to
    // carry what it points to. The layout around it is left open.
    EXPECT_NE(written.find("USC_NeedleStopTop"), std::string::npos) << written;
    EXPECT_NE(written.find("WindowTimeUs"), std::string::npos) << written;
    EXPECT_EQ(event.getWindowName(), name);
}

TEST_F(UMSIMessagesTest, MoreWindowEventsInUseThanReceiversIsToldOnceAndDeliveryGoesOn)
{
    CMDITest::CTraceCapture traces;
    std::unique_ptr<CWindowSubscriber> subscriber;
    thread->run([&] {
        subscriber = std::make_unique<CWindowSubscriber>("slow", log);
        subscriber->registerWindow("Busy");
    });
    // Drops the announcement of "Busy", which would otherwise head the first comparison below.
    log.take();
    // The events need a sending thread of their own, because the UMS thread is blocked during each
    // pile-up.
    CTestThread encoderThread("Encoder", 12);
    // Each pile-up is told once, also when an earlier one was told (in this test or before).
    for (int pileUp = 0; pileUp < 2; ++pileUp)
    {
        SCOPED_TRACE(pileUp);
        // The subscriber's thread is held, so the events wait in its queue, each one in use.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // post() does not wait for the lambda. With run() the test would hang here, as the release
        // is given further down by this same thread. The shared future is copied into the lambda,
        // so it does not depend on the locals of this round.
        thread->post([released] { released.wait(); });
        encoderThread.run([&] {
            CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender sender;
            // Static because the events are delivered after this lambda has returned, and they
            // still point to the name.
            static const std::string busy = "Busy";
            for (int i = 0; i < 3; ++i)
            {
                // The three events are in, out, in, so a lost or swapped one shows in the log.
                sender.send(&busy, i % 2 == 0, 1, 0, nullptr, nullptr);
            }
        });
        // Must come before take(), which waits for idle threads and would never return while the
        // subscriber's thread is held.
        release.set_value();
        EXPECT_EQ(log.take(), (std::vector<std::string>{"slow:Busy in 1", "slow:Busy out 1",
                                                        "slow:Busy in 1"}));
        // With one receiver the first event is within the limit, the second makes 2 in use and is
        // told, and the third, though it makes 3, is not told again. In the second round the same
        // text must appear once more, so the queue running empty re-arms it.
        EXPECT_EQ(traces.take("CMsgUMSPositionWindowReached"),
                  "3 CMsgUMSPositionWindowReached: 2 window events in use, 1 receivers registered");
    }
    thread->run([&] { subscriber.reset(); });
}

class CHandshakeReceiver
    : public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver
{
public:
    explicit CHandshakeReceiver(CLog& log, std::string name) : m_log(log), m_name(std::move(name))
    {
    }
    // Logs and does not acknowledge, so the test decides when each receiver answers and can look
    // at the time in between.
    void receive(const UMSI::CMsgUMSImmediatelyBeforeStart&) override
    {
        m_log.add(m_name + ":before start");
    }

private:
    CLog& m_log;
    std::string m_name;
};

class COkReceiver
    : public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver
{
public:
    explicit COkReceiver(CLog& log) : m_log(log) {}
    void receive(const UMSI::CMsgUMSImmediatelyBeforeStartOk&) override { m_log.add("ok"); }

private:
    CLog& m_log;
};

TEST_F(UMSIMessagesTest, TheStartHandshakeAnswersOnceEveryActiveReceiverAcknowledged)
{
    std::unique_ptr<COkReceiver> drive;
    std::unique_ptr<CHandshakeReceiver> one, two;
    std::unique_ptr<UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender>
        sender;
    thread->run([&] {
        drive = std::make_unique<COkReceiver>(log);
        one = std::make_unique<CHandshakeReceiver>(log, "one");
        two = std::make_unique<CHandshakeReceiver>(log, "two");
        sender = std::make_unique<
            UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender>();
        sender->send();
    });
    // Nobody active: the Ok at once, and inactive receivers get nothing.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"ok"}));

    thread->run([&] {
        one->activate();
        two->activate();
        sender->send();
    });
    // No "ok" yet: both receivers are active now and neither has acknowledged.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"one:before start", "two:before start"}));
    thread->run([&] { one->acknowledge(); });
    EXPECT_TRUE(log.take().empty());
    // A new start message sets both pending again.
    thread->run([&] { sender->send(); });
    log.take();
    // The acknowledgement one gave before the second start message no longer counts; if it did,
    // this one would complete the handshake and "ok" would appear.
    thread->run([&] { two->acknowledge(); });
    EXPECT_TRUE(log.take().empty());
    thread->run([&] { one->acknowledge(); });
    EXPECT_EQ(log.take(), (std::vector<std::string>{"ok"}));
    // An acknowledgement while nothing is pending answers again.
    thread->run([&] { one->acknowledge(); });
    EXPECT_EQ(log.take(), (std::vector<std::string>{"ok"}));

    // A receiver destroyed while active and pending no longer holds the start back.
    thread->run([&] {
        sender->send();
        // Leaves two as the one pending receiver, so its destruction below is what completes the
        // handshake.
        one->acknowledge();
    });
    log.take();
    thread->run([&] { two.reset(); });
    EXPECT_EQ(log.take(), (std::vector<std::string>{"ok"}));
    thread->run([&] { one->deactivate(); });
    // The entry of two went with its destruction and that of one with deactivate(), although the
    // object one still exists.
    EXPECT_EQ(UMSI::CMsgUMSImmediatelyBeforeStart::CImmediatelyBeforeStartManager::getInstance()
                  .getEntryCount(),
              0);
    thread->run([&] {
        drive.reset();
        one.reset();
        sender.reset();
    });
}

class CLockReceiver : public UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartReceiver
{
public:
    explicit CLockReceiver(CLog& log) : m_log(log) {}
    void receive(const UMSI::CMsgUMSDisableStart& message) override
    {
        m_log.add(message.getSet() ? "lock" : "release");
    }

private:
    CLog& m_log;
};

TEST_F(UMSIMessagesTest, StartLocksAreCountedPerSenderAndADestroyedHolderReleases)
{
    using Sender = UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender;
    EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());
    std::unique_ptr<CLockReceiver> drive;
    std::unique_ptr<Sender> modes, upperShaft;
    thread->run([&] {
        drive = std::make_unique<CLockReceiver>(log);
        modes = std::make_unique<Sender>();
        upperShaft = std::make_unique<Sender>();
        // Both locks reach the receiver, but the release by modes does not, because upperShaft
        // still holds the start. That makes two "lock" lines and no "release".
        modes->send(true);
        upperShaft->send(true);
        modes->send(false);
    });
    EXPECT_EQ(log.take(), (std::vector<std::string>{"lock", "lock"}));
    EXPECT_TRUE(UMSI::CMsgUMSDisableStart::getLastSet());
    // A release from a sender that holds nothing is swallowed too.
    thread->run([&] { modes->send(false); });
    EXPECT_TRUE(log.take().empty());
    thread->run([&] { upperShaft->send(false); });
    EXPECT_EQ(log.take(), (std::vector<std::string>{"release"}));
    EXPECT_FALSE(UMSI::CMsgUMSDisableStart::getLastSet());

    thread->run([&] {
        modes->send(true);
        upperShaft->send(true);
        // Destroyed while holding its lock. Nothing is sent yet, since modes holds one too; the
        // destruction of modes below then sends the single release.
        upperShaft.reset();
    });
    EXPECT_EQ(log.take(), (std::vector<std::string>{"lock", "lock"}));
    thread->run([&] { modes.reset(); });
    EXPECT_EQ(log.take(), (std::vector<std::string>{"release"}));
    EXPECT_EQ(UMSI::CMsgUMSDisableStart::getHolderCount(), 0);
    thread->run([&] { drive.reset(); });
}

TEST_F(UMSIMessagesTest, TheLastDriveStateIsKept)
{
    EXPECT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 0);
    thread->run([&] {
        UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender sender;
        // This test makes no receiver for the message, so the value read below is the one kept
        // from sending.
        sender.send(1);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 1);
    thread->run([&] {
        UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender sender;
        // 0 is also the starting value, so it is sent after 1 to show that it replaces the state.
        sender.send(0);
    });
    EXPECT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 0);
}

TEST_F(UMSIMessagesTest, LocksAndSubscriptionsFromSeveralThreadsStayConsistent)
{
    std::vector<std::unique_ptr<CTestThread>> threads;
    for (int i = 0; i < 3; ++i)
    {
        threads.push_back(std::make_unique<CTestThread>("Worker" + std::to_string(i), 10 + i));
    }
    std::vector<std::thread> runners;
    for (int i = 0; i < 3; ++i)
    {
        // run() blocks its caller, so each worker gets a std::thread of its own; called from one
        // loop the workers would take turns and never meet. The index is captured by value because
        // the loop variable goes on changing.
        runners.emplace_back([&, i] {
            threads[i]->run([&, i] {
                UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender sender;
                CWindowSubscriber subscriber("worker", log);
                for (int round = 0; round < 50; ++round)
                {
                    sender.send(true);
                    // The 50 rounds are spread over three names, "Shared0" to "Shared2", so the
                    // workers keep meeting as first and last subscriber of the same windows.
                    subscriber.registerWindow("Shared" + std::to_string(round % 3));
                    sender.send(false);
                    subscriber.unregisterWindow("Shared" + std::to_string(round % 3));
                }
            });
        });
    }
    for (std::thread& runner : runners)
    {
        // A std::thread destroyed while still joinable ends the program, and the counts below mean
        // nothing before the workers have finished.
        runner.join();
    }
    OXF::waitAllIdle();
    // Each lock was paired with a release and each registration with its opposite, so whatever the
    // interleaving, no holder and no subscriber may be left.
    EXPECT_EQ(UMSI::CMsgUMSDisableStart::getHolderCount(), 0);
    for (int w = 0; w < 3; ++w)
    {
        EXPECT_EQ(CMsgUMSPositionWindowReached::CWindowManager::getInstance().getReceiverCount(
                      "Shared" + std::to_string(w)),
                  0);
    }
    threads.clear();
}

TEST_F(UMSIMessagesTest, EveryMessageClassIsMadeByName)
{
    // Puts the message classes into the factory, so it comes before the first createMessage().
    UMSI::registerMessageCreators();
    for (const char* name : {"CMsgUMSPositionSetMaxSpeed", "CMsgUMSOverCurrentControl",
                             "CMsgUMSImmediatelyBeforeStart", "CMsgUMSImmediatelyBeforeStartOk",
                             "CMsgUMSDriveState", "CMsgUMSDisableStartResult",
                             "CMsgUMSDisableStart", "CMsgUMSResult", "CMsgUMSMoveToWindow",
                             "CMsgUMSPositionSetMinWindowTime", "CMsgUMSPositionAdjustWindowSize",
                             "CMsgUMSPositionRegisterWindow", "CMsgUMSPositionWindowReached"})
    {
        MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(name);
        // An assertion that ends the test, because the next lines use the pointer.
        ASSERT_NE(message, nullptr) << name;
        EXPECT_STREQ(message->getName(), name);
        // The message is given back through its own call and not with delete.
        message->destroyMessage();
    }
}

// Constructing an object makes it the instance that getInstance() returns; the test looks at that
// registration and not at the limits.
class CWindowTable : public UMSI::IWindowData
{
public:
    bool getWindowLimits(const std::string&, short& start, short& stop) override
    {
        start = 1;
        stop = 2;
        return true;
    }
    short getWindowLength(const std::string&) override { return 1; }
};

TEST(UMSIWindowData, OneInstanceAtATime)
{
    EXPECT_EQ(UMSI::IWindowData::getInstance(), nullptr);
    {
        CWindowTable table;
        EXPECT_EQ(UMSI::IWindowData::getInstance(), &table);
        // The statement runs in a child process, so the death of the second table leaves this
        // process with the first one still registered.
        EXPECT_DEATH(CWindowTable second, "second window data");
    }
    EXPECT_EQ(UMSI::IWindowData::getInstance(), nullptr);
}

} // namespace
