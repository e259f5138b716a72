// The key input control on the real message bus in virtual time: the panel's key bus messages
// become key messages delivered per key code, the key state table follows them, a subscription
// may report a held key at once, the key message pool keeps its reserve for releases, and the
// control's chart from its start to its end.
#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/MSBI/CMsgSimKeyReleased.h"
#include "runtime/MSGI/CMsgPtr.h"
#include "sensors_inputs/KICI/KICIRegistration.h"
#include "sensors_inputs/KICS/CKeyInputControl.h"
#include "sensors_inputs/KICS/CKeyInputControlMGR.h"
#include "sensors_inputs/tests/SensorsInputsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{

using KICI::CMsgKICKeyStateChanged;
using SensorsInputsTest::CKeyLog;
using Lines = std::vector<std::string>;

class KICKeyInput : public SensorsInputsTest::TInputFixture<KICS::CKeyInputControlMGR>
{
protected:
    void SetUp() override
    {
        KICI::registerMessageCreators();
        CMsgKICKeyStateChanged::forgetKeyStates();
        TInputFixture::SetUp();
    }
    void TearDown() override
    {
        TInputFixture::TearDown();
        CMsgKICKeyStateChanged::forgetKeyStates();
    }

    void press(uint16_t key) { panel(new MSBI::CMsgSimKeyPressed(key)); }
    void release(uint16_t key) { panel(new MSBI::CMsgSimKeyReleased(key)); }

    CKeyLog& subscriber(int32_t key, bool notifyIfPressed = false)
    {
        CKeyLog& log = makeLog<CKeyLog>();
        onSubscribers([&] { log.registerKey(key, true, notifyIfPressed); });
        return log;
    }

    KICS::CKeyInputControl& control()
    {
        return *dynamic_cast<KICS::CKeyInputControl*>(m_input->getKeyInputControl());
    }
};

TEST_F(KICKeyInput, APanelPressAndReleaseReachOnlyTheSubscribersOfThatKey)
{
    CKeyLog& key600 = subscriber(600);
    CKeyLog& key601 = subscriber(601);

    press(600);
    EXPECT_TRUE(CMsgKICKeyStateChanged::getKeyState(600));
    EXPECT_FALSE(CMsgKICKeyStateChanged::getKeyState(601)) << "never reported";
    release(600);
    EXPECT_FALSE(CMsgKICKeyStateChanged::getKeyState(600));

    EXPECT_EQ(key600.lines.take(), (Lines{"600 down", "600 up"}));
    EXPECT_EQ(key601.lines.take(), Lines{});
}

TEST_F(KICKeyInput, ASubscriptionThatAsksReportsAHeldKeyToThatReceiverAlone)
{
    CKeyLog& early = subscriber(600);
    press(600);
    EXPECT_EQ(early.lines.take(), Lines{"600 down"});

    CKeyLog& asking = subscriber(600, true);
    CKeyLog& notAsking = subscriber(600, false);
    OXF::waitAllIdle();
    EXPECT_EQ(asking.lines.take(), Lines{"600 down"});
    EXPECT_EQ(notAsking.lines.take(), Lines{});
    EXPECT_EQ(early.lines.take(), Lines{});

    release(600);
    EXPECT_EQ(asking.lines.take(), Lines{"600 up"});
    // While the key is up, asking gets nothing until the next change.
    CKeyLog& late = subscriber(600, true);
    OXF::waitAllIdle();
    EXPECT_EQ(late.lines.take(), Lines{});
    press(600);
    EXPECT_EQ(late.lines.take(), Lines{"600 down"});
    release(600);
}

TEST_F(KICKeyInput, UnsubscribingTheLastReceiverRemovesTheKeysEntryAndItsKeysAreOnlyRecorded)
{
    CKeyLog& first = subscriber(620);
    CKeyLog& second = subscriber(620);
    onSubscribers([&] { first.registerKey(620, false, false); });
    EXPECT_TRUE(CMsgKICKeyStateChanged::hasSubscriptionEntry(620));
    EXPECT_EQ(1, CMsgKICKeyStateChanged::getSubscriberCount(620));
    onSubscribers([&] { second.registerKey(620, false, false); });
    EXPECT_FALSE(CMsgKICKeyStateChanged::hasSubscriptionEntry(620));

    press(620);
    EXPECT_TRUE(CMsgKICKeyStateChanged::getKeyState(620));
    EXPECT_EQ(first.lines.take(), Lines{});
    EXPECT_EQ(second.lines.take(), Lines{});
    release(620);

    // A receiver that goes leaves every key; the emptied list stays.
    CKeyLog& leaving = subscriber(621);
    onSubscribers([this] { m_logs.pop_back(); });
    (void)leaving;
    EXPECT_TRUE(CMsgKICKeyStateChanged::hasSubscriptionEntry(621));
    EXPECT_EQ(0, CMsgKICKeyStateChanged::getSubscriberCount(621));
    press(621);
    release(621);
}

// The pool of 16 key messages with 14 held elsewhere: a press finds only 2 free blocks and is
// dropped (and traced), while a release still goes, so nobody keeps a released key held.
TEST_F(KICKeyInput, WithTwoFreeKeyMessagesAPressIsDroppedAndTracedButAReleaseArrives)
{
    CKeyLog& key600 = subscriber(600);
    CKeyLog& key601 = subscriber(601);
    press(600);
    EXPECT_EQ(key600.lines.take(), Lines{"600 down"});

    CMemoryPool& pool = CMsgKICKeyStateChanged::getMemoryPool();
    ASSERT_EQ(16, pool.getFreeCount());
    std::vector<MSGI::CMsgPtr<CMsgKICKeyStateChanged>> held;
    for (int i = 0; i < 14; ++i)
        held.emplace_back(new CMsgKICKeyStateChanged(1, true));
    ASSERT_EQ(2, pool.getFreeCount());

    SensorsInputsTest::CWarningCapture warnings("CMsgKICKeyStateChanged");
    press(601);
    EXPECT_EQ(key601.lines.take(), Lines{});
    EXPECT_FALSE(CMsgKICKeyStateChanged::getKeyState(601));
    EXPECT_EQ(warnings.take(),
              Lines{"CMsgKICKeyStateChanged for code 601 dropped: pool \"CMsgKICKeyStateChanged\" "
                    "has 2 free blocks, limit 2 (1 dropped in a row)"});

    release(600);
    EXPECT_EQ(key600.lines.take(), Lines{"600 up"});
    EXPECT_FALSE(CMsgKICKeyStateChanged::getKeyState(600));
    EXPECT_EQ(2, pool.getFreeCount()) << "the release came from the heap";

    held.clear();
    press(601);
    EXPECT_EQ(key601.lines.take(), Lines{"601 down"});
    release(601);
}

// Subscribers on two threads change their keys while the panel's keys arrive; run under
// ThreadSanitizer by the sanitizer build.
TEST_F(KICKeyInput, SubscribersOnTwoThreadsWhileKeysArrive)
{
    MSGITest::CTestThread other("Other", 7);
    CKeyLog& here = subscriber(700);
    CKeyLog* there = nullptr;
    other.run([&] { there = new CKeyLog(); });

    constexpr int ROUNDS = 50;
    std::atomic<int> pending{2};
    m_subscribers->post([&] {
        for (int i = 0; i < ROUNDS; ++i)
            here.registerKey(700 + i % 2, i % 3 != 0, true);
        --pending;
    });
    other.post([&] {
        for (int i = 0; i < ROUNDS; ++i)
            there->registerKey(701 - i % 2, i % 4 != 0, true);
        --pending;
    });
    for (int i = 0; i < ROUNDS; ++i)
    {
        bus().sendMsg(new MSBI::CMsgSimKeyPressed(static_cast<uint16_t>(700 + i % 2)));
        bus().sendMsg(new MSBI::CMsgSimKeyReleased(static_cast<uint16_t>(700 + i % 2)));
    }
    OXF::waitAllIdle();
    EXPECT_EQ(0, pending.load());
    EXPECT_FALSE(CMsgKICKeyStateChanged::getKeyState(700));
    EXPECT_FALSE(CMsgKICKeyStateChanged::getKeyState(701));
    // Only the subscribed codes arrived, and never more than the panel sent.
    for (CKeyLog* log : {&here, there})
    {
        const Lines lines = log->lines.take();
        EXPECT_LE(lines.size(), 2u * ROUNDS);
        for (const std::string& line : lines)
            EXPECT_TRUE(line.rfind("700 ", 0) == 0 || line.rfind("701 ", 0) == 0) << line;
    }
    other.run([&] { delete there; });
}

TEST_F(KICKeyInput, TheControlListensFromItsStartUntilThePreparedTerminationAndThenEnds)
{
    EXPECT_STREQ("KIC", m_input->getName());
    EXPECT_EQ(11u, m_input->getPriority());
    ASSERT_NE(nullptr, m_input->getKeyInputControl());
    EXPECT_STREQ("KICS::CKeyInputControl", control().getName());
    EXPECT_TRUE(control().isIn("rootState"));
    EXPECT_TRUE(control().isIn("Listening"));
    EXPECT_TRUE(control().isIn("initialized"));
    EXPECT_TRUE(control().isRegistered());

    // A terminate while listening does nothing.
    onInputThread([this] { ASSERT_TRUE(control().send(new KICS::evKICSTerminate())); });
    OXF::waitAllIdle();
    EXPECT_TRUE(control().isIn("Listening"));

    CKeyLog& key600 = subscriber(600);
    onInputThread([this] {
        ASSERT_TRUE(control().send(new KICS::evKICSPrepareTerminate(SYMI::CStepTokenPtr())));
    });
    OXF::waitAllIdle();
    EXPECT_TRUE(control().isIn("uninitialized"));
    EXPECT_FALSE(control().isIn("Listening"));
    EXPECT_FALSE(control().isRegistered());
    press(600);
    EXPECT_EQ(key600.lines.take(), Lines{}) << "off the bus";
    EXPECT_FALSE(CMsgKICKeyStateChanged::getKeyState(600));

    // The manager's own termination: the control is gone (deleted by the framework).
    terminateInput();
    EXPECT_EQ(nullptr, KICI::IKeyInputControlMGR::getInstance());
}

} // namespace
