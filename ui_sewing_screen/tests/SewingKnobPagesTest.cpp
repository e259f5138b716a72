// The sewing window's knob pages on the booted machine: balance (card 1), needle and stitch
// plate (4), thread tension (6), presser-foot pressure (9) and the orientation angles (11, 12).
// Their trees against golden text, what ESC and OK ask of the parameter owners, the knobs while a
// page shows and after it, and what each page shows for the values that matter.
//
// The golden texts golden/sewing_<page>_page.txt follow the pages' tables row by row: positions,
// style classes, help names, looks (a template's states with its pictures and text, or the custom
// look as written), the flag 0x8000 on the rows the tables call transparent, the models (a
// parameter by id, the decks' own value models with their maximum at minimum + cards - 1, the
// derived models by class) and the actions in the order the tables give them, with every click
// to page 0 ("select 0") after the button's own actions. The models' values are those of the
// fixture's rows for these pages (knobPageParameters).
//
// The golden pictures were drawn on their first run and checked by eye: the feed card with its two
// empty drawings, the knob displays and the tabs; the upper-feed card reading "3" beside the knob,
// the red bar over the blue feed dog; the needle page with "2.0" cyan and the 8.0 enabled, as
// the needle's range 0 to 9 allows (redrawn when the rows took the machine's range); the
// tension page with the middle picture and the red bars, then deviated (a bigger picture, the
// default bar grey) with the offset panel framed below; the pressure page with its scale, then
// the raised foot over the fabric and the raised-foot icon in the bar; the pattern angle page
// with the 90 degree button cyan and both angle pages with their eight buttons round the dial.
#include "SewingWindowFixture.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"

#include <cmath>

namespace sewingwindowtest
{

class SewingKnobPages : public CSewingWindowTest
{
protected:
    std::vector<SParameterRow> pageParameters() const override { return knobPageParameters(); }

    void SetUp() override
    {
        CSewingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const SParameterRow& row : knobPageParameters())
            ASSERT_TRUE(owner->owns(row.id)) << "parameter " << row.id;
    }

    // Whether a widget of a page shows itself highlighted (a value button: its value is the
    // parameter's), enabled; window thread inside.
    bool highlighted(int page, int number)
    {
        bool on = false;
        onWin([&] { on = pageRow(page, number)->isHighlighted(); });
        return on;
    }
    bool enabled(int page, int number)
    {
        bool on = false;
        onWin([&] { on = pageRow(page, number)->isEnabled(); });
        return on;
    }
    int card(int page, int deckRow)
    {
        int index = -1;
        onWin(
            [&] { index = shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(pageRow(page, deckRow))); });
        return index;
    }
    // The upper-feed tab of the balance page's feed card, touched beside its icon: a touch on the
    // icon panel stays with the panel.
    void pressUpperFeedTab()
    {
        int x = 0, y = 0;
        onWin([&] {
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            x = pageRow(1, 16)->mReal.left + 36 - screen.left;
            y = pageRow(1, 16)->mReal.top + 17 - screen.top;
        });
        touch(x, y);
    }
    // The items on the knobs' stacks, knob 1 then 2.
    std::pair<size_t, size_t> knobStacks()
    {
        std::pair<size_t, size_t> counts;
        onWin([&] {
            auto* map = window->getMIEMapAction();
            ASSERT_NE(map, nullptr);
            ASSERT_NE(map->findEncoder(1), nullptr);
            ASSERT_NE(map->findEncoder(2), nullptr);
            counts = {map->findEncoder(1)->getItemCount(), map->findEncoder(2)->getItemCount()};
        });
        return counts;
    }
};

TEST_F(SewingKnobPages, EachPageDumpsAsItsGolden)
{
    const struct
    {
        int page;
        const char* golden;
    } pages[] = {
        {1, "sewing_balance_page"},        {4, "sewing_needle_page"},
        {6, "sewing_thread_tension_page"}, {9, "sewing_presser_foot_pressure_page"},
        {11, "sewing_pattern_angle_page"}, {12, "sewing_combination_angle_page"},
    };
    for (const auto& p : pages)
    {
        SCOPED_TRACE(p.golden);
        std::string text;
        onWin([&] { text = UICKR7::CWindowDump::dump(pageRow(p.page, 1)); });
        windowtest::expectGoldenText(text, p.golden, GoldenFolder);
    }
}

namespace
{

using Requests = std::vector<std::pair<int, float>>;

// A page's ESC and OK buttons (rows of the page), and the card tab to press first, if any.
struct SExit
{
    int page;
    int tab;
    int esc;
    int ok;
};

} // namespace

// One table over the pages: after the changes, ESC asks for each saved parameter once with its
// value at the showing (the balance page all three after one change, the needle page both), and
// page 0 shows; OK asks for nothing and the change stays. A page shown again saves afresh.
TEST_F(SewingKnobPages, EscAsksForTheValuesOfTheShowingAndOkKeepsTheChanges)
{
    const struct
    {
        const char* what;
        SExit exit;
        Requests changes;
        Requests restored;
    } cases[] = {
        {"balance, lateral only",
         {1, 0, 11, 12},
         {{PARI::SEW_BALANCE_X, 0.25F}},
         {{PARI::SEW_BALANCE_X, 0.0F},
          {PARI::SEW_BALANCE_Y, 0.0F},
          {PARI::SEW_BALANCE_UPPER_Y, 0.0F}}},
        {"balance, upper feed",
         {1, 16, 26, 27},
         {{PARI::SEW_BALANCE_UPPER_Y, 1.5F}},
         {{PARI::SEW_BALANCE_X, 0.0F},
          {PARI::SEW_BALANCE_Y, 0.0F},
          {PARI::SEW_BALANCE_UPPER_Y, 0.0F}}},
        {"needle only",
         {4, 0, 18, 17},
         {{PARI::TAV_NEEDLE_WIDTH, 4.41F}},
         {{PARI::TAV_NEEDLE_WIDTH, 0.0F}, {PARI::TAV_STITCH_PLATE_WIDTH, 9.0F}}},
        {"tension",
         {6, 0, 29, 28},
         {{PARI::SEW_THREAD_TENSION, 6.0F}, {PARI::SEW_THREAD_TENSION, 7.0F}},
         {{PARI::SEW_THREAD_TENSION, 5.0F}}},
        {"pressure",
         {9, 0, 14, 15},
         {{PARI::SEW_PRESSER_FOOT_PRESSURE, -0.5F}},
         {{PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5F}}},
        {"pattern angle",
         {11, 0, 6, 7},
         {{PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90.0F},
          {PARI::SEW_PATTERN_ORIENTATION_ANGLE, 180.0F}},
         {{PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0F}}},
        {"combination angle",
         {12, 0, 6, 7},
         {{PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 45.0F}},
         {{PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 0.0F}}},
    };
    auto open = [&](const SExit& exit) {
        showPage(exit.page);
        ASSERT_EQ(pageShown(), exit.page);
        if (exit.tab != 0)
            pressUpperFeedTab();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        open(c.exit);
        for (const auto& [id, v] : c.changes)
            request(id, v);
        owner->takeRequests();
        pressWidget(pageRow(c.exit.page, c.exit.esc));
        EXPECT_EQ(owner->takeRequests(), c.restored);
        EXPECT_EQ(pageShown(), 0);
        for (const auto& [id, v] : c.restored)
            EXPECT_EQ(value(id), v) << "parameter " << id;

        // OK keeps; the next showing saves the kept value, which ESC then brings back.
        open(c.exit);
        for (const auto& [id, v] : c.changes)
            request(id, v);
        owner->takeRequests();
        pressWidget(pageRow(c.exit.page, c.exit.ok));
        EXPECT_TRUE(owner->takeRequests().empty());
        EXPECT_EQ(pageShown(), 0);
        const auto [changedId, changedValue] = c.changes.back();
        EXPECT_EQ(value(changedId), changedValue);
        open(c.exit);
        request(changedId, c.restored.back().second);
        owner->takeRequests();
        pressWidget(pageRow(c.exit.page, c.exit.esc));
        const Requests again = owner->takeRequests();
        EXPECT_NE(std::find(again.begin(), again.end(), std::make_pair(changedId, changedValue)),
                  again.end());
        for (const auto& [id, v] : c.restored)
            request(id, v);
        owner->takeRequests();
    }
}

// One table of (page, knob, turn) -> value: a whole turn is 96 ticks. Travel 0 moves 32 steps a
// turn, held to the limits; the angles sweep their range (360) in 1350 degrees, 3.75 turns, and
// wrap. After leaving the page both knobs' stacks are as they were before it showed.
TEST_F(SewingKnobPages, TheKnobsTurnThePagesParametersAndAreGivenBackOnLeaving)
{
    const struct
    {
        int page;
        int tab;
        int knob;
        int ticks;
        int id;
        float start;
        float expected;
    } turns[] = {
        {6, 0, 2, 96, PARI::SEW_THREAD_TENSION, 5.0F, 5.8F},
        {6, 0, 1, 96, PARI::SEW_THREAD_TENSION, 5.0F, 5.8F},
        {6, 0, 2, -96 * 10, PARI::SEW_THREAD_TENSION, 5.0F, 0.0F},
        {9, 0, 2, 96, PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5F, 2.1F},
        {9, 0, 1, 96, PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5F, 0.82F},
        {9, 0, 2, 96 * 10, PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5F, 3.0F},
        {1, 0, 1, 96, PARI::SEW_BALANCE_X, 0.0F, 0.32F},
        {1, 0, 2, 96, PARI::SEW_BALANCE_Y, 0.0F, 0.32F},
        {1, 0, 2, -3, PARI::SEW_BALANCE_Y, 0.0F, -0.01F},
        {1, 0, 1, -96 * 10, PARI::SEW_BALANCE_X, 0.0F, -1.0F},
        {1, 16, 1, 96, PARI::SEW_BALANCE_UPPER_Y, 0.0F, 8.0F},
        {1, 16, 2, 96, PARI::SEW_BALANCE_UPPER_Y, 0.0F, 8.0F},
        {1, 16, 2, -3, PARI::SEW_BALANCE_UPPER_Y, 0.0F, -0.25F},
        {11, 0, 2, 90, PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0F, 90.0F},
        {11, 0, 1, 360, PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0F, 360.0F},
        {11, 0, 1, 2, PARI::SEW_PATTERN_ORIENTATION_ANGLE, 360.0F, 2.0F},
        {12, 0, 2, -2, PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 0.0F, 358.0F},
    };
    for (const auto& t : turns)
    {
        SCOPED_TRACE(::testing::Message()
                     << "page " << t.page << " knob " << t.knob << " by " << t.ticks);
        const std::pair<size_t, size_t> before = knobStacks();
        showPage(t.page);
        if (t.tab != 0)
            pressUpperFeedTab();
        request(t.id, t.start);
        turnKnob(t.knob, t.ticks);
        EXPECT_NEAR(value(t.id), t.expected, 1e-4F);
        showPage(0);
        EXPECT_EQ(knobStacks(), before);
        request(t.id, t.start);
        if (t.tab != 0)
        {
            showPage(t.page);
            pressWidget(pageRow(t.page, 15));
            showPage(0);
        }
    }
}

// The feed reset is off at the defaults and on (and highlighted) after a change; one touch asks
// for both defaults, Y first. An upper-feed balance of 0.75 reads "3" with its bar at -0.75. The
// page reopens on the card it was left on.
TEST_F(SewingKnobPages, TheBalancePageResetsTheFeedAndShowsTheUpperFeedInQuarterSteps)
{
    showPage(1);
    EXPECT_EQ(card(1, 2), 0);
    EXPECT_FALSE(enabled(1, 13));
    EXPECT_FALSE(highlighted(1, 13));
    turnKnob(1, 12);
    EXPECT_NEAR(value(PARI::SEW_BALANCE_X), 0.04F, 1e-4F);
    EXPECT_TRUE(enabled(1, 13));
    EXPECT_TRUE(highlighted(1, 13));
    owner->takeRequests();
    pressWidget(pageRow(1, 13));
    EXPECT_EQ(owner->takeRequests(),
              (Requests{{PARI::SEW_BALANCE_Y, 0.0F}, {PARI::SEW_BALANCE_X, 0.0F}}));
    EXPECT_EQ(value(PARI::SEW_BALANCE_X), 0.0F);
    EXPECT_FALSE(enabled(1, 13));

    pressUpperFeedTab();
    EXPECT_EQ(card(1, 2), 1);
    publish(PARI::SEW_BALANCE_UPPER_Y, 0.75F);
    onWin([&] {
        auto* text =
            dynamic_cast<UIF::CUIFNumericTextPresentationModel*>(pageRow(1, 39)->getModel());
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->getText(), "3");
        auto* bar = dynamic_cast<UIF::CUIFValueModel*>(pageRow(1, 36)->getModel());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getValue(), -0.75F);
    });
    showPage(0);
    showPage(1);
    EXPECT_EQ(card(1, 2), 1);
}

// 2.25 highlights "2.0" alone; "4.0" writes 4.41 and takes the highlight; the twin and the
// triple "3.0" are never highlighted together; the twin 8.0 (9.0) lies within the machine's
// needle range 0..9 of the set "UIISettings" and is enabled, a touch on it asks for 9.0.
TEST_F(SewingKnobPages, TheNeedleChoicesWriteTheirWidthsAndHighlightTheCurrentOne)
{
    showPage(4);
    const int needles[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15};
    auto lit = [&] {
        std::vector<int> rows;
        for (int row : needles)
            if (highlighted(4, row))
                rows.push_back(row);
        return rows;
    };
    publish(PARI::TAV_NEEDLE_WIDTH, 2.25F);
    EXPECT_EQ(lit(), std::vector<int>{5});
    owner->takeRequests();
    pressWidget(pageRow(4, 8));
    EXPECT_EQ(owner->takeRequests(), (Requests{{PARI::TAV_NEEDLE_WIDTH, 4.41F}}));
    EXPECT_EQ(lit(), std::vector<int>{8});
    publish(PARI::TAV_NEEDLE_WIDTH, 3.42F);
    EXPECT_EQ(lit(), std::vector<int>{7});
    publish(PARI::TAV_NEEDLE_WIDTH, 3.51F);
    EXPECT_EQ(lit(), std::vector<int>{9});
    publish(PARI::TAV_NEEDLE_WIDTH, 0.0F);
    EXPECT_EQ(lit(), std::vector<int>{13});

    EXPECT_TRUE(enabled(4, 14));
    EXPECT_TRUE(enabled(4, 15));
    pressWidget(pageRow(4, 15));
    EXPECT_EQ(owner->takeRequests(), (Requests{{PARI::TAV_NEEDLE_WIDTH, 9.0F}}));
    pressWidget(pageRow(4, 20));
    EXPECT_EQ(owner->takeRequests(), (Requests{{PARI::TAV_STITCH_PLATE_WIDTH, 0.0F}}));
}

// One table of tension -> picture card. With the default 5 within 0 to 10 the deviation is
// p = (v - 5) x 20 per cent on either side; card = trunc(7 x (p + 100) / 200), so the band
// edges lie at p = -100 + 200k/7: each is tested half a per cent (or less) on either side.
TEST_F(SewingKnobPages, TheTensionPictureFollowsTheDeviationFromTheDefault)
{
    showPage(6);
    const struct
    {
        float tension;
        int card; // 0 "THREAD_TENSION_CARD8" ... 7 "THREAD_TENSION_CARD1"
    } pictures[] = {
        {5.0F, 3},   {10.0F, 7},  {9.975F, 6}, {0.0F, 0}, {1.4F, 0}, {1.45F, 1},
        {2.825F, 1}, {2.875F, 2}, {4.275F, 2}, {4.3F, 3}, {5.7F, 3}, {5.725F, 4},
        {7.125F, 4}, {7.175F, 5}, {8.55F, 5},  {8.6F, 6},
    };
    for (const auto& p : pictures)
    {
        publish(PARI::SEW_THREAD_TENSION, p.tension);
        EXPECT_EQ(card(6, 7), p.card) << p.tension;
    }
}

// The default bar is red while the tension, in steps of 0.025, is its default (the model not
// highlighted), grey one step away, and the reset is on then; the offset panel shows only while
// the offset is off its default.
TEST_F(SewingKnobPages, TheTensionPageMarksADeviationAndShowsAnOffset)
{
    showPage(6);
    const struct
    {
        float tension;
        bool deviates;
    } marks[] = {{5.0F, false}, {5.01F, false}, {5.025F, true}, {4.975F, true}};
    for (const auto& m : marks)
    {
        publish(PARI::SEW_THREAD_TENSION, m.tension);
        EXPECT_EQ(highlighted(6, 5), m.deviates) << m.tension;
        EXPECT_EQ(enabled(6, 27), m.tension != 5.0F) << m.tension;
    }
    owner->takeRequests();
    pressWidget(pageRow(6, 27));
    EXPECT_EQ(owner->takeRequests(), (Requests{{PARI::SEW_THREAD_TENSION, 5.0F}}));

    EXPECT_EQ(card(6, 17), 0);
    publish(PARI::SEW_THREAD_TENSION_OFFSET, 0.5F);
    EXPECT_EQ(card(6, 17), 1);
    publish(PARI::SEW_THREAD_TENSION_OFFSET, 0.0F);
    EXPECT_EQ(card(6, 17), 0);
}

// 0 and above show the scale card, below 0 the raised-foot card with the bar on minus the value
// and the dialog bar's icon selected ("PRESSERFOOTUP"); the reset sets the default.
TEST_F(SewingKnobPages, ThePressurePageShowsARaisedFootForNegativeValues)
{
    showPage(9);
    const struct
    {
        float pressure;
        int card;
    } cards[] = {{0.0F, 0}, {1.0F, 0}, {2.5F, 0}, {-0.5F, 1}, {0.0F, 0}};
    for (const auto& c : cards)
    {
        publish(PARI::SEW_PRESSER_FOOT_PRESSURE, c.pressure);
        EXPECT_EQ(card(9, 4), c.card) << c.pressure;
        onWin([&] {
            EXPECT_EQ(pageRow(9, 17)->isSelected(), c.pressure < 0) << c.pressure;
            auto* raised = dynamic_cast<UIF::CUIFValueModel*>(pageRow(9, 11)->getModel());
            ASSERT_NE(raised, nullptr);
            EXPECT_EQ(raised->getValue(), -c.pressure);
        });
    }
    EXPECT_TRUE(enabled(9, 16));
    owner->takeRequests();
    pressWidget(pageRow(9, 16));
    EXPECT_EQ(owner->takeRequests(), (Requests{{PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5F}}));
    EXPECT_FALSE(enabled(9, 16));
}

// At 90 only the 90 degree button is pressed, at 100 none; touching 270 sets 270 and presses it.
TEST_F(SewingKnobPages, TheAngleButtonsSetTheirAngleAndShowTheCurrentOne)
{
    showPage(11);
    auto pressed = [&] {
        std::vector<int> rows;
        for (int row = 10; row <= 17; ++row)
            if (highlighted(11, row))
                rows.push_back(row);
        return rows;
    };
    publish(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90.0F);
    EXPECT_EQ(pressed(), std::vector<int>{16});
    publish(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 100.0F);
    EXPECT_TRUE(pressed().empty());
    owner->takeRequests();
    pressWidget(pageRow(11, 12));
    EXPECT_EQ(owner->takeRequests(), (Requests{{PARI::SEW_PATTERN_ORIENTATION_ANGLE, 270.0F}}));
    EXPECT_EQ(pressed(), std::vector<int>{12});
}

// The pages' pictures (see the note at the top).
TEST_F(SewingKnobPages, EachPageDrawsAsItsGolden)
{
    showPage(1);
    expectScreen("sewing_balance_feed");
    pressUpperFeedTab();
    publish(PARI::SEW_BALANCE_UPPER_Y, 0.75F);
    expectScreen("sewing_balance_upper_feed");
    showPage(4);
    publish(PARI::TAV_NEEDLE_WIDTH, 2.25F);
    expectScreen("sewing_needle");
    showPage(6);
    expectScreen("sewing_thread_tension_default");
    publish(PARI::SEW_THREAD_TENSION, 7.5F);
    publish(PARI::SEW_THREAD_TENSION_OFFSET, 0.5F);
    expectScreen("sewing_thread_tension_deviated");
    showPage(9);
    expectScreen("sewing_presser_foot_pressure");
    publish(PARI::SEW_PRESSER_FOOT_PRESSURE, -0.5F);
    expectScreen("sewing_presser_foot_raised");
    showPage(11);
    publish(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90.0F);
    expectScreen("sewing_pattern_angle");
    showPage(12);
    expectScreen("sewing_combination_angle");
}

} // namespace sewingwindowtest
