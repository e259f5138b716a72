// Setup's sewing settings page on the machine booted in this process on the virtual clock, driven
// as its user drives it: the setup key, the menu's sewing settings button, touches on the page,
// OK, the menu's ESC back to Sewing, the pedal on the panel.
//
// Places on the machine's screen, from the page's table (sub-card 0 stands at the page's
// origin): the speed limit box at (5, 8), the thread tension offset box at (5, 58), each with its
// minus at (135, 4) and plus at (208, 4) of 33 x 32, so the offset's minus is centred at
// (156, 78); the tie-up switch at (5, 107), 55 x 32, centred at (32, 123); OK at 223, 196 and ESC
// at 273, 196 (40 x 35). The menu's sewing settings button is centred at (163, 38).
//
// Each seam sews the zigzag touched in the stitch grid ("Practical", "2.xml"), every stitch fed
// 0.4 mm; the tie-up stitches ("Tie-up regular", Utility "6.xml") feed 0.3, -0.3, 0.3 and 0.3 mm
// and keep the needle where it stands, so a tied-up seam's feeds begin 0.3, -0.3, 0.3, 0.3.
#include "tests/SewingRoadSupport.h"
#include "tests/SewingUserInterfaceTest.h"
#include "tests/ShownWidgetTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace setupsewingsettingsroad
{

class SetupSewingSettingsRoad : public t52sew::CSewingUserInterfaceTest
{
protected:
    SetupSewingSettingsRoad() : CSewingUserInterfaceTest("SetupSewingRoad") {}

    // On the window thread: the setup page shown (-1: no setup window).
    int setupPage()
    {
        UICKR7::CUIWinSetup* window = mainApp->getSetup()->getWindow();
        UIF::CUIFCardDeck* deck = window != nullptr ? window->getPageDeck() : nullptr;
        if (deck == nullptr)
            return -1;
        return t52process::shownCardIndex(deck);
    }
    bool sewing() { return mainApp->getCurrentSubApp() == mainApp->getSewing(); }

    // The setup key, the menu's sewing settings button: the page shows.
    void openSewingSettings()
    {
        pressPanelKey(508, 0, 500);
        ASSERT_TRUE(settle([&] { return setupPage() == 0; })) << "the menu; " << lastMode();
        touchScreen(163, 38, 300);
        ASSERT_TRUE(settle([&] { return setupPage() == 3; })) << "the sewing settings page";
    }
    // OK (which saves the settings), then the menu's ESC: Sewing again.
    void confirmAndLeave()
    {
        touchScreen(243, 213, 300);
        ASSERT_TRUE(settle([&] { return setupPage() == 0; })) << "OK leads to the menu";
        touchScreen(293, 213, 300);
        ASSERT_TRUE(settle([&] { return sewing(); }, 5000)) << "ESC leads to Sewing";
        ASSERT_TRUE(bootStitchShown());
    }
    static float published(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return PARI::CParameter::hasValue(p, PARI::TEMP, true)
                   ? p->getValue(PARI::TEMP, true)->getFloat()
                   : -1000.0F;
    }
    // The work feeds of a zigzag seam sewn with the pedal for about two seconds.
    std::vector<double> feedsOfASeam()
    {
        // The zigzag touched in the stitch grid, as the seams of the machine's roads sew it.
        PegPoint cell{-1, -1};
        onWin([&] { cell = t52process::sewingGridCell(mainApp, "2"); });
        EXPECT_GE(cell.x, 0);
        touchScreen(cell.x, cell.y, 500);
        return pedalSeamFeeds();
    }
    // Whether the seam's feeds begin with the four tie-up stitches (0.3, -0.3, 0.3, 0.3) and
    // go on with the zigzag's 0.4; false when every feed is the zigzag's.
    static bool tiedUp(const std::vector<double>& feeds)
    {
        const double tieUps[] = {0.3, -0.3, 0.3, 0.3};
        bool first = feeds.size() > 4;
        for (size_t i = 0; i < feeds.size(); ++i)
        {
            const double expected = i < 4 ? tieUps[i] : 0.4;
            first = first && std::fabs(feeds[i] - expected) < 1e-4;
        }
        bool zigzag = true;
        for (double feed : feeds)
            zigzag = zigzag && std::fabs(feed - 0.4) < 1e-4;
        EXPECT_TRUE(first || zigzag) << "neither tied up nor the zigzag alone";
        return first;
    }
};

// The tie-up switch decides whether the seam begins with the tie-up stitches: a seam with the
// switch as the machine ships it (off) feeds only forward; the switch touched on and confirmed,
// the next seam starts with the tie-up stitches, their backward feed among them; touched off
// again, the seam after feeds only forward.
TEST_F(SetupSewingSettingsRoad, TheTieUpSwitchDecidesWhetherTheSeamIsTiedUp)
{
    ASSERT_TRUE(bootStitchShown());
    EXPECT_EQ(published(PARI::TAV_TIE_UP_STITCHES_ENABLED), 0.0F);
    std::vector<double> feeds = feedsOfASeam();
    ASSERT_FALSE(feeds.empty()) << "the pedal sewed nothing";
    EXPECT_FALSE(tiedUp(feeds)) << "switch off";

    openSewingSettings();
    touchScreen(32, 123, 300);
    EXPECT_EQ(published(PARI::TAV_TIE_UP_STITCHES_ENABLED), 1.0F);
    confirmAndLeave();
    feeds = feedsOfASeam();
    ASSERT_FALSE(feeds.empty());
    EXPECT_TRUE(tiedUp(feeds)) << "switch on: the tie-up stitches";

    openSewingSettings();
    touchScreen(32, 123, 300);
    EXPECT_EQ(published(PARI::TAV_TIE_UP_STITCHES_ENABLED), 0.0F);
    confirmAndLeave();
    feeds = feedsOfASeam();
    ASSERT_FALSE(feeds.empty());
    EXPECT_FALSE(tiedUp(feeds)) << "switch off again";
}

// The thread tension offset's minus goes below 0 in steps of 0.025 and stops at the set's lower
// limit, -0.5, twenty steps down; confirmed, the offset is kept after the machine is switched
// off and on.
TEST_F(SetupSewingSettingsRoad, TheOffsetGoesDownToItsLowerLimitAndIsKept)
{
    ASSERT_TRUE(bootStitchShown());
    EXPECT_EQ(published(PARI::SEW_THREAD_TENSION_OFFSET), 0.0F);
    openSewingSettings();
    touchScreen(156, 78, 200);
    EXPECT_NEAR(published(PARI::SEW_THREAD_TENSION_OFFSET), -0.025F, 1e-4);
    for (int step = 1; step < 25; ++step)
        touchScreen(156, 78, 100);
    EXPECT_NEAR(published(PARI::SEW_THREAD_TENSION_OFFSET), -0.5F, 1e-4);
    confirmAndLeave();
    restartMachine();
    EXPECT_NEAR(published(PARI::SEW_THREAD_TENSION_OFFSET), -0.5F, 1e-4) << "after a restart";
}

} // namespace setupsewingsettingsroad
