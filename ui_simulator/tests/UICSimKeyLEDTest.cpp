// The key LED model follows the machine's switch messages for its own LED only, and tells its
// observers of every one of them.
#include "ui_simulator/tests/UICSimTestSupport.h"

#include "sensors_inputs/KICI/CMsgKICActivateLED.h"
#include "ui_simulator/UICSim/CUISimModelKeyLED.h"

#include <gtest/gtest.h>

namespace
{

using KICI::CMsgKICActivateLED;

// Switches go out through onEmulator while the model for LED 3 is built and read through
// onUIThread, so switchLED waits until all is idle before a test looks at the lamp or the count.
class UICSimKeyLEDTest : public UICSimTest::CSimFixture
{
protected:
    void SetUp() override
    {
        UICSimTest::CSimFixture::SetUp();
        onUIThread([this] {
            led = new UICSim::CUISimModelKeyLED(3);
            led->addObserver(&counter);
        });
        onEmulator(
            [this] { sender = std::make_unique<CMsgKICActivateLED::CMsgKICActivateLEDSender>(); });
    }
    void TearDown() override
    {
        onEmulator([this] { sender.reset(); });
        onUIThread([this] {
            // The counter is a plain member of the fixture while the model is reference-counted,
            // so it is unhooked before the reference is dropped.
            led->removeObserver(&counter);
            led = nullptr;
        });
        KICI::CMsgKICActivateLED::forgetLEDStates();
        UICSimTest::CSimFixture::TearDown();
    }
    void switchLED(int32_t id, bool on)
    {
        onEmulator([&] { sender->send(id, on); });
        OXF::waitAllIdle();
    }
    bool lit()
    {
        bool highlighted = false;
        onUIThread([&] { highlighted = led->isHighlighted(); });
        return highlighted;
    }

    UIF::TUIFRef<UICSim::CUISimModelKeyLED> led;
    UICSimTest::CNotificationCounter counter;
    std::unique_ptr<CMsgKICActivateLED::CMsgKICActivateLEDSender> sender;
};

TEST_F(UICSimKeyLEDTest, OnlyItsOwnLEDSwitchesItAndEverySwitchNotifies)
{
    EXPECT_FALSE(lit());
    switchLED(4, true);
    EXPECT_FALSE(lit());
    EXPECT_EQ(counter.count, 0);

    // The second message changes nothing in the lamp yet still counts, giving 2. The messages for
    // LEDs 4 and 2 add nothing, so switching LED 3 off brings the count to 3.
    switchLED(3, true);
    switchLED(3, true);
    EXPECT_TRUE(lit());
    EXPECT_EQ(counter.count, 2);

    switchLED(2, false);
    EXPECT_TRUE(lit());
    switchLED(3, false);
    EXPECT_FALSE(lit());
    EXPECT_EQ(counter.count, 3);
}

} // namespace
