// The setup window on the booted machine taken to Setup: the top of its tree, the main menu, the
// touch calibration page and both busy screens against golden text; a second build, close, close
// twice and a build after close; the show actions of the page deck's cards; every card of every
// deck shown once with every picture found; every help name's page; the restore screen over
// everything while Setup runs in sub-mode 22, its animation and the pages underneath; the wait
// screen; and the global windows opened over the tree and closed again.
//
// The golden texts were transcribed from the window's description before the window ran
// (CWindowDump's lines; the colours as RGB565, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3: yellow
// 0xFFE0, silver 0xC618, the dialog keys' grey (164, 164, 164) 0xA534, the delimiter's grey
// (128, 128, 128) 0x8410, black 0x0000, green (0, 128, 0) 0x0400, blue (0, 0, 255) 0x001F, and
// (128, 255, 255) and (0, 255, 255), which the colour setter shows as (160, 240, 245), 0xA79E;
// every picture keyed white 0xFFFF; fonts 2 and 3 by index):
// - golden/setup_window_top.txt: the root "_wallpaper" yellow with its centred fixed bitmap slot
//   without a provider; the outer deck "default" on the first page-selector model (0 to 1); outer
//   card 0; the middle deck on the second page-selector model (0 to 1) with its model text,
//   black, font 2, centred and shrunk; middle card 0; the page deck on its own model (0 to 10)
//   with its eleven card panels, each flag 0x8000, plain, showing the setup sub-mode of its card
//   (1, 28, 27, 132, none, 99, 135, 28, 131, 1, none) by the run-mode action, card 2 named
//   "w4610" and beginning a visit of the touch calibration page after it, card 7 (the colour
//   samples) filled yellow 0xFFE0 as its page gives it; the restore screen's
//   panel, yellow; the wait screen with the hourglass, the one card without the flag. The widgets
//   inside the pages and the restore screen are left out (their own goldens) and the numbers
//   erased.
// - golden/setup_main_menu.txt: the menu's rows as its table gives them, the page buttons'
//   clicks selecting their cards (1, 2, 3, 4, 5, 6, 8, 9 and 10 of the page deck, which lies
//   outside the dump: "select n"), the ESC's previous run mode, the bobbin deck on parameter 181
//   and its button's change action in press mode 1. The menu is the page shown, so the plain
//   style sheet that the machine's GUI style installs gives its dialog bar's classed widgets
//   their looks: "_dialogbar" no fill ("off"), "_delemiter" kind 2 filled and framed
//   (98, 98, 98) 0x630C, "esc" kind 4 silver 0xC618.
// - golden/setup_touch_calibration.txt: the page's seven rows; the calibrate button runs the
//   touch calibration action; ESC clears the settings, then shows the menu; OK first records the
//   calibration (only after one of this visit succeeded), then saves, then shows the menu.
// - golden/setup_restore_screen.txt, golden/setup_wait_screen.txt: the busy screens' rows, the
//   transfer animation's deck 0 to 1 on its own model, its dots with the widget id 1.
//
// The golden pictures were drawn on their first run and looked at: setup_restore_frame0 the
// yellow screen with the hourglass and below it the machine, the green line and the stick with
// the blue dot beside the stick; setup_restore_frame1 the same with the dot beside the machine;
// setup_wait_screen the hourglass alone in the middle of the wallpaper.
#include "SetupWindowFixture.h"

#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"

namespace setupwindowtest
{

class SetupWindow : public CSetupWindowTest
{
protected:
    // The dump of a widget of the tree, found on the window thread.
    std::string dumpOf(const std::function<UIF::CUIFWidget*()>& which)
    {
        std::string text;
        onWin([&] { text = UICKR7::CWindowDump::dump(which()); });
        return text;
    }
};

TEST_F(SetupWindow, TheTopThePagesAndTheBusyScreensDumpAsTheirGoldens)
{
    windowtest::expectGoldenText(topDump(), "setup_window_top", GoldenFolder);
    expectPageDump(0, "setup_main_menu");
    expectPageDump(2, "setup_touch_calibration");
    windowtest::expectGoldenText(dumpOf([&] { return row(Layout::restoreScreenRow()); }),
                                 "setup_restore_screen", GoldenFolder);
    windowtest::expectGoldenText(dumpOf([&] { return row(Layout::waitScreenRow()); }),
                                 "setup_wait_screen", GoldenFolder);
}

// A second build posts one redraw and adds no tree, close destroys the tree and redraws, a second
// close does nothing (CWindowPageTest::expectBuildAndCloseActOnce); the next build starts on the
// main menu though page 6 showed before.
TEST_F(SetupWindow, BuildAndCloseActOnceEachAndARebuildStartsOnTheMainMenu)
{
    showPage(6);
    EXPECT_EQ(pageShown(), 6);
    expectBuildAndCloseActOnce(window);
    onWin([&] { EXPECT_EQ(window->getPageDeck(), nullptr); });
    stepMs(50);
    onWin([&] { window->build(UICUtil::getWindowRoot()); });
    stepMs(50);
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(middleCard(), 0);
    EXPECT_EQ(outerCard(), 0);
}

// Each card shown asks once for its sub-mode, which the mode master enters; the machine page
// (4) and the feed-dog page (10) ask for none.
TEST_F(SetupWindow, EachCardShownAsksOnceForItsSubModeAndCardsFourAndTenForNone)
{
    recordRequests();
    for (int card : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0})
    {
        showPage(card);
        ASSERT_EQ(pageShown(), card);
        const int subMode = Layout::showSubMode(card);
        const std::vector<std::string> expected =
            subMode < 0 ? std::vector<std::string>{}
                        : std::vector<std::string>{"MsgEnterSetupMode " + std::to_string(subMode)};
        EXPECT_EQ(requests(), expected) << "card " << card;
    }
    EXPECT_EQ(lastMode(), "3/1");
}

// Every card of every deck shown once, the busy screens too: every picture of the tree is then
// found in the data folder and drawn, and fits the widget that draws it.
TEST_F(SetupWindow, EveryCardShownOnceFindsEveryPictureItAsksFor)
{
    showEveryCard([&] { return window->getRoot(); });
    std::vector<std::string> missing, tooLarge;
    findEveryPicture([&] { return window->getRoot(); },
                     [](int row) { return "row " + std::to_string(row); }, missing, tooLarge);
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(tooLarge, std::vector<std::string>{});
}

// Every help name of the tree (the widgets' names, which the context help opens) has its page
// among the machine's help pages.
TEST_F(SetupWindow, EveryHelpNameOfTheTreeHasItsPage)
{
    std::set<std::string> names, missing;
    onWin([&] {
        UIF::IUIFBitmapStreamFactory* factory = UIF::getBitmapStreamFactory();
        ASSERT_NE(factory, nullptr);
        for (UIF::CUIFWidget* widget : UICKR7::CWindowDump::widgets(window->getRoot()))
            if (const char* name = widget->getOwnName())
            {
                names.insert(name);
                UIF::TUIFRef<UIF::IUIFTextProvider> page(
                    factory->getPageText((std::string(name) + ".htm").c_str()));
                if (!page || page->getText() == nullptr)
                    missing.insert(name);
            }
    });
    EXPECT_TRUE(names.count("w4610") == 1 && names.count("w0266") == 1);
    EXPECT_EQ(missing, std::set<std::string>{});
}

// Setup entered with sub-mode 22 (the user's settings restored after an update) shows the restore
// screen over everything, whichever page showed: a touch on the page's ESC reaches nothing, and
// the transfer animation changes its card every 24 ticks of the kit's timer. Another
// sub-mode shows the pages again, on the page shown before.
TEST_F(SetupWindow, SubModeTwentyTwoShowsTheRestoreScreenOverThePagesUntilAnotherSubMode)
{
    showPage(6);
    changeMode("Setup", "AutomaticUpdateRestoreUserSettings");
    ASSERT_EQ(lastMode(), "3/22");
    EXPECT_EQ(middleCard(), 1);
    const int animation = Layout::restoreScreenRow() + 2;
    // The animation began at the stick when the screen was shown; seen from one change to the
    // next, each card stays 24 ticks of the kit's 50 ms timer.
    ASSERT_TRUE(settle([&] { return shownIndex(deckAt(animation)) == 1; }, 1500));
    ASSERT_TRUE(settle([&] { return shownIndex(deckAt(animation)) == 0; }, 1500));
    expectScreen("setup_restore_frame0"); // 100 ms of the 1200
    stepMs(1090);
    EXPECT_EQ(shownOfRow(animation), 0);
    stepMs(10);
    EXPECT_EQ(shownOfRow(animation), 1);
    expectScreen("setup_restore_frame1");

    recordRequests();
    touch(293, 213); // the page's ESC under the screen
    EXPECT_EQ(requests(), std::vector<std::string>{});
    EXPECT_EQ(pageShown(), 6);
    EXPECT_EQ(middleCard(), 1);

    changeMode("Setup", "Idle");
    EXPECT_EQ(middleCard(), 0);
    EXPECT_EQ(pageShown(), 6);
}

// The outer deck's card 1, the wait screen, covers the pages while the first page-selector model
// is 1 (nothing of the setup screen sets it).
TEST_F(SetupWindow, TheWaitScreenCoversThePagesWhileTheFirstSelectorIsOne)
{
    onWin([&] { window->getModelValue()->setValue(1.0F); });
    stepMs(50);
    EXPECT_EQ(outerCard(), 1);
    expectScreen("setup_wait_screen");
    onWin([&] { window->getModelValue()->setValue(0.0F); });
    stepMs(50);
    EXPECT_EQ(outerCard(), 0);
    EXPECT_EQ(pageShown(), 0);
}

// The global windows over the setup screen: the clock, the context help (its layer, then the
// page of the menu's touch calibration button) and a message box, opened one over the other and
// closed in turn, leave the tree whole, the screen drawn as before and every pool block given
// back (CWindowPageTest::expectGlobalWindowsLeaveTheTreeWhole).
TEST_F(SetupWindow, TheGlobalWindowsOpenAndCloseOverTheTreeAndLeaveItWholeAndDrawnAgain)
{
    expectGlobalWindowsLeaveTheTreeWhole([&] { return window->getRoot(); }, PegPoint{65, 96});
}

TEST(SetupWindowDeathTest, AWindowWithoutAnOwnerIsABrokenInvariant)
{
    EXPECT_DEATH(UICKR7::CUIWinSetup(nullptr), "app != nullptr");
}

// The booted machine's own window asked to build without a parent. The dying process boots its
// own machine (threadsafe style: the child runs the test from its start).
class SetupWindowDeathTestBooted : public CSetupWindowTest
{
};

TEST_F(SetupWindowDeathTestBooted, ABuildWithoutAParentIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(onWin([&] { window->build(nullptr); }), "setup window built without a parent");
}

} // namespace setupwindowtest
