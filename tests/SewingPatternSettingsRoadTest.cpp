// The sewing screen's pattern settings page on the machine booted in this process on the virtual
// clock, by touches and the panel's pedal only: the stitch view's pattern area (w0427) opens the
// page, its permanent reverse key (w4569) switches the stitch to be sewn backwards, ESC shows the
// main page again, and the pedal sews a seam.
//
// The straight stitch Sewing loads at boot ("Practical" 1.xml) feeds the fabric 2.5 mm a stitch
// and may be sewn backwards: it carries the state output that allows it (false), so the key shows.
// Reversed, its segment scales Y by -1 and every work feed of the seam is -2.5 mm. The stipple
// ("Quilt" 1.xml) carries no such output, so the sewing controller publishes the reverse switch
// without a value and the key stays hidden.
#include "tests/SewingRoadSupport.h"
#include "tests/SewingUserInterfaceTest.h"
#include "tests/ShownWidgetTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace sewingpatternsettingsroad
{

class SewingPatternSettingsRoad : public t52sew::CSewingUserInterfaceTest
{
protected:
    SewingPatternSettingsRoad() : CSewingUserInterfaceTest("PatternSettingsRoad") {}

    // On the window thread: the sewing window's page shown.
    int pageHere()
    {
        return t52process::shownCardIndex(mainApp->getSewing()->getWindow()->getPageStack());
    }
    PegPoint shown(const char* name)
    {
        PegPoint at{-1, -1};
        onWin([&] { at = t52process::shownWidgetCentre(name); });
        return at;
    }
    void touchNamed(const char* name, int settleMs = 300)
    {
        const PegPoint at = shown(name);
        ASSERT_GE(at.x, 0) << "no key \"" << name << "\" on the screen";
        touchScreen(at.x, at.y, settleMs);
    }
    void openPatternSettings()
    {
        touchNamed("w0427");
        ASSERT_TRUE(settle([&] { return pageHere() == 5; })) << "the pattern settings page";
    }
    // The dialog bar's ESC (273, 196 on the screen, 40 x 35): the main page.
    void leavePatternSettings()
    {
        touchScreen(293, 213, 300);
        ASSERT_TRUE(settle([&] { return pageHere() == 0; })) << "ESC leads to the main page";
    }
    // -1000 for no value.
    static float published(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return PARI::CParameter::hasValue(p, PARI::TEMP, true)
                   ? p->getValue(PARI::TEMP, true)->getFloat()
                   : -1000.0F;
    }
    // The stitch of the cell with the text in the grid of the category shown, touched.
    void touchStitch(const char* text)
    {
        PegPoint cell{-1, -1};
        ASSERT_TRUE(settle([&] {
            cell = t52process::sewingGridCell(mainApp, text);
            return cell.x >= 0;
        })) << "no cell "
            << text;
        touchScreen(cell.x, cell.y, 500);
    }
    // Whether the seam has stitches and every one is fed by feed.
    static bool allFed(const std::vector<double>& feeds, double feed)
    {
        bool all = !feeds.empty();
        for (double f : feeds)
            all = all && std::fabs(f - feed) < 1e-4;
        return all;
    }
};

// The straight stitch: the key shows, off; the seam feeds forward. Touched on, the key's switch is
// on and the next seam feeds backwards by the same stitch length; touched off again, forward.
TEST_F(SewingPatternSettingsRoad, ThePermanentReverseKeySewsTheStraightStitchBackwards)
{
    ASSERT_TRUE(bootStitchShown());
    ASSERT_NO_FATAL_FAILURE(touchStitch("1"));
    EXPECT_EQ(published(PARI::SEW_PERMANENT_REVERSE_Y), 0.0F) << "published off by the controller";
    std::vector<double> feeds = pedalSeamFeeds();
    EXPECT_TRUE(allFed(feeds, 2.5)) << "forward: " << ::testing::PrintToString(feeds);

    openPatternSettings();
    ASSERT_GE(shown("w4569").x, 0) << "the permanent reverse key shows";
    touchNamed("w4569");
    EXPECT_TRUE(settle([] { return published(PARI::SEW_PERMANENT_REVERSE_Y) == 1.0F; }));
    leavePatternSettings();
    feeds = pedalSeamFeeds();
    EXPECT_TRUE(allFed(feeds, -2.5)) << "reversed: " << ::testing::PrintToString(feeds);

    openPatternSettings();
    touchNamed("w4569");
    EXPECT_TRUE(settle([] { return published(PARI::SEW_PERMANENT_REVERSE_Y) == 0.0F; }));
    leavePatternSettings();
    feeds = pedalSeamFeeds();
    EXPECT_TRUE(allFed(feeds, 2.5)) << "forward again: " << ::testing::PrintToString(feeds);
}

// The stipple, chosen with the quilt key and its grid's first cell: the reverse switch has no
// value and the page has no permanent reverse key.
TEST_F(SewingPatternSettingsRoad, AStitchThatMayNotBeReversedHasNoPermanentReverseKey)
{
    ASSERT_TRUE(bootStitchShown());
    pressPanelKey(505, 0, 500);
    UICSew::CUICSewControl* control = mainApp->getSewing()->getControl();
    ASSERT_TRUE(settle([&] {
        const char* device = control->getCatalogStitches()->getDeviceName();
        return device != nullptr && std::string(device) == "Quilt" &&
               control->getCatalogStitches()->hasEntries();
    })) << "the quilt stitches";
    ASSERT_NO_FATAL_FAILURE(touchStitch("1"));
    EXPECT_TRUE(settle([] { return published(PARI::SEW_PERMANENT_REVERSE_Y) == -1000.0F; }))
        << published(PARI::SEW_PERMANENT_REVERSE_Y);
    openPatternSettings();
    EXPECT_LT(shown("w4569").x, 0) << "the permanent reverse key is hidden";
    leavePatternSettings();
}

} // namespace sewingpatternsettingsroad
