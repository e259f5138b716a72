// The setup screen driven on the machine's real host window on an X server (the machine booted in
// the test's process, its window shown by SDL under Xvfb): a mode-change script takes the machine
// from Sewing to Setup/Idle and the main menu shows; an xdotool click on the menu's touch
// calibration button (its place on the machine's screen plus the screen's place in the host
// window) travels as the pointing message and the press to the page deck, the touch calibration
// page shows and its show action has the mode master enter Setup with sub-mode 27; a click on the
// page's ESC brings the menu back and Setup/Idle; a click on the menu's ESC asks for the run mode
// before Setup, and the machine is back in Sewing with the setup window closed. The pictures
// compare the machine screen's rectangle (the root widget's) of the X server's screenshot with
// golden pictures of tests/golden.
//
// Run by CTest under xvfb-run (SetupScreenOnXvfb); skipped without a display. The goldens are
// the setup window's own pictures of ui_setup_screen/tests/golden, taken over as they are:
// "setup_road_menu" is setup_main_menu.png (the nine menu buttons over the wallpaper, the bar
// with the setup icon and ESC), "setup_road_touch" is setup_touch_calibration.png (the large
// calibration button, the bar with its icon, OK and ESC); the X server shows what the headless
// screen draws.
#include "tests/XServerWindowTools.h"

#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace setupscreenroadtest
{

constexpr const char* GoldenFolder = "tests/golden";

class SetupScreenOnDisplay : public t52process::COnXServer<t52process::CBootedUserInterfaceTest>
{
protected:
    void onBooted() override { m_peer = std::make_unique<MSGITest::CTestThread>("SetupRoad", 0); }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_peer.reset();
        COnXServer::TearDown();
    }

    // The card the page deck shows (-1: no setup window or no card).
    int pageShown()
    {
        int index = -1;
        onWin([&] {
            UICKR7::CUIWinSetup* window = mainApp->getSetup()->getWindow();
            UIF::CUIFCardDeck* deck = window != nullptr ? window->getPageDeck() : nullptr;
            if (deck == nullptr)
                return;
            const auto& cards = deck->getCards();
            for (size_t i = 0; i < cards.size(); ++i)
                if (cards[i] == deck->getShownCard())
                    index = static_cast<int>(i);
        });
        return index;
    }

    void expectWindow(const std::string& name)
    {
        expectWindowShows(goldenpicture::goldenPath(name, GoldenFolder), name);
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(SetupScreenOnDisplay, TheMenuOpensTheTouchPageWhoseEscReturnsAndTheMenusEscLeavesSetup)
{
    runScriptOn(*m_peer, modeChangeScript("Setup", "Idle"), 200);
    ASSERT_EQ(lastMode(), "3/1");
    ASSERT_EQ(pageShown(), 0);
    expectWindow("setup_road_menu");

    // The menu's touch calibration button (20, 71, 90 x 50).
    clickUntil(65, 96, [&] { return pageShown() == 2 && lastMode() == "3/27"; });
    EXPECT_EQ(pageShown(), 2);
    EXPECT_EQ(lastMode(), "3/27");
    expectWindow("setup_road_touch");

    // The page's ESC in its bar (273, 196, 40 x 35).
    clickUntil(293, 213, [&] { return pageShown() == 0 && lastMode() == "3/1"; });
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(lastMode(), "3/1");
    expectWindow("setup_road_menu");

    // The menu's ESC at the same place leaves Setup for Sewing.
    clickUntil(293, 213, [&] { return isSewing(); });
    EXPECT_TRUE(isSewing());
    EXPECT_EQ(lastMode().substr(0, 2), "0/");
    onWin([&] { EXPECT_FALSE(mainApp->getSetup()->getWindow()->isShown()); });
}

} // namespace setupscreenroadtest
