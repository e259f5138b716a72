// The key and LED check commands as scripts run them, in virtual time: the recorded state
// decides at once where it can, otherwise the command waits for the message it needs within its
// timeout. Key and LED messages come from senders on a thread of their own, as the key input
// control and the upper shaft control send them.
#include "scripts/tests/CMDITestSupport.h"
#include "sensors_inputs/KICI/CMsgKICActivateLED.h"
#include "sensors_inputs/KICI/CMsgKICKeyStateChanged.h"
#include "sensors_inputs/KICI/KICIRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace CMDITest;
using KICI::CMsgKICActivateLED;
using KICI::CMsgKICKeyStateChanged;

// Runs each check as a script of one command and reads the outcome from CLog: "=S" is success,
// "=F" is failure, and an empty text means that the command is still waiting or has nothing new to
// report.
class KICCommand : public CMDIFixture
{
protected:
    void SetUp() override
    {
        CMDIFixture::SetUp();
        KICI::registerMessageCreators();
        KICI::registerCommandCreators();
        // The recorded states are static and outlast a test. Left in place, a key or LED state
        // from an earlier test could decide a check at once, so they are cleared here and again in
        // TearDown.
        CMsgKICKeyStateChanged::forgetKeyStates();
        CMsgKICActivateLED::forgetLEDStates();
        m_panel = std::make_unique<MSGITest::CTestThread>("Panel", 11);
        m_panel->run([this] {
            m_keys = std::make_unique<KeySender>();
            m_leds = std::make_unique<LEDSender>();
        });
    }
    void TearDown() override
    {
        // Messages still under way are delivered before the senders go. The senders are then
        // destroyed on the panel thread that made them, which has to happen before that thread
        // ends.
        OXF::waitAllIdle();
        m_panel->run([this] {
            m_keys.reset();
            m_leds.reset();
        });
        m_panel.reset();
        CMDIFixture::TearDown();
        CMsgKICKeyStateChanged::forgetKeyStates();
        CMsgKICActivateLED::forgetLEDStates();
    }

    void checkLED(int32_t ledId, bool activated, int32_t timeoutMs)
    {
        // std::to_string takes the bool as an int, so the element holds 1 or 0.
        startCheck("CCmdKICCheckLEDState", "<TimeoutMs>" + std::to_string(timeoutMs) +
                                               "</TimeoutMs><LEDID>" + std::to_string(ledId) +
                                               "</LEDID><Activated>" + std::to_string(activated) +
                                               "</Activated>");
    }
    void checkKey(int32_t keyCode, bool pressed, int32_t timeoutMs)
    {
        startCheck("CCmdKICCheckKeyState", "<TimeoutMs>" + std::to_string(timeoutMs) +
                                               "</TimeoutMs><KeyCode>" + std::to_string(keyCode) +
                                               "</KeyCode><KeyPressed>" + std::to_string(pressed) +
                                               "</KeyPressed>");
    }
    void startCheck(const std::string& command, const std::string& body)
    {
        // A failed assertion leaves only this helper: the test is marked as failed, but its body
        // carries on after the call.
        ASSERT_NE(nullptr, start(script(element(command, body), 1)));
        OXF::waitAllIdle();
    }

    void led(int32_t ledId, bool on)
    {
        m_panel->run([&] { m_leds->send(ledId, on); });
        OXF::waitAllIdle();
    }
    void key(int32_t keyCode, bool pressed)
    {
        m_panel->run([&] { ASSERT_TRUE(m_keys->send(keyCode, pressed)); });
        OXF::waitAllIdle();
    }

    using KeySender = CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender;
    using LEDSender = CMsgKICActivateLED::CMsgKICActivateLEDSender;
    std::unique_ptr<MSGITest::CTestThread> m_panel;
    std::unique_ptr<KeySender> m_keys;
    std::unique_ptr<LEDSender> m_leds;
};

TEST_F(KICCommand, AnLEDNeverSwitchedFailsAtOnceWhateverTheTimeout)
{
    // LED 3 has no recorded state, and that does not count as off: the check for off fails as
    // well, even with -1 as its timeout.
    checkLED(3, true, 1000);
    EXPECT_EQ(CLog::take(), "=F");
    checkLED(3, false, -1);
    EXPECT_EQ(CLog::take(), "=F");
}

TEST_F(KICCommand, AnLEDSwitchedOffIsAwaitedUntilItGoesOnWithinTheTimeout)
{
    // Records a state for LED 3 first; without one the check below would fail at once instead of
    // waiting.
    led(3, false);
    checkLED(3, true, 1000);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(500);
    led(4, true);
    led(3, false);
    EXPECT_EQ(CLog::take(), "") << "another LED, or the same state again";
    led(3, true);
    EXPECT_EQ(CLog::take(), "=S");

    // The recorded state decides at once; a wrong one with no time to wait fails.
    checkLED(3, true, 0);
    EXPECT_EQ(CLog::take(), "=S");
    checkLED(3, false, 0);
    EXPECT_EQ(CLog::take(), "=F");

    // Not on within 1 s: failure when the timeout runs out.
    led(3, false);
    checkLED(3, true, 1000);
    // 990 ms stays just inside the limit of 1000 ms, and the next 20 ms bring the time to 1010,
    // just past it.
    OXF::stepMs(990);
    EXPECT_EQ(CLog::take(), "");
    OXF::stepMs(20);
    EXPECT_EQ(CLog::take(), "=F");
    led(3, true);
    EXPECT_EQ(CLog::take(), "") << "the command has ended";
}

TEST_F(KICCommand, AnyLEDTakesTheNextLEDMessage)
{
    checkLED(-1, true, 1000);
    EXPECT_EQ(CLog::take(), "");
    // The LED id -1 accepts any LED, and the requested state does not matter either: LED 7 going
    // off satisfies a check that asked for on.
    led(7, false);
    EXPECT_EQ(CLog::take(), "=S");

    // LED 7's message was recorded a moment ago but does not count, as this form needs a new
    // message and a timeout of 0 leaves no time for one.
    checkLED(-1, true, 0);
    EXPECT_EQ(CLog::take(), "=F");
}

TEST_F(KICCommand, AKeyNeverPressedCountsAsReleased)
{
    // Unlike an LED, a key without a recorded state has a definite one: released. The check for
    // released succeeds and the one for pressed fails.
    checkKey(610, false, 0);
    EXPECT_EQ(CLog::take(), "=S");
    checkKey(610, true, 0);
    EXPECT_EQ(CLog::take(), "=F");
}

TEST_F(KICCommand, AKeyCheckWaitsForItsKeyAndLeavesTheKeyWhenItEnds)
{
    checkKey(610, true, 1000);
    // The one subscriber is the waiting command itself.
    EXPECT_EQ(1, CMsgKICKeyStateChanged::getSubscriberCount(610));
    // Neither another key going down nor the awaited key in the wrong state may end the command.
    key(611, true);
    key(610, false);
    EXPECT_EQ(CLog::take(), "");
    key(610, true);
    EXPECT_EQ(CLog::take(), "=S");
    // The entry is gone altogether, not just empty, which shows that the command unsubscribed when
    // it ended.
    EXPECT_FALSE(CMsgKICKeyStateChanged::hasSubscriptionEntry(610));

    // Key 610 is still down from the step above, so the check for released has to wait and runs
    // out after 1000 ms.
    checkKey(610, false, 1000);
    OXF::stepMs(1010);
    EXPECT_EQ(CLog::take(), "=F");
    EXPECT_FALSE(CMsgKICKeyStateChanged::hasSubscriptionEntry(610));

    // A negative timeout waits without limit.
    checkKey(610, false, -1);
    OXF::stepMs(60000);
    EXPECT_EQ(CLog::take(), "");
    key(610, false);
    EXPECT_EQ(CLog::take(), "=S");
    key(611, false);
}

} // namespace
