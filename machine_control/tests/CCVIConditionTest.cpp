// The condition-checking interface: item names on the wire, the state registry that passes
// only changes, violation report counts, unknown items dropped without harm, and the three
// script commands against a condition manager played by the test.
#include "machine_control/CCVI/CCVIRegistration.h"
#include "machine_control/CCVI/CMsgCCVCheckAndAssertConditionSet.h"
#include "machine_control/CCVI/CMsgCCVCheckConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionItemViolated.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "machine_control/CCVI/CMsgCCVConditionSetUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVIgnoreConditionSet.h"
#include "machine_control/CCVI/ECCVConditionItem.h"
#include "scripts/tests/CMDITestSupport.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "serialisation/SERI/CStringBufferReader.h"
#include "serialisation/SERI/CXML2ObjStreamer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using namespace CCVI;
using CMDITest::CLog;

// The words of a log in sorted order: the end of a command and what the condition manager hears
// arrive on two threads, in either order.
std::string words(const std::string& log)
{
    // The added blank closes the last word, and runs of blanks give no empty words. Sorting breaks
    // up pairs, so "=F ignore Sew" becomes "=F Sew ignore"; the expected text therefore has to
    // pass through this function too.
    std::vector<std::string> all;
    std::string word;
    for (char c : log + " ")
    {
        if (c != ' ')
            word += c;
        else if (!word.empty())
            all.push_back(std::exchange(word, std::string()));
    }
    std::sort(all.begin(), all.end());
    std::string joined;
    for (const std::string& w : all)
        joined += (joined.empty() ? "" : " ") + w;
    return joined;
}

// Lookup by name is case-sensitive and refuses the enumeration's end marker. Lookup by number
// gives the text "UNDEFINED" for a value outside the enumeration, never a null pointer, so callers
// can put it straight into a string.
TEST(CCVIConditionItem, NamesAreLookedUpExactly)
{
    EXPECT_EQ(conditionItemFromName("MainDriveUnblocked"), MainDriveUnblocked);
    EXPECT_EQ(conditionItemFromName("UpperThreadPreloadSensorNotTriggered"),
              UpperThreadPreloadSensorNotTriggered);
    EXPECT_EQ(conditionItemFromName("maindriveunblocked"), UNDEFINED);
    EXPECT_EQ(conditionItemFromName("LAST_ENUM"), UNDEFINED);
    EXPECT_STREQ(conditionItemToName(LowerThreadLevelOk), "LowerThreadLevelOk");
    EXPECT_STREQ(conditionItemToName(36), "LowerThreadLevelOk");
    EXPECT_STREQ(conditionItemToName(99), "UNDEFINED");
}

// Logs an item with two digits, the first for fulfilled and the second for needing confirmation:
// "ThreaderClearance=01" is an item that is false and waits for the user.
class CStateWatcher
    : public CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver
{
public:
    void receive(const CMsgCCVConditionItemStateChanged& message) override
    {
        CLog::add(std::string(conditionItemToName(message.getConditionItem())) + "=" +
                  (message.getFulFilled() ? "1" : "0") +
                  (message.getNeedsUserConfirmation() ? "1" : "0"));
    }
};

class CViolationWatcher : public CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedReceiver
{
public:
    void receive(const CMsgCCVConditionItemViolated& message) override
    {
        CLog::add(std::string("violated ") + conditionItemToName(message.getConditionItem()));
    }
};

// Plays the condition manager: answers every check with the configured result and logs the
// requests.
class CConditionManager
    : public CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver,
      public CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver,
      public CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetReceiver
{
public:
    using CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetReceiver::receive;
    using CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetReceiver::receive;
    using CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetReceiver::receive;

    // The request is logged before it is answered, so in the log it precedes whatever the answer
    // sets off.
    void receive(const CMsgCCVCheckConditionSet& message) override
    {
        CLog::add("check " + message.getConditionName());
        answer(message.getConditionName());
    }
    void receive(const CMsgCCVCheckAndAssertConditionSet& message) override
    {
        CLog::add("assert " + message.getConditionName());
        answer(message.getConditionName());
    }
    // An ignore is only logged; the requester expects no answer to it.
    void receive(const CMsgCCVIgnoreConditionSet& message) override
    {
        CLog::add("ignore " + message.getConditionName());
    }

    // What each request is answered with: "" nothing, "0"/"1" a result, "c" a user cancel.
    std::vector<std::string> answers;

private:
    // Sends all configured answers for one request, in their order, so a test can let an unwanted
    // result arrive before the awaited one. With an empty list nothing is sent, which leaves the
    // requester waiting.
    void answer(const std::string& set)
    {
        for (const std::string& a : answers)
        {
            if (a == "c")
                m_cancel.send(set);
            else
                m_result.send(set, a == "1");
        }
    }

    CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender m_result;
    CMsgCCVConditionSetUserCancelled::CMsgCCVConditionSetUserCancelledSender m_cancel;
};

// The commands run in the base fixture's environment, while the watchers and the played condition
// manager live on the peer thread, so every exchange between them crosses threads.
class CCVIConditionTest : public CMDITest::CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        // The item registry is process-wide: every test starts from no state delivered.
        CMsgCCVConditionItemStateChanged::forgetStates();
        // Both registrations have to come before a test creates a message by its name or runs a
        // script that contains one of the commands.
        CCVI::registerMessageCreators();
        CCVI::registerCommandCreators();
        m_peer = std::make_unique<MSGITest::CTestThread>("CCV", 20);
        m_peer->run([this] {
            states = std::make_unique<CStateWatcher>();
            violations = std::make_unique<CViolationWatcher>();
            manager = std::make_unique<CConditionManager>();
        });
    }
    void TearDown() override
    {
        // The receivers go on the thread that serves them, and only then is the thread itself
        // destroyed.
        m_peer->run([this] {
            states.reset();
            violations.reset();
            manager.reset();
        });
        m_peer.reset();
        CMDIFixture::TearDown();
    }

    // Reports a state from the peer thread and waits until it has been delivered or dropped, so
    // the log can be read right after.
    void sendState(ECCVConditionItem item, bool fulFilled, bool confirm)
    {
        m_peer->run([&] {
            CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender sender;
            sender.send(item, fulFilled, confirm);
        });
        OXF::waitAllIdle();
    }

    // Sends a violation directly, without any change of the item's state, so that only the report
    // count decides whether it gets through.
    void sendViolation(ECCVConditionItem item)
    {
        m_peer->run([&] {
            CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender sender;
            sender.send(item);
        });
        OXF::waitAllIdle();
    }

    static std::string command(const std::string& type, const std::string& body)
    {
        return CMDITest::script(CMDITest::element(type, body), 1);
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CStateWatcher> states;
    std::unique_ptr<CViolationWatcher> violations;
    std::unique_ptr<CConditionManager> manager;
};

// A state counts as changed when either flag differs from the last one sent, or when the item has
// not been reported before.
TEST_F(CCVIConditionTest, OnlyChangesOfAnItemsStateAreDelivered)
{
    // An item nobody has reported counts as fulfilled and needs no confirmation.
    EXPECT_TRUE(CMsgCCVConditionItemStateChanged::getLastFulFilled(ThreaderClearance));
    EXPECT_FALSE(CMsgCCVConditionItemStateChanged::getLastNeedsUserConfirmation(ThreaderClearance));
    // The first report equals the default and is still delivered, because nothing was sent before
    // it; its repetition is dropped.
    sendState(ThreaderClearance, true, false);
    sendState(ThreaderClearance, true, false);
    sendState(ThreaderClearance, false, false);
    // Only the confirmation flag differs from the previous state, and that is enough for a
    // delivery.
    sendState(ThreaderClearance, false, true);
    sendState(ThreaderClearance, false, true);
    // Of the five states sent, the second and the last are repetitions, which leaves three.
    EXPECT_EQ(CLog::take(), "ThreaderClearance=10 ThreaderClearance=00 ThreaderClearance=01");
    EXPECT_FALSE(CMsgCCVConditionItemStateChanged::getLastFulFilled(ThreaderClearance));
    EXPECT_TRUE(CMsgCCVConditionItemStateChanged::getLastNeedsUserConfirmation(ThreaderClearance));
}

// The count falls by one with each violation that passes, and at 0 further ones are held back. The
// value -1 stands for no limit and does not count down.
TEST_F(CCVIConditionTest, AViolationReportCountLetsThatManyViolationsThrough)
{
    EXPECT_EQ(CMsgCCVConditionItemStateChanged::getViolationReportCount(LowerThreadLevelOk), -1);
    sendViolation(LowerThreadLevelOk);
    sendViolation(LowerThreadLevelOk);
    EXPECT_EQ(CLog::take(), "violated LowerThreadLevelOk violated LowerThreadLevelOk");
    CMsgCCVConditionItemStateChanged::setViolationReportCount(LowerThreadLevelOk, 1);
    // With a count of 1 the first violation passes and brings it to 0, and the second is dropped.
    sendViolation(LowerThreadLevelOk);
    sendViolation(LowerThreadLevelOk);
    EXPECT_EQ(CLog::take(), "violated LowerThreadLevelOk");
    EXPECT_EQ(CMsgCCVConditionItemStateChanged::getViolationReportCount(LowerThreadLevelOk), 0);
    // Lifts the limit again, because the count belongs to the process-wide registry and not to the
    // fixture.
    CMsgCCVConditionItemStateChanged::setViolationReportCount(LowerThreadLevelOk, -1);
}

// A wrong item name may arrive from text. It must not break the parsing or reach a receiver, but
// the trace has to show the name as it was written.
TEST_F(CCVIConditionTest, AMessageWithAMisspeltItemIsDroppedWithATraceNamingIt)
{
    CMDITest::CTraceCapture traces;
    // The quotation marks inside the element belong to the string's format and are not part of the
    // name.
    const std::string xml =
        "<CMsgCCVConditionItemStateChanged ID=\"0\"><ConditionItemName>\"MainDriveUnblokced\""
        "</ConditionItemName><FulFilled>1</FulFilled><NeedsUserConfirmation>0"
        "</NeedsUserConfirmation></CMsgCCVConditionItemStateChanged>";
    // The factory knows the class by its name through the registration in SetUp and returns a
    // general message, hence the cast.
    auto* message = static_cast<CMsgCCVConditionItemStateChanged*>(
        MSGI::IMsgFactory::getInstance().createMessage("CMsgCCVConditionItemStateChanged"));
    ASSERT_NE(message, nullptr);
    {
        SERI::CStringBufferReader reader(xml.data(), static_cast<int>(xml.size()));
        SERI::CXML2ObjStreamer streamer(&reader, nullptr);
        streamer.stream(static_cast<SERI::IComplexType&>(*message));
        // The misspelling is no parse error: the streamer ends in order, and the item simply
        // becomes UNDEFINED.
        ASSERT_EQ(streamer.getState(), SERI::IStreamer::eOk);
    }
    EXPECT_EQ(message->getConditionItem(), UNDEFINED);
    m_peer->run([&] {
        CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender sender;
        // The sender returns the message's serial number even though the message is dropped, so
        // the caller cannot tell the drop from this value.
        EXPECT_EQ(sender.send(message), message->getSerialNumber());
    });
    OXF::waitAllIdle();
    EXPECT_EQ(traces.take("CMsgCCVConditionItemStateChanged"),
              "2 CMsgCCVConditionItemStateChanged: unknown condition item \"MainDriveUnblokced\" "
              "dropped");
    // A violation of no known item is dropped the same way (each take empties the capture).
    sendViolation(UNDEFINED);
    // The empty log covers both messages: neither the misspelt state nor the undefined violation
    // reached a watcher.
    EXPECT_EQ(CLog::take(), "");
    EXPECT_EQ(traces.take("CMsgCCVConditionItemViolated"),
              "2 CMsgCCVConditionItemViolated: unknown condition item \"UNDEFINED\" dropped");
}

// With a timeout of 0 the command fails without waiting, yet it still sends the assertion and
// takes it back, so no set stays asserted.
TEST_F(CCVIConditionTest, CheckAndAssertWithNoTimeFailsAfterAssertingAndIgnoring)
{
    EXPECT_EQ(words(run(command("CCmdCCVCheckAndAssertConditionSet",
                                "<ConditionSetName>\"Sew\"</ConditionSetName><TimeoutMs>0</"
                                "TimeoutMs><Result>1</Result>"))),
              words("assert Sew =F ignore Sew"));
}

TEST_F(CCVIConditionTest, CheckAndAssertWaitsForTheAwaitedResult)
{
    // Result 0 makes the command wait for the set to fail, and the timeout of -1 lets it wait
    // without a limit.
    const std::string falseAwaited =
        "<ConditionSetName>\"Sew\"</ConditionSetName><TimeoutMs>-1</TimeoutMs><Result>0</Result>";
    // The first answer is ok, which is not the awaited result, so the command goes on waiting; the
    // second one matches and ends it with success.
    manager->answers = {"1", "0"};
    EXPECT_EQ(words(run(command("CCmdCCVCheckAndAssertConditionSet", falseAwaited))),
              words("assert Sew =S ignore Sew"));
    // A user cancel ends the command as failed at once, although it had no time limit.
    manager->answers = {"c"};
    EXPECT_EQ(words(run(command("CCmdCCVCheckAndAssertConditionSet", falseAwaited))),
              words("assert Sew =F ignore Sew"));

    manager->answers = {};
    // Started and not run to its end, because the command has to stay pending while the test moves
    // the time on.
    ASSERT_NE(start(command("CCmdCCVCheckAndAssertConditionSet",
                            "<ConditionSetName>\"Sew\"</ConditionSetName><TimeoutMs>50</"
                            "TimeoutMs><Result>1</Result>")),
              nullptr);
    // After 40 of the 50 ms only the assertion has been sent. The next 20 ms pass the limit, and
    // the command fails and ignores the set.
    OXF::stepMs(40);
    EXPECT_EQ(CLog::take(), "assert Sew");
    OXF::stepMs(20);
    EXPECT_EQ(words(CLog::take()), words("=F ignore Sew"));
}

// Unlike the asserting command, a plain check awaits no particular result: the first one decides,
// and the later ok after the "0" changes nothing.
TEST_F(CCVIConditionTest, CheckEndsWithTheFirstResult)
{
    manager->answers = {"0", "1"};
    // Compared without sorting, since the command can end only after the manager has logged the
    // request and answered it.
    EXPECT_EQ(
        run(command("CCmdCCVCheckConditionSet", "<ConditionSetName>\"Top\"</ConditionSetName>")),
        "check Top =F");
    manager->answers = {"1"};
    EXPECT_EQ(
        run(command("CCmdCCVCheckConditionSet", "<ConditionSetName>\"Top\"</ConditionSetName>")),
        "check Top =S");
}

// An unobserved item and a bad name both end the command as failed; the trace is what
// distinguishes them.
TEST_F(CCVIConditionTest, IsObservedAnswersForObservedItemsAndRefusesBadNames)
{
    CMDITest::CTraceCapture traces;
    const auto observed = [&](const std::string& name) {
        return run(command("CCmdCCVIsConditionItemObserved",
                           "<ConditionItemName>\"" + name + "\"</ConditionItemName>"));
    };
    EXPECT_EQ(observed("SwivelClosed"), "=F");
    // Observation is switched directly in the registry, so no condition manager and no sensor is
    // needed.
    CMsgCCVConditionItemStateChanged::setConditionItemObserved(SwivelClosed, true);
    EXPECT_EQ(observed("SwivelClosed"), "=S");
    CMsgCCVConditionItemStateChanged::setConditionItemObserved(SwivelClosed, false);
    // A known item that is merely not observed is a normal answer and leaves no trace.
    EXPECT_EQ(traces.take("CCmdCCVIsConditionItemObserved"), "");
    // The end marker, a misspelling and the word for no item are all refused in the same way.
    for (const char* bad : {"LAST_ENUM", "SwivelClosd", "UNDEFINED"})
    {
        EXPECT_EQ(observed(bad), "=F") << bad;
        EXPECT_EQ(traces.take("CCmdCCVIsConditionItemObserved"),
                  "2 CCmdCCVIsConditionItemObserved: Invalid ConditionItemName!")
            << bad;
    }
}

// Three threads change and read the registry at the same time, 200 rounds each. Every round that
// sets the item as observed also clears it, so whatever the interleaving, nobody observes it at
// the end.
TEST_F(CCVIConditionTest, TheRegistryStaysConsistentUnderSeveralThreads)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
    {
        // The index is captured by value because the loop goes on changing it while the thread
        // already runs. It makes each thread read the state of a different item.
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
            {
                CMsgCCVConditionItemStateChanged::setConditionItemObserved(HookTurnedIn, true);
                (void)CMsgCCVConditionItemStateChanged::consumeViolationReport(HookTurnedIn);
                (void)CMsgCCVConditionItemStateChanged::getLastFulFilled(
                    static_cast<ECCVConditionItem>(t + 1));
                CMsgCCVConditionItemStateChanged::setConditionItemObserved(HookTurnedIn, false);
            }
        });
    }
    // All threads have to be joined before the final state is read; until then a round may still
    // be open.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(CMsgCCVConditionItemStateChanged::isConditionItemObserved(HookTurnedIn));
}

} // namespace
