// The item messages: announcements filtered by item id, value messages routed by item id,
// parking until messaging starts, and which classes the message factory can make.
#include "emulator/PFEI/CMsgPFEChangeItemValue.h"
#include "emulator/PFEI/CMsgPFEItemInitialized.h"
#include "emulator/PFEI/CMsgPFEItemValueChanged.h"
#include "emulator/PFEI/CMsgPFESaveItemValues.h"
#include "emulator/PFEI/PFEIRegistration.h"
#include "runtime/MSGI/IMsgFactory.h"
#include "runtime/tests/MSGITestSupport.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using MSGITest::CTestThread;

// What the receivers saw, as "<receiver>:<item id>=<value>".
struct CSeen
{
    // Receivers add entries on their own thread while the test body reads on another, so both
    // sides take this lock.
    std::mutex mutex;
    std::vector<std::string> entries;

    void add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
    // Returns a copy made under the lock, so callers can compare it without holding the lock.
    std::vector<std::string> get()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }
};

class CAnnouncementReceiver : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver
{
public:
    CAnnouncementReceiver(std::string name, CSeen& seen) : m_name(std::move(name)), m_seen(seen) {}
    void receive(const PFEI::CMsgPFEItemInitialized& message) override
    {
        // Records the direction in place of a value, for example "all:Motor out".
        m_seen.add(m_name + ":" + message.getItemId() + (message.isOutput() ? " out" : " in"));
    }

private:
    std::string m_name;
    CSeen& m_seen;
};

// Serves both value messages, which have the same getters. Base must be the receiver class
// belonging to Msg, or receive overrides nothing and does not compile.
template <class Msg, class Base> class TValueReceiver : public Base
{
public:
    TValueReceiver(std::string name, CSeen& seen) : m_name(std::move(name)), m_seen(seen) {}
    void receive(const Msg& message) override
    {
        // The cast drops the fraction, so 3.0 is recorded as "3"; values sent in these tests
        // should be whole numbers to stay distinguishable.
        m_seen.add(m_name + ":" + message.getItemId() + "=" +
                   std::to_string(static_cast<int>(message.getValue())));
    }

private:
    std::string m_name;
    CSeen& m_seen;
};

using CChangeReceiver =
    TValueReceiver<PFEI::CMsgPFEChangeItemValue,
                   PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver>;
using CChangedReceiver =
    TValueReceiver<PFEI::CMsgPFEItemValueChanged,
                   PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver>;

class PFEIItemMessagesTest : public MSGITest::CMessagingFixture
{
protected:
    // Receivers hold a reference to this, so they must be gone before the fixture is. The tests
    // reset them at their end.
    CSeen seen;
};

TEST_F(PFEIItemMessagesTest, AnnouncementsGoToReceiversWithAnEmptyOrMatchingFilter)
{
    CTestThread panel("Panel", 20);
    std::unique_ptr<CAnnouncementReceiver> all, motor, other;
    std::unique_ptr<PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender> sender;
    panel.run([&] {
        all = std::make_unique<CAnnouncementReceiver>("all", seen);
        motor = std::make_unique<CAnnouncementReceiver>("motor", seen);
        motor->setItemFilter("Motor");
        other = std::make_unique<CAnnouncementReceiver>("other", seen);
        other->setItemFilter("Other");
        sender = std::make_unique<PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender>();
        EXPECT_TRUE(sender->trySend("Motor", 1u, true, "speed", 0.5, 100.0, 0.0, 1.0, "%"));
        // No filter names Lamp, so it reaches just the receiver whose filter was left empty.
        sender->send("Lamp", 0u, false, "", 0.0, 0.0, 0.0, 0.0, "");
        EXPECT_EQ(motor->getItemFilter(), "Motor");
    });
    OXF::waitAllIdle();
    EXPECT_EQ(seen.get(),
              (std::vector<std::string>{"all:Motor out", "motor:Motor out", "all:Lamp in"}));
    panel.run([&] {
        all.reset();
        motor.reset();
        other.reset();
        sender.reset();
    });
}

TEST_F(PFEIItemMessagesTest, ValueMessagesReachOnlyTheSubscribersOfTheirItemId)
{
    CTestThread emulator("PFE", 15);
    std::unique_ptr<CChangeReceiver> first, second, silent;
    std::unique_ptr<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender> sender;
    emulator.run([&] {
        first = std::make_unique<CChangeReceiver>("first", seen);
        second = std::make_unique<CChangeReceiver>("second", seen);
        silent = std::make_unique<CChangeReceiver>("silent", seen);
        first->subscribe("Speed", true);
        second->subscribe("Speed", true);
        // A repeated subscription adds nothing: the count below is 2, not 3, and each value
        // reaches this receiver once.
        second->subscribe("Speed", true);
        sender = std::make_unique<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>();
        EXPECT_TRUE(sender->trySend("Speed", 3.0));
        // False because nobody subscribed to this id; the value appears in no entry below.
        EXPECT_FALSE(sender->trySend("Nobody", 4.0));
        EXPECT_EQ(PFEI::CMsgPFEChangeItemValue::getReceiverCount("Speed"), 2);
        // Leaving affects later messages only. The 3 sent before still reaches this receiver,
        // while the 5 goes to the other one alone.
        first->subscribe("Speed", false);
        EXPECT_TRUE(sender->trySend("Speed", 5.0));
    });
    OXF::waitAllIdle();
    EXPECT_EQ(seen.get(),
              (std::vector<std::string>{"first:Speed=3", "second:Speed=3", "second:Speed=5"}));
    emulator.run([&] {
        second.reset();
        // A receiver destroyed leaves every list it was in.
        EXPECT_EQ(PFEI::CMsgPFEChangeItemValue::getReceiverCount("Speed"), 0);
        EXPECT_FALSE(sender->trySend("Speed", 6.0));
        first.reset();
        silent.reset();
        sender.reset();
    });
}

TEST_F(PFEIItemMessagesTest, AChangedValueCarriesTheTickCount)
{
    CTestThread panel("Panel", 20);
    std::unique_ptr<CChangedReceiver> model;
    panel.run([&] {
        model = std::make_unique<CChangedReceiver>("model", seen);
        model->subscribe("Position", true);
    });
    const uint32_t before = WinTickCount::get();
    PFEI::CMsgPFEItemValueChanged message("Position", 2.0);
    EXPECT_GE(message.getTimeStamp() - before, 0u);
    // Unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
    // stamp of 0x10 give 32.
    EXPECT_LT(message.getTimeStamp() - before, 1000u);
    panel.run([&] {
        // The sender is gone when this block ends, and its message is still expected to arrive.
        PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender sender;
        EXPECT_TRUE(sender.trySend("Position", 2.0));
    });
    OXF::waitAllIdle();
    EXPECT_EQ(seen.get(), (std::vector<std::string>{"model:Position=2"}));
    panel.run([&] { model.reset(); });
}

TEST_F(PFEIItemMessagesTest, OnlyTheSaveRequestCanBeMadeByName)
{
    // The factory makes a message by name only after its creator is registered, so this comes
    // first.
    PFEI::registerMessageCreators();
    MSGI::IMessage* save = MSGI::IMsgFactory::getInstance().createMessage("CMsgPFESaveItemValues");
    ASSERT_NE(save, nullptr);
    EXPECT_STREQ(save->getName(), "CMsgPFESaveItemValues");
    // The message came from the factory, so it is given back through its own call and not with
    // delete.
    save->destroyMessage();
    for (const char* name :
         {"CMsgPFEItemInitialized", "CMsgPFEChangeItemValue", "CMsgPFEItemValueChanged"})
    {
        EXPECT_EQ(MSGI::IMsgFactory::getInstance().createMessage(name), nullptr) << name;
    }
}

class PFEIParkedMessagesTest : public PFEIItemMessagesTest
{
protected:
    // Keeps the fixture from starting messaging, so the test can choose the moment itself.
    bool startMessaging() const override { return false; }
};

TEST_F(PFEIParkedMessagesTest, AChangeSentBeforeMessagingStartsArrivesAfter)
{
    CTestThread emulator("PFE", 15);
    std::unique_ptr<CChangeReceiver> item;
    emulator.run([&] {
        item = std::make_unique<CChangeReceiver>("item", seen);
        item->subscribe("Speed", true);
        PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender sender;
        // False here means not delivered yet, not lost: the value is parked and arrives later,
        // even though this sender no longer exists by then.
        EXPECT_FALSE(sender.trySend("Speed", 9.0));
    });
    OXF::waitAllIdle();
    // Being idle does not release a parked message; that takes the start of messaging below.
    EXPECT_TRUE(seen.get().empty());
    MSGI::startMessaging();
    OXF::waitAllIdle();
    EXPECT_EQ(seen.get(), (std::vector<std::string>{"item:Speed=9"}));
    emulator.run([&] { item.reset(); });
}

} // namespace
