// The parameter messages end to end: per-key delivery, the last-published cache, the senders'
// conveniences and the observer registry on top of them.
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARClearParameterLayer.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARResetParameterToFactory.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/CParameterObserverRegistry.h"
#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/PARIRegistration.h"

#include "parameters/PARI/EParameterId.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/tests/MSGITestSupport.h"

#include <memory>
#include <string>
#include <vector>

using MSGITest::CTestThread;
using PARI::CMsgPARChangeParameter;
using PARI::CMsgPARParameterChanged;
using PARI::CParameter;
using PARI::CParameterPtr;
using PARI::CVariant;

namespace
{

// Receivers run synchronously on the sending thread, so a test sees their effect at once.
class CChangeRecorder : public CMsgPARChangeParameter::CMsgPARChangeParameterReceiver
{
public:
    CChangeRecorder() { setSynchronous(true); }
    void receive(const CMsgPARChangeParameter& message) override
    {
        // The handle shares ownership of the parameter, so a test can still read it after the
        // message itself is gone.
        received.push_back(message.getParameter());
    }
    std::vector<CParameterPtr> received;
};

// The counterpart for published parameters. Its ids() reduces the recording to ids in order of
// arrival, so one comparison checks who was notified, how often and in what sequence.
class CChangedRecorder : public CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    CChangedRecorder() { setSynchronous(true); }
    void receive(const CMsgPARParameterChanged& message) override
    {
        received.push_back(message.getParameter());
    }
    std::vector<int> ids() const
    {
        std::vector<int> result;
        for (const CParameterPtr& parameter : received)
        {
            result.push_back(parameter->getId());
        }
        return result;
    }
    std::vector<CParameterPtr> received;
};

// The value goes in as the default and no TEMP value is set. Tests still read it with
// getValue(PARI::TEMP, true), because that flag lets the lookup fall back to the default. A limit
// left null means the parameter has none on that side.
CParameterPtr messageTestLong(int id, int32_t value, CVariant* min = nullptr,
                              CVariant* max = nullptr)
{
    return CParameterPtr(new CParameter(id, new CVariant(value), min, max));
}

CParameterPtr messageTestFloat(int id, float value)
{
    return CParameterPtr(new CParameter(id, new CVariant(value)));
}

} // namespace

// Runs the test bodies on a messaging thread of their own, since receivers and senders are tied to
// the thread that uses them.
class ParameterMessageTest : public MSGITest::CMessagingFixture
{
protected:
    void SetUp() override
    {
        CMessagingFixture::SetUp();
        // The thread is made after the base set-up and dropped before the base tear-down, so it
        // lives entirely within the lifetime of the messaging it relies on.
        m_thread = std::make_unique<CTestThread>("PARTest", 0);
    }

    void TearDown() override
    {
        m_thread.reset();
        CMessagingFixture::TearDown();
    }

    // Returns once fn has finished, which is why callers may capture locals by reference and read
    // them afterwards. A failing ASSERT inside fn leaves only fn, not the test around it.
    void run(std::function<void()> fn) { m_thread->run(std::move(fn)); }

    std::unique_ptr<CTestThread> m_thread;
};

TEST_F(ParameterMessageTest, ChangeRequestsReachOnlySubscribersOfTheirId)
{
    run([] {
        CChangeRecorder other;
        other.subscribe(PARI::EBY_MAX_SPEED, true);
        CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
        // The result tells whether a receiver took the request. The one receiver so far listens to
        // another id, so it is false.
        EXPECT_FALSE(sender.send(messageTestLong(PARI::SEW_MAX_SPEED, 5)));
        EXPECT_TRUE(other.received.empty());

        CChangeRecorder mine;
        mine.subscribe(PARI::SEW_MAX_SPEED, true);
        // Subscribing twice must still count as one entry; otherwise the request below would
        // arrive twice.
        mine.subscribe(PARI::SEW_MAX_SPEED, true);
        EXPECT_EQ(1, CMsgPARChangeParameter::getReceiverCount(PARI::SEW_MAX_SPEED));
        EXPECT_TRUE(sender.sendLong(PARI::SEW_MAX_SPEED, 6));
        ASSERT_EQ(1u, mine.received.size());
        EXPECT_EQ(6, mine.received[0]->getValue(PARI::TEMP, true)->getLong());
        EXPECT_TRUE(other.received.empty());

        // Dropping an id that was never subscribed has to be harmless. The next line then shows
        // that a single unsubscribe undoes the doubled subscribe above.
        mine.subscribe(PARI::TAV_MODEL, false);
        mine.subscribe(PARI::SEW_MAX_SPEED, false);
        EXPECT_FALSE(sender.sendLong(PARI::SEW_MAX_SPEED, 7));
        EXPECT_EQ(1u, mine.received.size());
    });
}

TEST_F(ParameterMessageTest, NotificationsFollowSubscriptionsAndDestroyedReceiversLeaveNoEntry)
{
    run([] {
        auto receiver = std::make_unique<CChangedRecorder>();
        receiver->subscribe(5, true);
        receiver->subscribe(7, true);
        CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        for (int id : {5, 6, 7})
        {
            sender.send(messageTestFloat(id, 1.0f));
        }
        // Id 6 was sent between the other two but has no subscription, so it leaves no trace.
        EXPECT_EQ((std::vector<int>{5, 7}), receiver->ids());
        receiver->subscribe(5, false);
        for (int id : {5, 7})
        {
            sender.send(messageTestFloat(id, 2.0f));
        }
        EXPECT_EQ((std::vector<int>{5, 7, 7}), receiver->ids());

        // Covers ids never named one by one, such as TAV_MODEL, and must not add a second entry
        // for 7, which was already subscribed.
        receiver->subscribeAll(true);
        EXPECT_EQ(1, CMsgPARParameterChanged::getReceiverCount(PARI::TAV_MODEL));
        receiver.reset();
        EXPECT_EQ(0, CMsgPARParameterChanged::getReceiverCount(PARI::TAV_MODEL));
        EXPECT_EQ(0, CMsgPARParameterChanged::getReceiverCount(7));
        // There is nothing to expect here: the point is that sending after the receiver's
        // destruction does not reach the dead object.
        sender.send(messageTestFloat(7, 3.0f));
    });
}

TEST_F(ParameterMessageTest, CacheKeepsTheLastPublishedParameterPerId)
{
    run([] {
        const int id = PARI::TAV_CURRENT_SPEED;
        // Holds only if the cache has no entry for this id when the test starts. The cache is
        // reached through static calls, not through an object of this test.
        EXPECT_TRUE(CMsgPARParameterChanged::getLastParameter(id).isNull());
        CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        CParameterPtr first = messageTestLong(id, 100);
        sender.send(first);
        CParameterPtr cached = CMsgPARParameterChanged::getLastParameter(id);
        ASSERT_FALSE(cached.isNull());
        EXPECT_NE(first.get(), cached.get()) << "the message holds a clone";
        EXPECT_EQ(100, cached->getValue(PARI::TEMP, true)->getLong());

        // Alters the sender's parameter after sending. As the value is read through the default, a
        // shared object would now show 999 instead of 100.
        first->setDefaultValue(new CVariant(999));
        EXPECT_EQ(
            100,
            CMsgPARParameterChanged::getLastParameter(id)->getValue(PARI::TEMP, true)->getLong());

        sender.send(messageTestLong(id, 200));
        EXPECT_EQ(
            200,
            CMsgPARParameterChanged::getLastParameter(id)->getValue(PARI::TEMP, true)->getLong());
        // After 200 replaced 100, the local handle is the last owner of the first clone. A count
        // of 2 would mean the cache still held it.
        EXPECT_EQ(1, cached->getRefCount()) << "the cache let go of the first parameter";
        // An id outside the valid range gives a null handle, not a failure.
        EXPECT_TRUE(CMsgPARParameterChanged::getLastParameter(-1).isNull());
    });
}

TEST_F(ParameterMessageTest, SetSendersSendEveryParameterAndReportTheWholeResult)
{
    run([] {
        CChangeRecorder receiver;
        receiver.subscribe(PARI::SEW_MAX_SPEED, true);
        receiver.subscribe(PARI::SEW_COMBINATION_ID, true);
        CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
        PARI::CReadParamSet empty;
        // With nothing to send, nothing can fail, so the result is true.
        EXPECT_TRUE(sender.sendSet(empty));
        EXPECT_TRUE(receiver.received.empty());

        PARI::CRwParamSet set;
        // The temporary handle dies at the end of this statement, so the set has to take its own
        // reference during the call to keep the parameter.
        set.addSharedParameter(messageTestLong(PARI::SEW_COMBINATION_ID, 1).get());
        set.addSharedParameter(messageTestLong(PARI::EBY_MAX_SPEED, 2).get());
        set.addSharedParameter(messageTestLong(PARI::SEW_MAX_SPEED, 3).get());
        // EBY_MAX_SPEED has no receiver, which makes the whole result false, yet the other two are
        // still delivered: a failure does not stop the loop. Arrival follows the set's order, not
        // the order of adding, as SEW_MAX_SPEED went in last and comes out first.
        EXPECT_FALSE(sender.sendSet(set));
        ASSERT_EQ(2u, receiver.received.size());
        EXPECT_EQ(PARI::SEW_MAX_SPEED, receiver.received[0]->getId());
        EXPECT_EQ(PARI::SEW_COMBINATION_ID, receiver.received[1]->getId());
        set.removeParameter(PARI::EBY_MAX_SPEED);
        EXPECT_TRUE(sender.sendRwSet(set));
        // Two requests from the first call plus two from this one.
        EXPECT_EQ(4u, receiver.received.size());
    });
}

TEST_F(ParameterMessageTest, IncrementStartsFromTheLastPublishedValueWithinTheLimits)
{
    run([] {
        const int id = PARI::TAV_SSU_SLIDER_POS;
        CChangeRecorder receiver;
        receiver.subscribe(id, true);
        CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
        // An increment needs a published value as its base; without one it sends no request.
        sender.increment(id, 1);
        EXPECT_TRUE(receiver.received.empty()) << "nothing published yet";

        CParameterPtr published = messageTestLong(id, 0, new CVariant(0), new CVariant(10));
        // The current value 10 differs from the default 0, so the results below show that counting
        // starts from the current value.
        published->setTempValue(new CVariant(10));
        CMsgPARParameterChanged::CMsgPARParameterChangedSender notifier;
        notifier.send(published);
        // 10 + 1 = 11 is held to the maximum 10, and the request is sent even though the value
        // does not change. Reading with false rules out the fallback to the default, so the result
        // must be in the TEMP layer itself.
        sender.increment(id, 1);
        ASSERT_EQ(1u, receiver.received.size());
        EXPECT_EQ(10, receiver.received[0]->getValue(PARI::TEMP, false)->getLong());
        // 10 - 3 = 7. The receiver only records and publishes nothing, so the base remains 10 for
        // the next call as well.
        sender.increment(id, -3);
        EXPECT_EQ(7, receiver.received[1]->getValue(PARI::TEMP, false)->getLong());
        // 10 + 2.9 = 12.9 is again limited to 10. Had the base moved to the requested 7, the sum
        // would be 9.9 and would not reach the limit.
        sender.increment(id, 2.9f);
        EXPECT_EQ(10, receiver.received[2]->getValue(PARI::TEMP, false)->getLong());
    });
}

TEST_F(ParameterMessageTest, SettingsMessagesGoToEveryReceiverOfTheirClass)
{
    // These three receivers never call subscribe: their messages carry no parameter id to select
    // by, and a constructed receiver is enough to be reached.
    struct CLayerReceiver : PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver
    {
        CLayerReceiver() { setSynchronous(true); }
        void receive(const PARI::CMsgPARClearParameterLayer& message) override
        {
            layers.push_back(message.getLayer());
        }
        std::vector<int32_t> layers;
    };
    struct CResetReceiver
        : PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver
    {
        CResetReceiver() { setSynchronous(true); }
        void receive(const PARI::CMsgPARResetParameterToFactory& message) override
        {
            scope = message.getAppScope();
        }
        // Starts at a value other than the 0x0C sent below, so the check cannot pass without a
        // delivery.
        int32_t scope = 0;
    };
    struct CSaveReceiver : PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver
    {
        CSaveReceiver() { setSynchronous(true); }
        void receive(const PARI::CMsgPARSaveParameterSettings&) override { ++saves; }
        int saves = 0;
    };
    run([] {
        CLayerReceiver layers;
        CResetReceiver reset;
        CSaveReceiver save;
        PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender().send(
            int32_t(PARI::USER));
        PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender().send(
            int32_t(0x0C));
        PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender().send();
        EXPECT_EQ((std::vector<int32_t>{PARI::USER}), layers.layers);
        EXPECT_EQ(0x0C, reset.scope);
        EXPECT_EQ(1, save.saves);
    });
}

TEST_F(ParameterMessageTest, FactoryCreatesTheFiveClassesByName)
{
    // The static initializer registers the creators once per process, even if the test is
    // repeated. The comma expression only turns the call into a bool.
    static const bool registered = (PARI::registerMessageCreators(), true);
    ASSERT_TRUE(registered);
    for (const char* name :
         {"CMsgPARParameterChanged", "CMsgPARChangeParameter", "CMsgPARResetParameterToFactory",
          "CMsgPARClearParameterLayer", "CMsgPARSaveParameterSettings"})
    {
        MSGI::IMessage* message = MSGI::IMsgFactory::getInstance().createMessage(name);
        ASSERT_NE(nullptr, message) << name;
        EXPECT_STREQ(name, message->getName());
        // Messages are reference counted, so the created one is taken and given back through its
        // count instead of being deleted.
        message->addRef();
        message->release();
    }
}

TEST_F(ParameterMessageTest, TraceLineNamesKeyValueAndLimits)
{
    run([] {
        CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        CParameterPtr parameter =
            messageTestLong(PARI::SEW_MAX_SPEED, 700, new CVariant(100), new CVariant(900));
        // Four different numbers make a mix-up visible: the key must show the current value 800,
        // while 700 appears as the default.
        parameter->setTempValue(new CVariant(800));
        CMsgPARParameterChanged* message = new CMsgPARParameterChanged(parameter);
        message->addRef();
        const std::string line = message->formatTraceLine();
        EXPECT_NE(std::string::npos, line.find(" >>> ")) << line;
        EXPECT_NE(std::string::npos, line.find("SEW_MAX_SPEED=800  Default=700  Min=100  Max=900 "))
            << line;
        message->release();
    });
}

TEST_F(ParameterMessageTest, EmptyParameterIsAProgrammingError)
{
    // The threadsafe style starts the death test in a freshly executed process, which matters
    // because the fixture already has a thread running and a plain fork would copy only the
    // calling one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The braces matter: with parentheses this would declare a function named message and
    // construct nothing. The pattern accepts any line number, but ties the failure to the source
    // file and the checked condition.
    EXPECT_DEATH(CMsgPARChangeParameter message{CParameterPtr()},
                 "TParameterMessage\\.h:[0-9]+\\) !parameter\\.isNull\\(\\)");
}

namespace
{

// Records which of its two entries was called, for which id, in order.
class CRegistryTestObserver : public PARI::IParamObserver
{
public:
    explicit CRegistryTestObserver(std::vector<std::string>& log, std::string name)
        : m_log(log), m_name(std::move(name))
    {
    }
    void receiveChangeParameter(const CParameterPtr& parameter) override
    {
        m_log.push_back(m_name + ":change:" + std::to_string(parameter->getId()));
    }
    void receiveParameterChanged(const CParameterPtr& parameter) override
    {
        m_log.push_back(m_name + ":changed:" + std::to_string(parameter->getId()));
    }

private:
    // Shared by reference so that several observers write into one sequence, which makes their
    // relative order checkable. The log must outlive them.
    std::vector<std::string>& m_log;
    std::string m_name;
};

} // namespace

TEST_F(ParameterMessageTest, RegistryKeepsOneEntryPerObserverAndDispatchesInOrder)
{
    run([] {
        std::vector<std::string> log;
        CRegistryTestObserver a(log, "a"), b(log, "b");
        PARI::CParameterObserverRegistry registry;
        registry.registerObserver(PARI::SEW_MAX_SPEED, &a);
        registry.registerObserver(PARI::SEW_MAX_SPEED, &b);
        // Registering the same observer again neither adds an entry nor moves it: the count stays
        // 2 and "a" is still called before "b".
        registry.registerObserver(PARI::SEW_MAX_SPEED, &a);
        // An invalid id and the removal of an observer that was not registered for the id are both
        // ignored.
        registry.registerObserver(-1, &a);
        registry.unregisterObserver(PARI::EBY_MAX_SPEED, &a);
        EXPECT_EQ(2, registry.getObserverCount(PARI::SEW_MAX_SPEED));

        registry.dispatchChangeParameter(messageTestLong(PARI::SEW_MAX_SPEED, 1));
        registry.dispatchParameterChanged(messageTestLong(PARI::SEW_MAX_SPEED, 1));
        // No observer is registered for this id, so the dispatch adds nothing to the log.
        registry.dispatchChangeParameter(messageTestLong(PARI::EBY_MAX_SPEED, 1));
        EXPECT_EQ(
            (std::vector<std::string>{"a:change:1", "b:change:1", "a:changed:1", "b:changed:1"}),
            log);

        registry.unregisterObserver(PARI::SEW_MAX_SPEED, &a);
        log.clear();
        registry.dispatchChangeParameter(messageTestLong(PARI::SEW_MAX_SPEED, 1));
        EXPECT_EQ((std::vector<std::string>{"b:change:1"}), log);
    });
}

TEST_F(ParameterMessageTest, RegistryRefusesANullObserver)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PARI::CParameterObserverRegistry registry;
    EXPECT_DEATH(registry.registerObserver(PARI::SEW_MAX_SPEED, nullptr),
                 "CParameterObserverRegistry\\.cpp:[0-9]+\\) observer != nullptr");
}

TEST_F(ParameterMessageTest, RegistryAdaptersSubscribeExactlyTheObservedIds)
{
    run([] {
        std::vector<std::string> log;
        CRegistryTestObserver a(log, "a"), b(log, "b");
        const int id = PARI::TAV_DISPLAY_CONTRAST;
        auto registry = std::make_unique<PARI::CParameterObserverRegistry>();
        // Enabled twice and before any observer exists: ids registered later must still be
        // subscribed, and only once.
        registry->enableChangeRequests(true);
        registry->enableChangeRequests(true);
        registry->registerObserver(id, &a);
        registry->registerObserver(id, &b);
        // Two observers share one message subscription, which must last until the second of them
        // is gone.
        EXPECT_EQ(1, CMsgPARChangeParameter::getReceiverCount(id));
        registry->unregisterObserver(id, &a);
        EXPECT_EQ(1, CMsgPARChangeParameter::getReceiverCount(id));
        registry->unregisterObserver(id, &b);
        EXPECT_EQ(0, CMsgPARChangeParameter::getReceiverCount(id));

        registry->registerObserver(id, &a);
        // Switching requests off drops the subscription but keeps the observer, so switching them
        // on again restores it without a new registration.
        registry->enableChangeRequests(false);
        EXPECT_EQ(0, CMsgPARChangeParameter::getReceiverCount(id));
        registry->enableChangeRequests(true);
        EXPECT_EQ(1, CMsgPARChangeParameter::getReceiverCount(id));
        registry->enableChangeNotifications(true);
        EXPECT_EQ(1, CMsgPARParameterChanged::getReceiverCount(id));
        // Destroying the registry with both directions enabled must remove both subscriptions.
        registry.reset();
        EXPECT_EQ(0, CMsgPARChangeParameter::getReceiverCount(id));
        EXPECT_EQ(0, CMsgPARParameterChanged::getReceiverCount(id));
    });
}

TEST_F(ParameterMessageTest, RegistryHandsMessagesToTheObserversOnItsThread)
{
    std::vector<std::string> log;
    CRegistryTestObserver observer(log, "o");
    std::unique_ptr<PARI::CParameterObserverRegistry> registry;
    const int low = PARI::TAV_DISPLAY_BRIGHTNESS;       // 75
    const int high = PARI::TAV_SEWING_LIGHT_BRIGHTNESS; // 321
    CTestThread other("Other", 0);
    // Published before the registry exists, so only the cache can supply these values later. The
    // higher id goes first to show that the replay is sorted by id, not by time of publishing.
    other.run([&] {
        CMsgPARParameterChanged::CMsgPARParameterChangedSender notifier;
        notifier.send(messageTestLong(high, 1));
        notifier.send(messageTestLong(low, 1));
    });
    run([&] {
        registry = std::make_unique<PARI::CParameterObserverRegistry>();
        registry->registerObserver(high, &observer);
        registry->registerObserver(low, &observer);
        // Has no published value here, so it must not appear in the replay.
        registry->registerObserver(PARI::TAV_AUDIO_VOLUME, &observer);
        registry->enableChangeNotifications(true);
        registry->enableChangeRequests(true);
    });
    EXPECT_EQ((std::vector<std::string>{"o:change:75", "o:change:321"}), log)
        << "published ones, ascending id";

    log.clear();
    other.run([&] {
        CMsgPARParameterChanged::CMsgPARParameterChangedSender notifier;
        notifier.send(messageTestLong(low, 2));
        CMsgPARChangeParameter::CMsgPARChangeParameterSender requester;
        EXPECT_TRUE(requester.sendLong(high, 3));
        // No observer is registered for this id, so the registry has not subscribed to it and the
        // request finds no receiver.
        EXPECT_FALSE(requester.sendLong(PARI::TAV_DISPLAY_TRANSPARENCY, 3));
    });
    // The messages came from another thread and are handled on the registry's own. This empty call
    // waits for that thread to get past them before the log is read.
    run([] {});
    EXPECT_EQ((std::vector<std::string>{"o:change:75", "o:change:321"}), log)
        << "a notification reaches receiveChangeParameter too";
    // The registry is destroyed on the thread that created it and enabled its subscriptions, while
    // the observer and the log still exist.
    run([&] { registry.reset(); });
}
