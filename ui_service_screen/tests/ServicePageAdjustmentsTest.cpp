// The adjustments menu (card 4) and its pages on the booted machine in Service, touched as a
// technician does: the menu's tiles as one table of what each asks for, the balance page (89),
// the buttonhole calibration (90), the thread-cutter test (84), test sewing (card 12), the
// start-stop unit, threader and hook swing tests (79, 85, 86) and the two reset pages (96, 99).
//
// What OK and ESC ask of the machine is recorded in order on the bus thread
// (ServiceRequestRecorder.h). The second OK of a reset page sends the reset and then the OK
// confirmation: the reset was performed, so it is not reported as cancelled.
//
// The golden trees (golden/service_page_<page>.txt) are the page tables, compared line by line
// after the first run; the pictures (golden/service_page_<page>.png) were checked by eye. The
// balance page's picture shows its permanent reverse key (273, 151, grey, off): the booted
// machine's straight stitch may be sewn backwards, so the sewing controller has published
// SEW_PERMANENT_REVERSE_Y with a value; the picture was redrawn with the key and checked by eye.
#include "ServiceRequestRecorder.h"
#include "ServiceWindowFixture.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/SDDI/CNodePropertySet.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "service_mode/SRCI/CMsgSRCTestResponse.h"
#include "ui_app/UICKR7/CUISubAppZLT.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/UICSewEvents.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace servicewindowtest
{

// Passes after half a second, or fails at once when "$abort" is set before.
std::string adjustmentScript()
{
    return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"2\">"
           "<Element TYPE=\"CCmdSetVariable\"><Name>\"$abort\"</Name><Value>0</Value></Element>"
           "<Element TYPE=\"CCmdConditional\"><CommandCheck TYPE=\"CCmdCheckVariable\">"
           "<TimeoutMs>500</TimeoutMs><Name>\"$abort\"</Name><Value>1</Value></CommandCheck>"
           "<CommandSuccessful TYPE=\"CCmdFail\"></CommandSuccessful>"
           "<CommandFailed TYPE=\"NULL\"/></Element>"
           "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
}

class CServicePageAdjustmentsTest : public CServiceWindowTest
{
protected:
    // The calibrations' done flags, where no owner of the machine has published them.
    std::vector<SParameterRow> pageParameters() const override
    {
        return {{PARI::SRC_CALIBRATION_BALANCE_DONE, SParameterRow::eBool, 0.0F, 0.0F, 1.0F},
                {PARI::SRC_CALIBRATION_UFY_DONE, SParameterRow::eBool, 0.0F, 0.0F, 1.0F},
                {PARI::SRC_CALIBRATION_LMS_DONE, SParameterRow::eBool, 0.0F, 0.0F, 1.0F}};
    }
    void TearDown() override
    {
        m_requests.stop();
        CServiceWindowTest::TearDown();
    }
    void recordRequests()
    {
        m_requests.start({PARI::SRC_CALIBRATION_BALANCE_DONE, PARI::SRC_CALIBRATION_UFY_DONE,
                          PARI::SRC_CALIBRATION_LMS_DONE, PARI::TAV_UPPER_THREAD_MONITOR_IS_ON});
    }
    Lines requests() { return m_requests.take(); }

    // The main menu's "6": the adjustments menu.
    void openMenu()
    {
        touch(212 + 48, 84 + 23);
        ASSERT_EQ(menuCard(), 4);
    }
    bool visible(Layout::SPageKey page, int row)
    {
        return onWinGet<bool>([&] { return pageRow(page, row)->isVisible(); });
    }
    int deckCard(Layout::SPageKey page, int row)
    {
        return onWinGet<int>(
            [&] { return shownIndex(static_cast<UIF::CUIFCardDeck*>(pageRow(page, row))); });
    }
    // The items on the knobs' stacks.
    std::pair<size_t, size_t> knobItems()
    {
        std::pair<size_t, size_t> counts;
        onWin([&] {
            UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map = window->getMIEMapAction();
            counts = {map->findEncoder(1)->getItemCount(), map->findEncoder(2)->getItemCount()};
        });
        return counts;
    }

    CServiceRequests m_requests;
};

// A tile of the menu: its letter, its place on the screen (the card lies at y 30) and the
// sub-mode it asks for, or the menu card it shows (-1: none).
struct SAdjustmentTile
{
    const char* letter;
    int x;
    int y;
    int subMode;
    int card;
};

std::ostream& operator<<(std::ostream& out, const SAdjustmentTile& tile)
{
    return out << tile.letter;
}

const SAdjustmentTile AdjustmentTiles[] = {
    {"a", 12, 2, -1, 12},    {"b", 72, 2, 89, -1},    {"c", 132, 2, 90, -1},
    {"d", 192, 2, 84, -1},   {"e", 252, 2, 94, -1},   {"f", 12, 55, 96, -1},
    {"g", 72, 55, 99, -1},   {"h", 132, 55, 104, -1}, {"i", 192, 55, 85, -1},
    {"j", 252, 55, 102, -1}, {"k", 12, 108, 86, -1},  {"l", 72, 108, 78, -1},
    {"m", 132, 108, 79, -1}, {"n", 192, 108, 6, -1},  {"o", 252, 108, 87, -1},
};

class ServicePageAdjustmentsTiles : public CServicePageAdjustmentsTest,
                                    public ::testing::WithParamInterface<SAdjustmentTile>
{
};

// Each showing of the menu asks for Idle; a tile asks for its sub-mode once, or shows its card.
TEST_P(ServicePageAdjustmentsTiles, TheTileAsksForItsSubModeOrShowsItsCard)
{
    const SAdjustmentTile& tile = GetParam();
    archive("servicescriptsstandard.zip", {{"CalibrateStartStopUnit.xml", adjustmentScript()},
                                           {"TestStartStopUnit.xml", adjustmentScript()},
                                           {"TestThreadCutting.xml", adjustmentScript()}});
    recordRequests();
    openMenu();
    EXPECT_EQ(requests(), Lines{"enter 1"});
    touch(tile.x + 27, 30 + tile.y + 25);
    if (tile.card >= 0)
    {
        EXPECT_EQ(requests(), Lines{});
        EXPECT_EQ(menuCard(), tile.card);
        return;
    }
    EXPECT_EQ(requests(), Lines{"enter " + std::to_string(tile.subMode)});
    if (tile.subMode == 6) // served by the stitch-regulator window, not this one
        return;
    ASSERT_TRUE(waitForSubMode(tile.subMode));
    EXPECT_EQ(testCard(), tile.subMode);
    // Back from the page (the cancel, as its ESC sends it), the menu shows again and asks for
    // Idle again.
    confirm(false);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(menuCard(), 4);
    const Lines after = requests();
    EXPECT_EQ(std::count(after.begin(), after.end(), "enter 1"), 1)
        << ::testing::PrintToString(after);
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageAdjustmentsTiles,
                         ::testing::ValuesIn(AdjustmentTiles),
                         [](const ::testing::TestParamInfo<SAdjustmentTile>& info) {
                             return std::string(info.param.letter);
                         });

// OK and ESC of the pages that always show them, as recorded.
struct SAdjustmentClicks
{
    const char* name;
    int subMode;
    // The touches, in order: (x, y) on the screen.
    std::vector<std::pair<int, int>> touches;
    Lines expected;
};

std::ostream& operator<<(std::ostream& out, const SAdjustmentClicks& row)
{
    return out << row.name;
}

constexpr std::pair<int, int> OK{223 + 20, 196 + 17};
constexpr std::pair<int, int> ESC{273 + 20, 196 + 17};
// The reset pages' OK on the confirmation deck: at 221, 2 of the deck at 1 (or 0), 194.
constexpr std::pair<int, int> ResetOK{1 + 221 + 20, 194 + 2 + 17};

const SAdjustmentClicks AdjustmentClicks[] = {
    {"BalanceOK", 89, {OK}, {"confirmed OK", "change 263 true", "change 326 true", "save"}},
    {"BalanceESC", 89, {ESC}, {"confirmed Cancelled", "clear 2"}},
    {"ButtonholeOK", 90, {OK}, {"confirmed OK", "change 264 true", "save"}},
    {"ButtonholeESC", 90, {ESC}, {"confirmed Cancelled", "clear 2"}},
    {"ResetTensionsOK", 96, {ResetOK, ResetOK}, {"reset 16", "confirmed OK"}},
    {"ResetAllOK", 99, {ResetOK, ResetOK}, {"reset 12", "confirmed OK"}},
    {"ResetTensionsESC", 96, {ResetOK, ESC}, {"confirmed Cancelled"}},
    {"ResetAllESC", 99, {ResetOK, ESC}, {"confirmed Cancelled"}},
    {"HookSwingOK", 86, {OK}, {"confirmed OK"}},
    {"HookSwingESC", 86, {ESC}, {"confirmed Cancelled"}},
    {"StartStopUnitESC", 79, {ESC}, {"confirmed Cancelled"}},
};

class ServicePageAdjustmentsClicks : public CServicePageAdjustmentsTest,
                                     public ::testing::WithParamInterface<SAdjustmentClicks>
{
protected:
    // Each case opens its page from the menu of Service/Idle, where SetUp puts the screen.
    bool sharesBoot() const override { return true; }
};

TEST_P(ServicePageAdjustmentsClicks, OKAndESCAskInTheirOrder)
{
    const SAdjustmentClicks& row = GetParam();
    archive("servicescriptsstandard.zip", {{"TestStartStopUnit.xml", adjustmentScript()}});
    ASSERT_TRUE(enterSubMode(row.subMode));
    stepMs(100);
    // The buttonhole calibration runs as the page shows; its OK and ESC come back with its result
    // (on the emulated sensor, "Calibration successful").
    if (row.subMode == SYMI::CalibrationButtonhole)
    {
        const auto state = [&] {
            return onWinGet<int>(
                [&] { return static_cast<int>(window->getModelState()->getValue()); });
        };
        // Passed is state 3; before the script's first step the state is still the idle 0.
        for (int ms = 0; ms < 30000 && state() != 3; ms += 10)
            stepMs(10);
        ASSERT_EQ(state(), 3) << "the calibration passed";
    }
    recordRequests();
    for (const auto& [x, y] : row.touches)
        touch(x, y);
    EXPECT_EQ(requests(), row.expected);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
}

INSTANTIATE_TEST_SUITE_P(ServicePages, ServicePageAdjustmentsClicks,
                         ::testing::ValuesIn(AdjustmentClicks),
                         [](const ::testing::TestParamInfo<SAdjustmentClicks>& info) {
                             return std::string(info.param.name);
                         });

class ServicePageAdjustments : public CServicePageAdjustmentsTest
{
};

TEST_F(ServicePageAdjustments, ThePagesAreTheirTables)
{
    expectPageDump(Layout::menuPage(4), "service_page_adjustments_menu");
    expectPageDump(Layout::menuPage(12), "service_page_test_sewing");
    for (int subMode : {79, 84, 85, 86, 89, 90, 96, 99})
        expectPageDump(Layout::testPage(subMode), "service_page_" + std::to_string(subMode));
}

TEST_F(ServicePageAdjustments, TheMenuAndEachPageAtRest)
{
    openMenu();
    expectScreen("service_page_adjustments_menu");
    touch(12 + 27, 30 + 2 + 25);
    expectScreen("service_page_test_sewing");
    // The animation's second picture a second later; only its 48 x 40 box differs.
    stepMs(1050);
    expectScreen("service_page_test_sewing_2");
    archive("servicescriptsstandard.zip", {{"TestStartStopUnit.xml", adjustmentScript()},
                                           {"TestThreadCutting.xml", adjustmentScript()}});
    // Each from Idle, as the menu leads to it, so no test of the page before is still running.
    for (int subMode : {89, 90, 84, 79, 85, 86, 96, 99})
    {
        ASSERT_TRUE(enterSubMode(SYMI::Idle));
        stepMs(1000);
        ASSERT_TRUE(enterSubMode(subMode));
        stepMs(100);
        expectScreen("service_page_" + std::to_string(subMode));
    }
}

// The menu's page keys belong to a deck of one card: both disabled, and they do nothing.
TEST_F(ServicePageAdjustments, TheMenusPageKeysStayDisabled)
{
    openMenu();
    const Layout::SPageKey menu = Layout::menuPage(4);
    EXPECT_FALSE(onWinGet<bool>([&] { return pageRow(menu, 16)->getModel()->isEnabled(); }));
    EXPECT_FALSE(onWinGet<bool>([&] { return pageRow(menu, 17)->getModel()->isEnabled(); }));
    touch(168 + 20, 30 + 166 + 17);
    EXPECT_EQ(deckCard(menu, 2), 0);
    EXPECT_EQ(menuCard(), 4);
}

// The balance page maps knob 1 to the feed-dog balance and knob 2 to the upper-feed balance while
// it shows, one mapping each, and gives both back when it is left.
TEST_F(ServicePageAdjustments, TheBalancePageHoldsBothKnobsWhileItShows)
{
    const std::pair<size_t, size_t> before = knobItems();
    ASSERT_TRUE(enterSubMode(SYMI::AdjustmentBalance));
    EXPECT_EQ(knobItems(), std::make_pair(before.first + 1, before.second + 1));
    confirm(false);
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(knobItems(), before);
    ASSERT_TRUE(enterSubMode(SYMI::AdjustmentBalance));
    EXPECT_EQ(knobItems(), std::make_pair(before.first + 1, before.second + 1));
}

// The balance stitches of the page's list, 14 of them (the shipped one and 13 stored beside it),
// six at a time: 0 to 5, 6 to 11, 12 and 13 (the other four items not shown), the back key
// disabled at the start and the forward key at the end. A touched entry goes to the sewing
// control, and the list's selection returns to -1.
TEST_F(ServicePageAdjustments, TheBalanceListPagesThroughItsStitchesAndHandsATouchedOneOn)
{
    onPeer([] {
        SDDI::CSynchronousStorageDeviceCatalog catalog("SrcFeedDogBalanceStitches");
        ASSERT_FALSE(catalog.getRootFolder().isNull());
        for (int i = 2; i <= 14; ++i)
            EXPECT_FALSE(
                catalog
                    .createEntry(catalog.getRootFolder(), "B" + std::to_string(100 + i),
                                 SDDI::CNodePropertySetHandle(new SDDI::CNodePropertySet()))
                    .isNull());
    });
    const Layout::SPageKey page = Layout::testPage(89);
    ASSERT_TRUE(enterSubMode(SYMI::AdjustmentBalance));
    auto list = [&]() -> UIF::CUIFList* { return static_cast<UIF::CUIFList*>(pageRow(page, 5)); };
    ASSERT_TRUE(settle([&] { return list()->getValueModel()->getMaximum() == 13.0F; }));
    struct SWindow
    {
        int first;
        int shown; // items shown
        bool back;
        bool forward;
    };
    const auto expectWindow = [&](const SWindow& w) {
        SCOPED_TRACE("from " + std::to_string(w.first));
        onWin([&] {
            EXPECT_EQ(list()->getFirstValue(), w.first);
            for (int item = 0; item < 6; ++item)
                EXPECT_EQ(pageRow(page, 6 + item)->isVisible(), item < w.shown) << item;
            EXPECT_EQ(pageRow(page, 12)->getModel()->isEnabled(), w.back) << "back key";
            EXPECT_EQ(pageRow(page, 13)->getModel()->isEnabled(), w.forward) << "forward key";
        });
    };
    expectWindow({0, 6, false, true});
    press([&] { return pageRow(page, 13); });
    expectWindow({6, 6, true, true});
    press([&] { return pageRow(page, 13); });
    expectWindow({12, 2, true, false});
    press([&] { return pageRow(page, 13); });
    expectWindow({12, 2, true, false});
    press([&] { return pageRow(page, 12); });
    expectWindow({6, 6, true, true});

    // The shipped stitch comes first: back at the start, its item hands it on.
    press([&] { return pageRow(page, 12); });
    expectWindow({0, 6, false, true});
    std::vector<std::string> events;
    std::mutex mutex;
    onWin([&] {
        window->getApp()->getControl()->setEventObserver([&](const OMEvent& event) {
            if (const auto* select =
                    dynamic_cast<const UICSew::evUICSewSelectCatalogEntry*>(&event))
            {
                std::lock_guard<std::mutex> lock(mutex);
                events.push_back(select->entry.isNull() ? "-" : select->entry->getName());
            }
        });
    });
    press([&] { return pageRow(page, 6); });
    stepMs(300);
    onWin([&] { window->getApp()->getControl()->setEventObserver({}); });
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(events, std::vector<std::string>{"1.xml"});
    }
    EXPECT_EQ(onWinGet<float>([&] { return list()->getValueModel()->getValue(); }), -1.0F);
}

// With its device emptied the balance list shows no item and no scroll key, and a touch where
// the first item stands hands nothing to the sewing control.
TEST_F(ServicePageAdjustments, AnEmptyBalanceDeviceListsNothing)
{
    onPeer([] {
        SDDI::CSynchronousStorageDeviceCatalog catalog("SrcFeedDogBalanceStitches");
        ASSERT_FALSE(catalog.getRootFolder().isNull());
        catalog.deleteEntries(catalog.getRootFolder(), true);
        EXPECT_EQ(catalog.countEntries(catalog.getRootFolder(), true), 0);
    });
    const Layout::SPageKey page = Layout::testPage(89);
    ASSERT_TRUE(enterSubMode(SYMI::AdjustmentBalance));
    stepMs(500);
    onWin([&] {
        auto* list = static_cast<UIF::CUIFList*>(pageRow(page, 5));
        EXPECT_EQ(list->getValueModel()->getMaximum(), -1.0F);
        for (int item = 0; item < 6; ++item)
            EXPECT_FALSE(pageRow(page, 6 + item)->isVisible()) << item;
        EXPECT_FALSE(pageRow(page, 12)->isVisible()) << "back key";
        EXPECT_FALSE(pageRow(page, 13)->isVisible()) << "forward key";
    });
    int selections = 0;
    onWin([&] {
        window->getApp()->getControl()->setEventObserver([&](const OMEvent& event) {
            if (dynamic_cast<const UICSew::evUICSewSelectCatalogEntry*>(&event) != nullptr)
                ++selections;
        });
    });
    touch(6 + 4 + 20, 144 + 25); // where the first item would stand
    stepMs(300);
    onWin([&] { window->getApp()->getControl()->setEventObserver({}); });
    EXPECT_EQ(selections, 0);
}

// Page 6d starts its test when it shows and stops it when it is left, also after a pass; OK only
// on "Test done".
TEST_F(ServicePageAdjustments, TheThreadCutterPageStartsOnShowAndStopsOnLeaving)
{
    archive("servicescriptsstandard.zip", {{"TestThreadCutting.xml", adjustmentScript()}});
    const Layout::SPageKey page = Layout::testPage(84);
    ASSERT_TRUE(enterSubMode(SYMI::TestThreadCutting));
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_EQ(deckCard(page, 6), 1);
    EXPECT_FALSE(visible(page, 13));
    for (int ms = 0; ms < 2000 && deckCard(page, 6) != 3; ms += 10)
        stepMs(10);
    EXPECT_EQ(deckCard(page, 6), 3);
    EXPECT_TRUE(visible(page, 13));
    EXPECT_TRUE(visible(page, 12));
    touch(223 + 20, 194 + 2 + 17); // OK of "Test done"
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(srcCommands.take(), Lines{"eStop"});
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed OK", "change Service::Idle"}));
}

// Left by the ESC of "Test failed!", page 6d stops its test as after a pass.
TEST_F(ServicePageAdjustments, TheThreadCutterPageStopsItsTestWhenLeftAfterAFailure)
{
    archive("servicescriptsstandard.zip",
            {{"TestThreadCutting.xml", "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
                                       "<Element TYPE=\"CCmdFail\"></Element>"
                                       "</Commands></CCmdComposite>\r\n</OBJECT>\r\n"}});
    const Layout::SPageKey page = Layout::testPage(84);
    ASSERT_TRUE(enterSubMode(SYMI::TestThreadCutting));
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    for (int ms = 0; ms < 2000 && deckCard(page, 6) != 4; ms += 10)
        stepMs(10);
    ASSERT_EQ(deckCard(page, 6), 4) << "Test failed!";
    EXPECT_FALSE(visible(page, 13)) << "no OK";
    touch(273 + 20, 194 + 2 + 17); // ESC of "Test failed!"
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(srcCommands.take(), Lines{"eStop"});
    EXPECT_EQ(modeMessages().take(), (Lines{"confirmed Cancelled", "change Service::Idle"}));
}

// A reset page left with its question shown comes back on its first card; ESC there resets
// nothing.
TEST_F(ServicePageAdjustments, AResetPageComesBackOnItsFirstCard)
{
    const Layout::SPageKey page = Layout::testPage(99);
    ASSERT_TRUE(enterSubMode(SYMI::ResetToFactoryTAV));
    EXPECT_EQ(deckCard(page, 5), 0);
    touch(ResetOK.first - 1, ResetOK.second);
    EXPECT_EQ(deckCard(page, 5), 1);
    ASSERT_TRUE(enterSubMode(SYMI::ResetTension));
    ASSERT_TRUE(enterSubMode(SYMI::ResetToFactoryTAV));
    EXPECT_EQ(deckCard(page, 5), 0);
}

// Card 12: the eye switches the upper-thread monitor, which the main menu switched on; the
// animation beside it changes every second and starts on its first picture when shown.
TEST_F(ServicePageAdjustments, TestSewingSwitchesTheMonitorAndAnimatesTheThread)
{
    openMenu();
    touch(12 + 27, 30 + 2 + 25);
    ASSERT_EQ(menuCard(), 12);
    const Layout::SPageKey card = Layout::menuPage(12);
    EXPECT_EQ(value(PARI::TAV_UPPER_THREAD_MONITOR_IS_ON), 1.0F);
    EXPECT_EQ(deckCard(card, 6), 0);
    stepMs(1050);
    EXPECT_EQ(deckCard(card, 6), 1);
    stepMs(1000);
    EXPECT_EQ(deckCard(card, 6), 0);
    recordRequests();
    touch(138 + 89 + 24, 83 + 6 + 20); // the eye
    EXPECT_EQ(requests(), Lines{"change 90 false"});
    // ESC: the adjustments menu, and back on card 12 the animation starts again.
    stepMs(1000);
    touch(273 + 20, 196 + 17);
    EXPECT_EQ(menuCard(), 4);
    touch(12 + 27, 30 + 2 + 25);
    EXPECT_EQ(deckCard(card, 6), 0);
}

// Page 6i's position field reads the "PFP-Pos" observable, which the presser-foot-pressure
// stepper registers at boot: its line alone, from the registry's next refresh.
TEST_F(ServicePageAdjustments, TheThreaderPagesPositionShowsThePresserFootsObservable)
{
    const Layout::SPageKey page = Layout::testPage(85);
    const auto shown = [&] {
        return onWinGet<std::string>([&] {
            UIF::CUIFWidget* field = pageRow(page, 9);
            field->getModel()->prepareDraw(field);
            UIF::IUIFTextProvider* provider = field->getModel()->getTextProvider();
            const char* text = provider != nullptr ? provider->getText() : nullptr;
            return std::string(text != nullptr ? text : "");
        });
    };
    ASSERT_TRUE(enterSubMode(SYMI::TestThreader));
    stepMs(1100);
    EXPECT_EQ(shown(), "PFP-Pos: 0");
}

// Card 12's monitor switch and eye show only while parameter 90 has a value: the test's owner
// takes 90 over and publishes it without one, then with one again.
TEST_F(ServicePageAdjustments, TestSewingHidesTheMonitorSwitchAndEyeWhileTheMonitorHasNoValue)
{
    openMenu();
    touch(12 + 27, 30 + 2 + 25);
    ASSERT_EQ(menuCard(), 12);
    const Layout::SPageKey card = Layout::menuPage(12);
    EXPECT_TRUE(visible(card, 4));
    EXPECT_TRUE(visible(card, 5));
    onPeer([&] {
        EXPECT_TRUE(owner->own(
            {PARI::TAV_UPPER_THREAD_MONITOR_IS_ON, SParameterRow::eBool, 1.0F, 0.0F, 1.0F}, true));
        owner->send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::TAV_UPPER_THREAD_MONITOR_IS_ON)));
    });
    stepMs(100);
    EXPECT_FALSE(visible(card, 4)) << "the switch, without a value";
    EXPECT_FALSE(visible(card, 5)) << "the eye, without a value";
    onPeer([&] { EXPECT_TRUE(owner->publish(PARI::TAV_UPPER_THREAD_MONITOR_IS_ON, 0.0F)); });
    stepMs(100);
    EXPECT_TRUE(visible(card, 4));
    EXPECT_TRUE(visible(card, 5));
}

// Page 6m starts its test when it shows and offers ESC at all times.
TEST_F(ServicePageAdjustments, TheStartStopUnitPageStartsOnShowAndAlwaysOffersESC)
{
    archive("servicescriptsstandard.zip", {{"TestStartStopUnit.xml", adjustmentScript()}});
    const Layout::SPageKey page = Layout::testPage(79);
    ASSERT_TRUE(enterSubMode(SYMI::TestStartStopUnit));
    EXPECT_EQ(srcCommands.take(), Lines{"eStart"});
    EXPECT_TRUE(visible(page, 3));
    EXPECT_FALSE(visible(page, 7));
    stepMs(1000);
    EXPECT_TRUE(visible(page, 3));
    EXPECT_TRUE(visible(page, 7));
}

// The feed-dog balance row on the machine's own value (161: -10 to 10, default 0, FFY1.xml): the
// plus key held repeats up to the maximum and stays there, the row's minus key pale cyan while the
// value is not the default; the reset key gives back the default, the value the thin bar shows,
// and the plain face; knob 1 runs over the whole range in 120 degrees (32 ticks of 96
// a turn).
TEST_F(ServicePageAdjustments, TheBalanceRowsKeysResetAndKnobKeepToTheRange)
{
    const Layout::SPageKey page = Layout::testPage(89);
    const int id = PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT;
    ASSERT_TRUE(enterSubMode(SYMI::AdjustmentBalance));
    ASSERT_EQ(value(id), 0.0F);
    const auto face = [&] {
        stepMs(50);
        return onWinGet<int>([&] { return pageRow(page, 16)->getVisualState(); });
    };
    EXPECT_EQ(face(), UIF::eVisualNormal) << "at its default the row has its plain face";
    hold([&] { return pageRow(page, 17); }, 8000);
    EXPECT_EQ(value(id), 10.0F);
    EXPECT_EQ(face(), UIF::eVisualHighlighted) << "changed, the row's keys are pale cyan";
    hold([&] { return pageRow(page, 17); }, 1000);
    EXPECT_EQ(value(id), 10.0F) << "held at the maximum it stays";
    press([&] { return pageRow(page, 18); });
    stepMs(100);
    EXPECT_EQ(value(id), 0.0F) << "the reset gives the default back";
    EXPECT_EQ(face(), UIF::eVisualNormal) << "and ends the pale-cyan face";
    turnKnob(1, -64);
    EXPECT_EQ(value(id), -10.0F);
    turnKnob(1, 32);
    EXPECT_EQ(value(id), 10.0F) << "120 degrees: the whole range";
}

// Page 6c follows the test response: ESC is hidden while the calibration runs or steps (1, 2),
// OK is shown in every state. The archive's calibration member does nothing here, so only the
// responses the test sends reach the page.
TEST_F(ServicePageAdjustments, TheButtonholePageHidesESCOnlyWhileTheCalibrationRunsOrSteps)
{
    archive("servicescriptsstandard.zip", {{"CalibrateLMSSubmode.xml", adjustmentScript()}});
    const Layout::SPageKey page = Layout::testPage(90);
    ASSERT_TRUE(enterSubMode(SYMI::CalibrationButtonhole));
    stepMs(1000);
    for (int response : {1, 2, 3, 4, 0})
    {
        onPeer([response] {
            SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender sender;
            sender.send(response);
        });
        stepMs(50);
        EXPECT_EQ(deckCard(page, 14), response);
        EXPECT_TRUE(visible(page, 6)) << "OK, response " << response;
        EXPECT_EQ(visible(page, 7), response != 1 && response != 2) << "ESC, response " << response;
    }
}

// Page 6c's OK records the calibration as done only after "Calibration successful": after
// "Calibration failed!" it confirms and saves, and leaves SRC_CALIBRATION_LMS_DONE as it was.
TEST_F(ServicePageAdjustments, TheButtonholePagesOKRecordsTheCalibrationOnlyAfterItPassed)
{
    archive("servicescriptsstandard.zip", {{"CalibrateLMSSubmode.xml", adjustmentScript()}});
    const struct
    {
        int32_t response;
        Lines expected;
    } outcomes[] = {{4, {"confirmed OK", "save"}},
                    {3, {"confirmed OK", "change 264 true", "save"}}};
    for (const auto& outcome : outcomes)
    {
        SCOPED_TRACE(outcome.response);
        ASSERT_TRUE(enterSubMode(SYMI::CalibrationButtonhole));
        stepMs(1000);
        onPeer([&] {
            SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender sender;
            sender.send(outcome.response);
        });
        stepMs(50);
        recordRequests();
        touch(223 + 20, 196 + 17);
        EXPECT_EQ(requests(), outcome.expected);
        m_requests.stop();
        ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    }
}

// The shipped thread-cutter test from the menu's "d": after the panel's start key it runs the
// cut in three steps, each waiting in Stepping with its instruction in the message field until
// the thread-cutter key (8, a head key the panel does not show, sent as the key input sends it)
// is pressed; after the last it passes, "Test done" offers OK and the message field, which other
// pages show too, is empty again.
TEST_F(ServicePageAdjustments, TheShippedThreadCutterTestStepsOncePerThreadCutterKey)
{
    const Layout::SPageKey page = Layout::testPage(84);
    const auto message = [&] {
        return onWinGet<std::string>([&] {
            const char* text = pageRow(page, 16)->getModel()->getTextProvider()->getText();
            return std::string(text != nullptr ? text : "");
        });
    };
    const auto waitFor = [&](const std::function<bool()>& done) {
        for (int ms = 0; ms < 10000 && !done(); ms += 10)
            stepMs(10);
        return done();
    };
    openMenu();
    touch(192 + 27, 30 + 2 + 25); // "d"
    ASSERT_TRUE(waitForSubMode(SYMI::TestThreadCutting));
    ASSERT_TRUE(waitFor([&] { return message() == "Press the start key"; }))
        << "\"" << message() << "\", card " << deckCard(page, 6) << ", status \""
        << onWinGet<std::string>([&] {
               const char* text = window->getScriptRunner()->getTextProvider()->getText();
               return std::string(text != nullptr ? text : "");
           })
        << "\"";
    pressPanelKey(6, 100); // held for a tenth of a second, as a finger does
    const char* const steps[] = {"Press Thread Cutter: the console catches the thread",
                                 "Press Thread Cutter: the console cuts the thread",
                                 "Press Thread Cutter: the console returns"};
    for (const char* step : steps)
    {
        ASSERT_TRUE(waitFor([&] { return deckCard(page, 6) == 2 && message() == step; }))
            << step << ": card " << deckCard(page, 6) << ", \"" << message() << "\"";
        // Without the key the step waits.
        stepMs(1000);
        EXPECT_EQ(deckCard(page, 6), 2);
        EXPECT_EQ(message(), step);
        pressKey(8);
    }
    ASSERT_TRUE(waitFor([&] { return deckCard(page, 6) == 3; })) << deckCard(page, 6);
    EXPECT_TRUE(waitFor([&] { return message().empty(); })) << message();
    EXPECT_TRUE(visible(page, 13)) << "OK of \"Test done\"";
}

// The shipped thread-cutter test that fails (no start key within its 30 s) clears its
// instruction as well: the message field is empty when the failure shows.
TEST_F(ServicePageAdjustments, TheShippedThreadCutterTestClearsItsInstructionWhenItFails)
{
    const Layout::SPageKey page = Layout::testPage(84);
    const auto message = [&] {
        return onWinGet<std::string>([&] {
            const char* text = pageRow(page, 16)->getModel()->getTextProvider()->getText();
            return std::string(text != nullptr ? text : "");
        });
    };
    openMenu();
    touch(192 + 27, 30 + 2 + 25); // "d"
    ASSERT_TRUE(waitForSubMode(SYMI::TestThreadCutting));
    for (int ms = 0; ms < 10000 && message() != "Press the start key"; ms += 10)
        stepMs(10);
    ASSERT_EQ(message(), "Press the start key");
    for (int s = 0; s < 40 && deckCard(page, 6) != 4; ++s)
        stepMs(1000);
    EXPECT_EQ(deckCard(page, 6), 4) << "failed";
    EXPECT_EQ(message(), "");
}

// The shipped start-stop unit test from the menu's "m": the panel's start key held runs the main
// motor at the slider's speed; its release stops the motor and the test passes, so OK shows.
TEST_F(ServicePageAdjustments, TheShippedStartStopUnitTestPassesAfterAPressAndARelease)
{
    const Layout::SPageKey page = Layout::testPage(79);
    openMenu();
    touch(132 + 27, 30 + 108 + 25); // "m"
    ASSERT_TRUE(waitForSubMode(SYMI::TestStartStopUnit));
    stepMs(500);
    EXPECT_FALSE(visible(page, 7));
    const PegPoint key = panelKey(6);
    pointerAt(key.x, key.y, true);
    // The script looks at the key every 100 ms and the motor then ramps up; under a sanitizer on
    // a busy machine the motor had not turned 5 s after the press, so the key is held until the
    // motor turns (20 s at most) and half a second more.
    for (int ms = 0; ms < 20000 && value(PARI::TAV_CURRENT_SPEED) <= 0.0F; ms += 10)
        stepMs(10);
    stepMs(500);
    EXPECT_GT(value(PARI::TAV_CURRENT_SPEED), 0.0F) << "the motor turns while the key is held";
    EXPECT_FALSE(visible(page, 7));
    pointerAt(key.x, key.y, false);
    for (int ms = 0; ms < 5000 && !visible(page, 7); ms += 10)
        stepMs(10);
    EXPECT_TRUE(visible(page, 7)) << "OK after the pass";
    for (int ms = 0; ms < 3000 && value(PARI::TAV_CURRENT_SPEED) != 0.0F; ms += 10)
        stepMs(10);
    EXPECT_EQ(value(PARI::TAV_CURRENT_SPEED), 0.0F) << "the motor stands";
}

// Tile "n" without a stitch-regulator foot: the stitch-regulator window comes up and the foot's
// controller asks the user to check the foot. That box opens while the mode changes, before the
// window is built, and stays in front of it (service_adjustments_check_foot.png, checked by
// eye: the yellow box with the text of "ASL_CAslConfigurations" and its OK). While it is open
// it holds the panel's keys; its OK closes it, and the previous-mode key (head key 18, code 521)
// takes the technician back to Service/Idle, where the service window, closed for the
// stitch-regulator window and built anew, shows its main menu.
TEST_F(ServicePageAdjustments,
       TheStitchRegulatorTileWithoutAFootSaysSoAndThePreviousModeKeyLeadsBack)
{
    openMenu();
    touch(192 + 27, 30 + 108 + 25);
    ASSERT_TRUE(settle([&] {
        return mainApp->getCurrentSubApp() == static_cast<UICI::IUISubApp*>(mainApp->getZLT());
    }));
    ASSERT_EQ(lastMode(), "2/6");
    stepMs(500);
    expectScreen("service_adjustments_check_foot");
    pressPanelKey(521, 0, 500);
    EXPECT_EQ(lastMode(), "2/6") << "the box holds the keys";

    touch(273 + 20, 196 + 17);
    stepMs(200);
    pressPanelKey(521, 0, 500);
    ASSERT_TRUE(settle([&] { return mainApp->getCurrentSubApp() == service; }));
    EXPECT_EQ(lastMode(), "2/1");
    ASSERT_TRUE(waitForSubMode(SYMI::Idle));
    EXPECT_EQ(rootCard(), 0);
    EXPECT_EQ(menuCard(), 0);
}

} // namespace servicewindowtest
