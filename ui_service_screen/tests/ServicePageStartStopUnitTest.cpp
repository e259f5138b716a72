// Pages 6l and 6m with the shipped scripts, touched as a technician does on the booted machine in
// Service, whose simulator panel has no start-stop slider: what ends each page on the running
// machine, as the README's table of pages without a panel control says.
//
// Expected, from the shipped scripts: 6l asks for the slider's lower end and 3 s later for its
// upper end; with the slider standing where it stood both ends are the same reading, the range
// is empty and the calibration fails 3 s later ("Test failed!", ESC alone). 6m runs the motor
// while the start key is held and passes once it is let go ("Successful!", OK and ESC); without
// the key it fails after its 300 waits of 100 ms.
#include "ServiceWindowFixture.h"

#include "ui_subapps/UICSrc/CUICSrcWinService.h"

#include <string>

namespace servicewindowtest
{

class ServicePageStartStopUnit : public CServiceWindowTest
{
protected:
    // The adjustments menu's tile of the sub-mode: "6" on the main menu, then the tile.
    void openFromMenu(int tileX, int tileY, int subMode)
    {
        touch(212 + 48, 84 + 23); // "6"
        ASSERT_EQ(menuCard(), 4);
        touch(tileX + 27, 30 + tileY + 25);
        ASSERT_TRUE(waitForSubMode(subMode));
    }
    // The page's status line, then which of OK and ESC it offers.
    std::string shows(int subMode, int okRow, int escRow)
    {
        return onWinGet<std::string>([&] {
            const char* text = window->getScriptRunner()->getTextProvider()->getText();
            const Layout::SPageKey page = Layout::testPage(subMode);
            return std::string(text != nullptr ? text : "") +
                   (pageRow(page, okRow)->isVisible() ? ", OK" : "") +
                   (pageRow(page, escRow)->isVisible() ? ", ESC" : "");
        });
    }
    // Steps the clock until the page shows the text; false after ms.
    bool waitForShows(int subMode, int okRow, int escRow, const std::string& text, int ms)
    {
        for (int t = 0; t <= ms; t += 100)
        {
            if (shows(subMode, okRow, escRow) == text)
                return true;
            stepMs(100);
        }
        return false;
    }
};

TEST_F(ServicePageStartStopUnit, TheCalibrationWithTheSliderWhereItStandsFails)
{
    openFromMenu(72, 108, SYMI::CalibrateStartStopUnit); // "l"
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"}) << "6l starts when shown";
    EXPECT_EQ(shows(78, 3, 4), "Push the slider to its lower end");
    ASSERT_TRUE(waitForShows(78, 3, 4, "Push the slider to its upper end", 3500));
    ASSERT_TRUE(waitForShows(78, 3, 4, "Test failed!, ESC", 3500)) << shows(78, 3, 4);
    touch(273 + 20, 196 + 17); // ESC
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(menuCard(), 4);
}

TEST_F(ServicePageStartStopUnit, TheUnitTestPassesOnTheStartKeyAndFailsWithoutIt)
{
    openFromMenu(132, 108, SYMI::TestStartStopUnit); // "m"
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"}) << "6m starts when shown";
    stepMs(500);
    pressPanelStartKey(2000);
    ASSERT_TRUE(waitForShows(79, 7, 3, "Successful!, OK, ESC", 3000)) << shows(79, 7, 3);
    touch(223 + 20, 196 + 17); // OK
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));

    // The upper shaft security falls back 500 ms after the drive's stop; then "m" again, the key
    // left alone.
    stepMs(3000);
    touch(132 + 27, 30 + 108 + 25);
    ASSERT_TRUE(waitForSubMode(SYMI::TestStartStopUnit));
    ASSERT_TRUE(waitForShows(79, 7, 3, "Test failed!, ESC", 35000)) << shows(79, 7, 3);
    touch(273 + 20, 196 + 17); // ESC
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
}

} // namespace servicewindowtest
