// The setup window's main menu and touch calibration page on the booted machine in Setup, driven
// by touches: the menu's ESC leaves Setup for Sewing; its bobbin deck follows
// TAV_BOBBIN_WINDER_IS_ACTIVATED and the held bobbin button asks for the winder again every 8
// ticks of the kit's timer; the test-scripts button follows the welcome text's debug word without a
// rebuild. The touch page runs the calibration once per press, its ESC clears the temporary layer
// and its OK saves, each before the menu shows again, and OK records the calibration as done only
// after a calibration of this visit has succeeded (a touch control of the test's plays the device's
// verdicts; the machine itself has none, so its calibrations fail at once).
//
// What the window asks is recorded in one order (CSetupRequestRecorder): the change requests,
// the save, the clearing and the run-mode messages; the menu's show action ("MsgEnterSetupMode
// 1") marks the deck's switch back to the menu.
//
// The golden pictures were drawn on their first run and looked at: setup_main_menu the nine menu
// buttons over the wallpaper (the test-scripts place empty) and the dialog bar with the setup
// icon and the ESC; setup_main_menu_bobbin the same with the silver bobbin button in the
// bar; setup_main_menu_test_scripts with the silver "Test Scripts" button at the bottom right;
// setup_touch_calibration the large calibration button and the bar with the icon, OK and ESC.
// The machine's GUI style is the plain one (the user interface's set "UIISettings" publishes
// it), so the plain style sheet draws the bar's classed widgets: the delimiter dark grey
// (98, 98, 98), OK and ESC silver (192, 192, 192), the bar without a fill of its own.
#include "SetupWindowFixture.h"

#include "io/PDCI/ITouchCalibrationCB.h"
#include "platform/peg/PegMessageWindow.h"
#include "ui_app/UICKR7/CUIActionCalibrateTouch.h"
#include "ui_utilities/UICI/UICIDebugWord.h"
#include "ui_utilities/UICUtil/CUIModelBobbinWinderSpeed.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <atomic>

namespace setupwindowtest
{

// The menu's rows: the test-scripts button, ESC, the bobbin deck and its button.
constexpr int TestScriptsRow = 9;
constexpr int MenuEscRow = 12;
constexpr int BobbinDeckRow = 14;
constexpr int BobbinButtonRow = 17;

class SetupPageMenu : public CSetupWindowTest
{
protected:
    // Nobody on the machine publishes whether the bobbin winder runs: it is off.
    std::vector<SParameterRow> pageParameters() const override
    {
        return {{PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, SParameterRow::eBool, 0.0F, 0.0F, 1.0F}};
    }
};

TEST_F(SetupPageMenu, EscAsksOnlyForThePreviousRunModeAndTheMachineReturnsToSewing)
{
    expectScreen("setup_main_menu");
    recordRequests();
    press([&] { return pageRow(0, MenuEscRow); });
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterPreviousRunMode"});
    ASSERT_TRUE(settle([&] { return mainApp->getCurrentSubApp() == mainApp->getSewing(); }));
    EXPECT_EQ(lastMode().substr(0, 2), "0/");
    onWin([&] { EXPECT_FALSE(window->isShown()); });
    EXPECT_EQ(requests(), std::vector<std::string>{});
}

// The winder switched on opens its speed window over the screen; once its ESC has closed it, the
// menu's bar shows the bobbin button, whose press asks for the winder on (not a toggle), which
// brings the speed window back.
TEST_F(SetupPageMenu, TheBobbinButtonShowsWhileTheWinderRunsAndBringsItsWindowBack)
{
    const int bobbinDeck = Layout::firstRow(0) + BobbinDeckRow - 1;
    const int alone = rootChildren();
    EXPECT_EQ(shownOfRow(bobbinDeck), 0);
    publish(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, 1.0F);
    EXPECT_EQ(shownOfRow(bobbinDeck), 1);
    EXPECT_EQ(rootChildren(), alone + 1);
    touch(293, 213);
    EXPECT_EQ(rootChildren(), alone);
    expectScreen("setup_main_menu_bobbin");

    recordRequests();
    press([&] { return pageRow(0, BobbinButtonRow); });
    EXPECT_EQ(requests(), std::vector<std::string>{"change 181 true"});
    EXPECT_EQ(rootChildren(), alone + 1);
    touch(293, 213);

    publish(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, 0.0F);
    EXPECT_EQ(shownOfRow(bobbinDeck), 0);
}

// Held, the bobbin button asks at the press and then again every 8 ticks of the kit's 50 ms timer
// (the first tick comes up to 50 ms after the press); the release asks nothing. The winder's
// speed window is held back meanwhile, as the main application does in the modes that do not
// show it, so that nothing covers the button.
TEST_F(SetupPageMenu, TheHeldBobbinButtonAsksForTheWinderAgainEvery8Ticks)
{
    publish(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, 1.0F);
    touch(293, 213);
    onWin([&] { mainApp->getBobbinWinderSpeedModel()->setEnabled(false); });
    const std::vector<std::string> once{"change 181 true"};
    recordRequests();
    onWin([&] {
        UIF::CUIFWidget* button = pageRow(0, BobbinButtonRow);
        PegMessage down(PegMsg::PointerDown, nullptr);
        down.setPoint(PegPoint{static_cast<int16_t>(button->mReal.left + 20),
                               static_cast<int16_t>(button->mReal.top + 17)});
        UIF::getMessageQueue()->push(down);
    });
    stepMs(10);
    EXPECT_EQ(requests(), once);
    int waited = 10;
    std::vector<std::string> asked;
    for (; waited < 1000 && asked.empty(); waited += 10)
    {
        stepMs(10);
        asked = requests();
    }
    EXPECT_EQ(asked, once);
    EXPECT_GT(waited, 350);
    EXPECT_LE(waited, 400);
    for (int repeat = 0; repeat < 2; ++repeat)
    {
        stepMs(390);
        EXPECT_EQ(requests(), std::vector<std::string>{});
        stepMs(10);
        EXPECT_EQ(requests(), once);
    }
    onWin([&] { UIF::getMessageQueue()->push(PegMessage(PegMsg::PointerUp, nullptr)); });
    stepMs(400);
    EXPECT_EQ(requests(), std::vector<std::string>{});
    onWin([&] { mainApp->getBobbinWinderSpeedModel()->setEnabled(true); });
}

TEST_F(SetupPageMenu, TheTestScriptsButtonFollowsTheDebugWordWithoutARebuild)
{
    auto visible = [&] {
        return onWinGet<bool>([&] { return pageRow(0, TestScriptsRow)->isVisible(); });
    };
    UIF::CUIFPanel* root = nullptr;
    onWin([&] { root = window->getRoot(); });
    EXPECT_FALSE(visible());

    requestText(PARI::TAV_WELCOME_TEXT, UICI::getDebugWord());
    ASSERT_TRUE(settle([&] { return pageRow(0, TestScriptsRow)->isVisible(); }));
    expectScreen("setup_main_menu_test_scripts");
    showPage(0);
    recordRequests();
    press([&] { return pageRow(0, TestScriptsRow); });
    EXPECT_EQ(pageShown(), 9);
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterSetupMode 1"});
    showPage(0);

    requestText(PARI::TAV_WELCOME_TEXT, "Hello");
    ASSERT_TRUE(settle([&] { return !pageRow(0, TestScriptsRow)->isVisible(); }));
    touch(261, 154);
    EXPECT_EQ(pageShown(), 0);
    onWin([&] { EXPECT_EQ(window->getRoot(), root); });
}

// A touch control of the test: what the calibration asked it, and the calibration's callback to
// answer through, as the device would on its own thread.
class CTestTouchControl : public PDCI::ITouchControl
{
public:
    void finishCalibration() override { ++finished; }
    void startCalibration(PDCI::ITouchCalibrationCB* cb) override
    {
        callback = cb;
        ++started;
    }
    void calibratePoint(int, int) override { ++points; }

    std::atomic<PDCI::ITouchCalibrationCB*> callback{nullptr};
    std::atomic<int> started{0};
    std::atomic<int> points{0};
    std::atomic<int> finished{0};
};

// The page's rows: the calibrate button, ESC and OK.
constexpr int CalibrateRow = 2;
constexpr int TouchEscRow = 5;
constexpr int TouchOkRow = 6;

class SetupPageTouchCalibration : public CSetupWindowTest
{
protected:
    void TearDown() override
    {
        if (m_touch)
            onWin([&] { calibration()->setTouchControl(nullptr); });
        CSetupWindowTest::TearDown();
    }

    UICKR7::CUIActionCalibrateTouch* calibration()
    {
        return mainApp->getSetup()->getActionCalibrateTouch();
    }
    UICKR7::CUIActionCalibrateTouch::EOutcome outcome()
    {
        return onWinGet<UICKR7::CUIActionCalibrateTouch::EOutcome>(
            [&] { return calibration()->getOutcome(); });
    }
    uint32_t calibrations()
    {
        return onWinGet<uint32_t>([&] { return calibration()->getCalibrationCount(); });
    }
    // The test's touch control in place of the machine's none.
    CTestTouchControl& attachTouchControl()
    {
        m_touch = std::make_unique<CTestTouchControl>();
        onWin([&] { calibration()->setTouchControl(m_touch.get()); });
        return *m_touch;
    }
    // The device's verdicts on the three points and on the whole calibration.
    void answer(CTestTouchControl& touch, bool whole)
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

private:
    std::unique_ptr<CTestTouchControl> m_touch;
};

TEST_F(SetupPageTouchCalibration, TheMenuOpensThePageWhichEntersItsSubMode)
{
    recordRequests();
    openPage(2);
    EXPECT_EQ(pageShown(), 2);
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterSetupMode 27"});
    ASSERT_TRUE(settle([&] { return lastMode() == "3/27"; }));
    expectScreen("setup_touch_calibration");
}

// The machine has no touch control: the press runs the calibration once, which fails at once
// and says so in a box that a touch closes; OK then only saves, and ESC only clears the
// temporary layer, each before the menu shows.
TEST_F(SetupPageTouchCalibration, WithoutACalibrationOkSavesOnlyAndEscClearsTheTemporaryLayer)
{
    openPage(2);
    const uint32_t before = calibrations();
    recordRequests();
    press([&] { return pageRow(2, CalibrateRow); });
    EXPECT_EQ(calibrations(), before + 1);
    EXPECT_EQ(outcome(), UICKR7::CUIActionCalibrateTouch::EOutcome::eFailed);
    const auto box = [&] {
        std::string text;
        onWin([&] {
            for (PegThing* t = UICUtil::getWindowRoot()->getFirstChild(); t; t = t->getNext())
                if (auto* shown = dynamic_cast<PegMessageWindow*>(t))
                    text = shown->getMessageText();
        });
        return text;
    };
    EXPECT_EQ(box(), "Calibration failed!");
    touch(160, 120);
    EXPECT_EQ(box(), "");
    EXPECT_EQ(pageShown(), 2);
    EXPECT_EQ(requests(), std::vector<std::string>{});

    press([&] { return pageRow(2, TouchOkRow); });
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"save", "MsgEnterSetupMode 1"}));

    openPage(2);
    EXPECT_EQ(requests(), std::vector<std::string>{"MsgEnterSetupMode 27"});
    press([&] { return pageRow(2, TouchEscRow); });
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"clear 2", "MsgEnterSetupMode 1"}));
}

// With a touch control a press starts one calibration; once the device has taken the three points
// and the whole, OK records the calibration as done, then saves, then shows the menu. A later
// visit that calibrates nothing (or fails) records nothing.
TEST_F(SetupPageTouchCalibration, OkRecordsACalibrationOfThisVisitThatSucceededThenSaves)
{
    CTestTouchControl& touch = attachTouchControl();
    openPage(2);
    recordRequests();
    press([&] { return pageRow(2, CalibrateRow); });
    EXPECT_EQ(touch.started.load(), 1);
    EXPECT_EQ(outcome(), UICKR7::CUIActionCalibrateTouch::EOutcome::eRunning);
    answer(touch, true);
    EXPECT_EQ(touch.points.load(), 3);
    EXPECT_EQ(touch.finished.load(), 1);
    EXPECT_EQ(outcome(), UICKR7::CUIActionCalibrateTouch::EOutcome::eSucceeded);
    EXPECT_EQ(requests(), std::vector<std::string>{});

    press([&] { return pageRow(2, TouchOkRow); });
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(requests(),
              (std::vector<std::string>{"change 273 true", "save", "MsgEnterSetupMode 1"}));

    // Another visit: the success belongs to the last one.
    openPage(2);
    press([&] { return pageRow(2, TouchOkRow); });
    EXPECT_EQ(requests(),
              (std::vector<std::string>{"MsgEnterSetupMode 27", "save", "MsgEnterSetupMode 1"}));
    EXPECT_EQ(touch.started.load(), 1);
}

} // namespace setupwindowtest
