// The display menu (card 2) and its pages on the booted machine in Service, touched as a
// technician does: the menu's tiles as one table of what each asks for, the clock tile, the
// touch calibration (27), the display brightness (28), the sewing light (31), the key LEDs (33)
// and the colour test picture (34).
//
// What OK and ESC ask of the machine is recorded in order on the bus thread
// (ServiceRequestRecorder.h). ESC on the brightness and light pages clears the temporary layer
// after the cancel, so a changed value goes back to the saved one; OK on the touch page records
// the calibration as done only when one begun on the page has succeeded.
//
// Parameter ranges from the machine's set "UIISettings": 75 and 321 run from 0 to 100 with the
// defaults 85 and 80; 322 is on by default. Knob 1 turns 96 ticks a turn (3.75 degrees a tick),
// so 48 ticks are half of 2b's 360 degrees (50 units) and 96 ticks are 360/500 of 2h's range
// (72 units).
//
// The pictures (golden/service_page_display_*.png) were checked by eye; the clock stands at
// 10:05 for them.
#include "ServiceRequestRecorder.h"
#include "ServiceWindowFixture.h"

#include "io/PDCI/ITouchCalibrationCB.h"
#include "parameters/PARI/CParamSetPacker.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "persistence/PLAI/IPersistenceMGR.h"
#include "platform/peg/PegMessageWindow.h"
#include "platform/win/tests/WinFixedHostTime.h"
#include "sensors_inputs/KICI/CMsgKICActivateLED.h"
#include "ui_app/UICKR7/CUIActionCalibrateTouch.h"
#include "ui_app/UICKR7/CUIWinClock.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_utilities/UICI/UICIClockRegistry.h"
#include "ui_utilities/UICUtil/CUIClock.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace servicewindowtest
{

// The key LEDs switched, as "<led> on|off", on the fixture's peer thread.
class CLedRecorder : public KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver, public CLines
{
public:
    using KICI::CMsgKICActivateLED::CMsgKICActivateLEDReceiver::receive;
    void receive(const KICI::CMsgKICActivateLED& message) override
    {
        add(std::to_string(message.getLEDID()) + (message.getActivate() ? " on" : " off"));
    }
};

// A touch control of the test: the calibration's callback, answered as the device would.
class CDisplayTouchControl : public PDCI::ITouchControl
{
public:
    void finishCalibration() override {}
    void startCalibration(PDCI::ITouchCalibrationCB* cb) override { callback = cb; }
    void calibratePoint(int, int) override {}

    std::atomic<PDCI::ITouchCalibrationCB*> callback{nullptr};
};

class CServicePageDisplayTest : public CServiceWindowTest
{
protected:
    // No owner of this machine publishes the touch calibration's flag.
    std::vector<SParameterRow> pageParameters() const override
    {
        return {{PARI::SRC_CALIBRATION_PDC_DONE, SParameterRow::eBool, 0.0F, 0.0F, 1.0F}};
    }
    void onBooted() override
    {
        CServiceWindowTest::onBooted();
        onPeer([this] { m_leds = std::make_unique<CLedRecorder>(); });
    }
    void TearDown() override
    {
        if (m_touch)
            onWin([&] { service->getActionCalibrateTouch()->setTouchControl(nullptr); });
        m_requests.stop();
        OXF::waitAllIdle();
        onPeer([this] { m_leds.reset(); });
        CServiceWindowTest::TearDown();
    }

    void recordRequests()
    {
        m_requests.start({PARI::SRC_CALIBRATION_PDC_DONE, PARI::TAV_DISPLAY_BRIGHTNESS,
                          PARI::TAV_SEWING_LIGHT_BRIGHTNESS, PARI::TAV_SEWING_LIGHT_IS_ON});
    }
    Lines requests() { return m_requests.take(); }
    Lines leds()
    {
        OXF::waitAllIdle();
        return m_leds->take();
    }

    // The main menu's "2": the display menu.
    void openMenu()
    {
        touch(112 + 48, 36 + 23);
        ASSERT_EQ(menuCard(), 2);
    }
    // A page reached by its tile of the menu.
    void openPage(int x, int y, int subMode)
    {
        openMenu();
        touch(x, y);
        ASSERT_TRUE(waitForSubMode(subMode));
    }
    size_t knob1Items()
    {
        return onWinGet<size_t>(
            [&] { return window->getMIEMapAction()->findEncoder(1)->getItemCount(); });
    }
    int deckCard(Layout::SPageKey page, int row)
    {
        return onWinGet<int>(
            [&] { return shownIndex(static_cast<UIF::CUIFCardDeck*>(pageRow(page, row))); });
    }
    bool highlighted(Layout::SPageKey page, int row)
    {
        return onWinGet<bool>([&] { return pageRow(page, row)->isHighlighted(); });
    }
    uint16_t pixel(int x, int y) { return screenPixels().at(static_cast<size_t>(y * 320 + x)); }
    // A pointer message at a point of the screen.
    void pointer(uint16_t type, int x, int y)
    {
        onWin([&] {
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            PegMessage message(type, nullptr);
            message.setPoint(PegPoint{static_cast<int16_t>(screen.left + x),
                                      static_cast<int16_t>(screen.top + y)});
            UIF::getMessageQueue()->push(message);
        });
        stepMs(50);
    }

    UICKR7::CUIActionCalibrateTouch::EOutcome outcome()
    {
        return onWinGet<UICKR7::CUIActionCalibrateTouch::EOutcome>(
            [&] { return service->getActionCalibrateTouch()->getOutcome(); });
    }
    CDisplayTouchControl& attachTouchControl()
    {
        m_touch = std::make_unique<CDisplayTouchControl>();
        onWin([&] { service->getActionCalibrateTouch()->setTouchControl(m_touch.get()); });
        return *m_touch;
    }
    // The device's verdicts on the three points, then on the whole calibration.
    void answer(CDisplayTouchControl& touch, bool whole)
    {
        ASSERT_NE(touch.callback.load(), nullptr);
        for (int point = 0; point < 3; ++point)
        {
            touch.callback.load()->onCalibrationPointDone(true);
            stepMs(20);
        }
        touch.callback.load()->onCalibrationDone(whole);
        stepMs(50);
    }
    // The text of the message window over the screen; empty when none shows.
    std::string messageShown()
    {
        return onWinGet<std::string>([&] {
            for (PegThing* t = UICUtil::getWindowRoot()->getFirstChild(); t; t = t->getNext())
                if (auto* box = dynamic_cast<PegMessageWindow*>(t))
                    return box->getMessageText();
            return std::string();
        });
    }

    // The brightness the set "UIISettings" holds in the store: its USER value read back from
    // there by the persistence manager, as the next start loads it ("none" without one), and
    // whether the stored set holds a TEMP value of it.
    std::pair<std::string, bool> storedBrightness()
    {
        std::pair<std::string, bool> stored{"no set", false};
        onPeer([&] {
            PARI::CParamSetPacker set("UIISettings");
            PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
            if (persistence == nullptr || !persistence->loadObject(&set))
                return;
            PARI::CParameterPtr brightness;
            set.getParameter(brightness, PARI::TAV_DISPLAY_BRIGHTNESS);
            stored.first = "none";
            if (PARI::CParameter::hasValue(brightness, PARI::USER, false))
            {
                stored.first.clear();
                brightness->getValue(PARI::USER, false)->toText(stored.first);
                while (!stored.first.empty() && stored.first.back() == ' ')
                    stored.first.pop_back();
            }
            stored.second = PARI::CParameter::hasValue(brightness, PARI::TEMP, false);
        });
        return stored;
    }

    WinFixedHostTime m_clock{2026, 12, 16, 10, 5};
    CServiceRequests m_requests;
    std::unique_ptr<CLedRecorder> m_leds;
    std::unique_ptr<CDisplayTouchControl> m_touch;
};

constexpr std::pair<int, int> DisplayOK{223 + 20, 196 + 17};
constexpr std::pair<int, int> DisplayESC{273 + 20, 196 + 17};

// A tile of the menu: its letter, a point on it and the sub-mode it asks for. "e" is touched
// beside its colour bars, which would keep the touch.
struct SDisplayTile
{
    const char* letter;
    int x;
    int y;
    int subMode;
};

std::ostream& operator<<(std::ostream& out, const SDisplayTile& tile)
{
    return out << tile.letter;
}

const SDisplayTile DisplayTiles[] = {
    {"a", 12 + 27, 32 + 25, 27},  {"b", 72 + 27, 32 + 25, 28}, {"c", 132 + 27, 32 + 25, 30},
    {"d", 192 + 27, 32 + 25, 29}, {"e", 252 + 3, 32 + 25, 34}, {"f", 12 + 27, 89 + 25, 33},
    {"h", 132 + 27, 89 + 25, 31},
};

class ServicePageDisplayTiles : public CServicePageDisplayTest,
                                public ::testing::WithParamInterface<SDisplayTile>
{
};

// The menu asks for Idle each time it shows, also in Idle; a tile asks for its sub-mode once;
// back from the page the menu shows and asks for Idle again.
TEST_P(ServicePageDisplayTiles, TheTileAsksForItsSubMode)
{
    const SDisplayTile& tile = GetParam();
    recordRequests();
    openMenu();
    EXPECT_EQ(requests(), Lines{"enter 1"});
    touch(tile.x, tile.y);
    EXPECT_EQ(requests(), Lines{"enter " + std::to_string(tile.subMode)});
    ASSERT_TRUE(waitForSubMode(tile.subMode));
    EXPECT_EQ(testCard(), tile.subMode);
    confirm(false);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(menuCard(), 2);
    const Lines after = requests();
    EXPECT_EQ(std::count(after.begin(), after.end(), "enter 1"), 1)
        << ::testing::PrintToString(after);
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageDisplayTiles, ::testing::ValuesIn(DisplayTiles),
                         [](const ::testing::TestParamInfo<SDisplayTile>& info) {
                             return std::string(info.param.letter);
                         });

// OK and ESC of every page, as recorded.
struct SDisplayClicks
{
    const char* name;
    int subMode;
    std::pair<int, int> key;
    Lines expected;
};

std::ostream& operator<<(std::ostream& out, const SDisplayClicks& row)
{
    return out << row.name;
}

const SDisplayClicks DisplayClicks[] = {
    // Nothing was calibrated: the flag stays as it is.
    {"TouchOK", 27, DisplayOK, {"confirmed OK", "save"}},
    {"TouchESC", 27, DisplayESC, {"confirmed Cancelled"}},
    {"BrightnessOK", 28, DisplayOK, {"confirmed OK", "save"}},
    {"BrightnessESC", 28, DisplayESC, {"confirmed Cancelled", "clear 2"}},
    {"LightOK", 31, DisplayOK, {"confirmed OK", "save"}},
    {"LightESC", 31, DisplayESC, {"confirmed Cancelled", "clear 2"}},
    {"KeyLightsOK", 33, DisplayOK, {"confirmed OK"}},
    {"KeyLightsESC", 33, DisplayESC, {"confirmed Cancelled"}},
    {"TestPictureOK", 34, DisplayOK, {"confirmed OK"}},
    {"TestPictureESC", 34, DisplayESC, {"confirmed Cancelled"}},
};

class ServicePageDisplayClicks : public CServicePageDisplayTest,
                                 public ::testing::WithParamInterface<SDisplayClicks>
{
protected:
    // Each case opens its page from the menu of Service/Idle, where SetUp puts the screen.
    bool sharesBoot() const override { return true; }
};

TEST_P(ServicePageDisplayClicks, OKAndESCAskInTheirOrder)
{
    const SDisplayClicks& row = GetParam();
    ASSERT_TRUE(enterSubMode(row.subMode));
    recordRequests();
    touch(row.key.first, row.key.second);
    EXPECT_EQ(requests(), row.expected);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageDisplayClicks, ::testing::ValuesIn(DisplayClicks),
                         [](const ::testing::TestParamInfo<SDisplayClicks>& info) {
                             return std::string(info.param.name);
                         });

class ServicePageDisplay : public CServicePageDisplayTest
{
};

// The clock tile shows the time, turns red while the alarm is on and opens the clock window
// without asking for a sub-mode.
TEST_F(ServicePageDisplay, TheClockTileShowsTheTimeAndOpensTheClockWindow)
{
    openMenu();
    const Layout::SPageKey menu = Layout::menuPage(2);
    EXPECT_EQ(onWinGet<std::string>(
                  [&] { return std::string(mainApp->getClock()->getTimeModel()->getTimeText()); }),
              "10:05");
    EXPECT_EQ(onWinGet<int>([&] { return pageRow(menu, 11)->getVisualState(); }), 0);
    expectScreen("service_page_display_menu");

    publish(PARI::TAV_CLOCK_ALARM_ACTIVE, 1.0F);
    EXPECT_EQ(onWinGet<int>([&] { return pageRow(menu, 11)->getVisualState(); }), 3);

    recordRequests();
    touch(72 + 27, 89 + 30);
    EXPECT_TRUE(onWinGet<bool>([&] { return mainApp->getClockWindow()->isOpen(); }));
    EXPECT_EQ(requests(), Lines{});
    EXPECT_EQ(subMode(), SYMI::Idle);
    onWin([&] { UICI::getClockWindow()->execute(nullptr); });
    stepMs(50);
    EXPECT_FALSE(onWinGet<bool>([&] { return mainApp->getClockWindow()->isOpen(); }));
}

TEST_F(ServicePageDisplay, EachPageAtRest)
{
    for (const auto& [subMode, name] : std::vector<std::pair<int, std::string>>{
             {27, "touch"}, {28, "brightness"}, {34, "test_picture"}})
    {
        ASSERT_TRUE(enterSubMode(subMode));
        expectScreen("service_page_display_" + name);
        ASSERT_TRUE(enterSubMode(SYMI::Idle));
    }
}

// Minus and plus repeat while held and stop at the limits; the default key sets the default,
// after which the value bar is no longer highlighted; the thin bar shows the default throughout.
TEST_F(ServicePageDisplay, TheBrightnessKeysStopAtTheLimitsAndTheDefaultKeyResets)
{
    const Layout::SPageKey page = Layout::testPage(28);
    openPage(72 + 27, 32 + 25, 28);
    // The thin bar lies at 7, 140 on the screen, 128 wide: 85 of 100 fill it to x 115.
    const auto defaultShown = [&] {
        const uint16_t bar = pixel(7 + 64, 142);
        return pixel(7 + 104, 142) == bar && pixel(7 + 122, 142) != bar;
    };
    EXPECT_TRUE(defaultShown());
    EXPECT_FALSE(highlighted(page, 7));

    request(PARI::TAV_DISPLAY_BRIGHTNESS, 4.0F);
    hold([&] { return pageRow(page, 8); }, 3000);
    EXPECT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 0.0F);
    EXPECT_TRUE(highlighted(page, 7));
    EXPECT_TRUE(defaultShown());
    expectScreen("service_page_display_brightness_changed");

    request(PARI::TAV_DISPLAY_BRIGHTNESS, 97.0F);
    hold([&] { return pageRow(page, 9); }, 3000);
    EXPECT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 100.0F);
    EXPECT_TRUE(defaultShown());

    press([&] { return pageRow(page, 10); });
    EXPECT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 85.0F);
    EXPECT_FALSE(highlighted(page, 7));
}

// Knob 1 drives the brightness, a whole turn over the whole range, exactly while the page shows.
TEST_F(ServicePageDisplay, KnobOneDrivesTheBrightnessOnlyWhileThePageShows)
{
    const size_t before = knob1Items();
    ASSERT_TRUE(enterSubMode(SYMI::AVAdjustDisplay));
    EXPECT_EQ(knob1Items(), before + 1);
    request(PARI::TAV_DISPLAY_BRIGHTNESS, 0.0F);
    turnKnob(1, 48);
    EXPECT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 50.0F);
    turnKnob(1, 96);
    EXPECT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 100.0F);

    touch(DisplayESC.first, DisplayESC.second);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(knob1Items(), before);
    // The cleared temporary layer: the saved brightness again.
    EXPECT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 85.0F);
    turnKnob(1, -48);
    EXPECT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 85.0F);
}

// The light key switches the light; the brightness row, and knob 1's mapping with it, exist only
// while the light is on.
TEST_F(ServicePageDisplay, TheBrightnessRowAndTheKnobFollowTheLight)
{
    const Layout::SPageKey page = Layout::testPage(31);
    const size_t before = knob1Items();
    ASSERT_TRUE(enterSubMode(SYMI::AVSewingLight));
    ASSERT_EQ(value(PARI::TAV_SEWING_LIGHT_IS_ON), 1.0F);
    EXPECT_EQ(deckCard(page, 8), 1);
    EXPECT_EQ(knob1Items(), before + 1);
    expectScreen("service_page_display_light_on");

    press([&] { return pageRow(page, 7); });
    EXPECT_EQ(value(PARI::TAV_SEWING_LIGHT_IS_ON), 0.0F);
    EXPECT_EQ(deckCard(page, 8), 0);
    EXPECT_EQ(knob1Items(), before);
    const float brightness = value(PARI::TAV_SEWING_LIGHT_BRIGHTNESS);
    turnKnob(1, 48);
    EXPECT_EQ(value(PARI::TAV_SEWING_LIGHT_BRIGHTNESS), brightness);
    expectScreen("service_page_display_light_off");

    press([&] { return pageRow(page, 7); });
    EXPECT_EQ(value(PARI::TAV_SEWING_LIGHT_IS_ON), 1.0F);
    EXPECT_EQ(knob1Items(), before + 1);
    request(PARI::TAV_SEWING_LIGHT_BRIGHTNESS, 0.0F);
    turnKnob(1, 96);
    EXPECT_EQ(value(PARI::TAV_SEWING_LIGHT_BRIGHTNESS), 72.0F);
    turnKnob(1, 40);
    EXPECT_EQ(value(PARI::TAV_SEWING_LIGHT_BRIGHTNESS), 100.0F);
}

// Showing the page switches LEDs 4 and 3 off, in that order; a held key lights its LED until it
// is released, wherever the pointer comes up.
TEST_F(ServicePageDisplay, TheKeysLightTheirLEDsWhileHeld)
{
    stepMs(500);
    leds();
    ASSERT_TRUE(enterSubMode(SYMI::TestKeyboardLights));
    stepMs(500);
    EXPECT_EQ(leds(), (Lines{"4 off", "3 off"}));

    // LED 1's key at 24, 71 of the panel at 0, 39: held, then slid off and released outside.
    pointer(PegMsg::PointerDown, 24 + 25, 39 + 71 + 25);
    EXPECT_EQ(leds(), Lines{"1 on"});
    expectScreen("service_page_display_key_lights_held");
    pointer(PegMsg::PointerMove, 200, 20);
    EXPECT_EQ(leds(), Lines{});
    pointer(PegMsg::PointerUp, 200, 20);
    EXPECT_EQ(leds(), Lines{"1 off"});

    const struct
    {
        int x;
        int led;
    } keys[] = {{84, 2}, {179, 4}, {241, 3}};
    for (const auto& key : keys)
    {
        touch(key.x + 25, 39 + 71 + 25);
        EXPECT_EQ(leds(),
                  (Lines{std::to_string(key.led) + " on", std::to_string(key.led) + " off"}))
            << key.led;
    }
}

// The page's eight scripts: well-formed XML the script reader loads and runs, each sending its
// LED's state.
TEST_F(ServicePageDisplay, TheKeyLightScriptsAreReadAndSendTheirLED)
{
    EXPECT_EQ(UICKR7::CUIWinService::keyLedScript(1, true),
              "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element "
              "TYPE=\"CCmdMsg\"><Message TYPE=\"CMsgKICActivateLED\"><LEDID>1</LEDID><Activate>1"
              "</Activate></Message></Element></Commands></CCmdComposite></OBJECT>");
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("t52-key-led-" + std::to_string(::getpid()) + ".xml");
    for (int led = 1; led <= 4; ++led)
        for (bool on : {true, false})
        {
            const std::string script = UICKR7::CUIWinService::keyLedScript(led, on);
            leds();
            std::ofstream(file) << script;
            EXPECT_EQ(0, std::system(("xmllint --noout '" + file.string() + "'").c_str()));
            runScriptOn(peer(), script, 50);
            EXPECT_EQ(leds(), Lines{std::to_string(led) + (on ? " on" : " off")});
        }
    std::filesystem::remove(file);
}

// Without a touch control the calibration fails at once and OK records nothing; with one, a
// calibration that succeeded on the page is recorded before the save, one that failed says so and
// is not.
TEST_F(ServicePageDisplay, OKRecordsOnlyACalibrationThatSucceededOnThePage)
{
    const Layout::SPageKey page = Layout::testPage(27);
    CDisplayTouchControl& device = attachTouchControl();
    ASSERT_TRUE(enterSubMode(SYMI::AVAdjustTouchScreen));
    recordRequests();
    press([&] { return pageRow(page, 4); });
    EXPECT_EQ(outcome(), UICKR7::CUIActionCalibrateTouch::EOutcome::eRunning);
    answer(device, true);
    EXPECT_EQ(outcome(), UICKR7::CUIActionCalibrateTouch::EOutcome::eSucceeded);
    touch(DisplayOK.first, DisplayOK.second);
    EXPECT_EQ(requests(), (Lines{"confirmed OK", "change 273 true", "save"}));
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));

    // The next visit's calibration fails: the message shows, and OK records nothing.
    ASSERT_TRUE(enterSubMode(SYMI::AVAdjustTouchScreen));
    requests();
    device.callback = nullptr;
    press([&] { return pageRow(page, 4); });
    answer(device, false);
    EXPECT_EQ(messageShown(), "Calibration failed!");
    touch(160, 120);
    EXPECT_EQ(messageShown(), "");
    EXPECT_EQ(testCard(), 27);
    touch(DisplayOK.first, DisplayOK.second);
    EXPECT_EQ(requests(), (Lines{"confirmed OK", "save"}));
}

// The road: "2", "b" and plus raise the published brightness while the store keeps what it held
// (the suite shares its boot, so an earlier case may have stored the default); OK stores it as
// the set's USER value (a later ESC clears nothing back), and the menu shows again.
TEST_F(ServicePageDisplay, PlusRaisesTheBrightnessAndOKKeepsIt)
{
    using Stored = std::pair<std::string, bool>;
    const Stored before = storedBrightness();
    ASSERT_NE(before.first, "no set");
    ASSERT_NE(before.first, "87");
    openPage(72 + 27, 32 + 25, 28);
    touch(4 + 208 + 20, 105 + 4 + 20);
    touch(4 + 208 + 20, 105 + 4 + 20);
    EXPECT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 87.0F);
    EXPECT_EQ(storedBrightness(), before) << "stored before OK";
    touch(DisplayOK.first, DisplayOK.second);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(menuCard(), 2);
    EXPECT_EQ(rootCard(), 0);
    EXPECT_EQ(storedBrightness(), (Stored{"87", false}));

    touch(72 + 27, 32 + 25);
    ASSERT_TRUE(waitForSubMode(28));
    touch(DisplayESC.first, DisplayESC.second);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(value(PARI::TAV_DISPLAY_BRIGHTNESS), 87.0F);
    EXPECT_EQ(storedBrightness(), (Stored{"87", false}));
}

} // namespace servicewindowtest
