// The combination overview page (card 2) and the pattern settings page (card 5) on the booted
// machine in Sewing: their trees against golden text, the overview's pattern grid paging by 12 and
// a touched cell selecting its pattern, the strip under both knobs, the locked selection, the
// settings page's save and reset messages and its toggles.
//
// golden/sewing_combination_overview_page.txt was transcribed from the page's description: the
// yellow "_dialog" panel; remove all (88,125,40,35) "w4652" silver shrink look with "DELETE",
// enabled by the selection type, its click the remove-all action then page 0; ESC (273,196)
// "w0266" grey 0xAD55 with "ESC", cyan 0xA79E pressed, click page 0; the strip (45,2,40,4000)
// style 0x0200 on the combination snapshot, cyan with the frame (98,98,98) = 0x6310, its show the
// strip action and its hide the two pops; the overview (1,2,43,224) style 0x2000; the knob icon;
// back stepping (88,196) "default" "w4585" on parameter 319; subdivision (88,83) "w0233" 0xC618
// with "SUBDIVISION" as model bitmap, enabled by the selection type, click the utility selection
// then page 0, show the icon action; mirror (88,41) "w0239" on parameter 33, enabled by the
// selection type; the list (141,4,139,158) "list" style 0x4000 on the snapshot, flag 0x8000; its
// 12 cells 32 x 50 at x 0,35,70,105 and y 0,53,106, style 0x2000, enabled by the selection type,
// each clicking page 0; the popup icon (2,214,40,18); the pink scroll buttons at (282,48) and
// (282,84), 33 x 32, "scroll", press mode 1.
// golden/sewing_pattern_settings_page.txt likewise: save (20,3,235,35) "w4746" and reset
// (20,40,235,35) "w4747", 0xC618 with their picture 4 pixels in at the left, cyan pressed, each
// enabled by the selection type and clicking its action then page 0; the dialog bar (0,192,320,42)
// "_dialogbar" with its delimiter "_delemiter" dark grey and ESC (273,4) "esc" clicking page 0;
// back stepping (68,152) "w4585" on 319; permanent reverse (20,152) "w4569" on 226; personal
// program (20,83,89,45) "w4682", flag 0x8000, enabled by the selection type, click page 13, with
// the selected stitch's picture (4,3,33,40) on the selected-stitch model.
// The golden pictures were drawn on their first run and checked by eye against the same rows: the
// overview with three patterns in the narrow column, the cyan strip with its grey frame, the knob
// icon, mirror, subdivision, remove all and back stepping stacked at x 88, the first three cells
// of the grid with their numbers, the first in the cyan selected look with its number bold (the
// current pattern, index 0 as the booted controller published it), and no scroll buttons (3
// patterns), ESC at the bottom right; the settings page with the two wide grey buttons and their
// pictures at the left, the personal program button with the arrow and the program picture at
// its right, the two toggles at y 152 and the dialog bar's ESC. The overview's straight stitches
// are grey: they lie inside the machine's sideways range, which the booted sewing controller
// publishes (without that range every stitch was drawn red, as outside it); back stepping shows its
// 24 x 24 picture.
#include "SewingWindowFixture.h"

#include "parameters/PARI/CReadParamSet.h"
#include "runtime/MSBI/CMsgSewResetStitchSettings.h"
#include "runtime/MSBI/CMsgSewSaveStitchSettings.h"
#include "runtime/MSBI/CSewCombinationStitches.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"

namespace sewingwindowtest
{

namespace
{

constexpr int SewCombinationMirrorHorizontal = 33;
constexpr int SewPermanentReverseY = 226;
constexpr int SewBackStepping = 319;

// Rows of the combination overview page.
constexpr int RemoveAllRow = 2;
constexpr int EscRow = 3;
constexpr int StripRow = 4;
constexpr int BackSteppingRow = 7;
constexpr int SubdivisionRow = 8;
constexpr int MirrorRow = 9;
constexpr int ListRow = 10;
constexpr int FirstCellRow = 11;
constexpr int ScrollUpRow = 24;
constexpr int ScrollDownRow = 25;

// Rows of the pattern settings page.
constexpr int SaveRow = 2;
constexpr int ResetRow = 3;
constexpr int SettingsEscRow = 6;
constexpr int SettingsBackSteppingRow = 7;
constexpr int PermanentReverseRow = 8;
constexpr int PersonalProgramRow = 9;

} // namespace

class SewingPageCombination : public CSewingWindowTest
{
protected:
    std::vector<SParameterRow> pageParameters() const override
    {
        return {{SewCombinationMirrorHorizontal, SParameterRow::eBool, 0.0F, 0.0F, 1.0F},
                {SewPermanentReverseY, SParameterRow::eBool, 0.0F, 0.0F, 1.0F},
                {SewBackStepping, SParameterRow::eBool, 0.0F, 0.0F, 1.0F}};
    }

    UICSew::CUICSewStitchSnapshotCombination* combination()
    {
        return window->getStitchSnapshotCombination();
    }

    // A complete snapshot of a combination of that many patterns, each a short straight seam.
    void loadCombination(int patterns)
    {
        onWin([&] {
            MSBI::CSewCombinationStitchesPtr stitches(new MSBI::CSewCombinationStitches());
            for (int i = 0; i < patterns; ++i)
            {
                PARI::CReadParamSet parameters;
                MSBI::CSewSegmentStitches* segment =
                    stitches->addPattern(i, 1, parameters)->addSegment(0, 1);
                segment->addStitch(0, 200, 0, 0, 0);
                segment->addStitch(0, 200, 0, 0, 0);
            }
            combination()->onStitchSnapshot(stitches, true);
        });
        stepMs(50);
    }

    // The scroll position of the strip (window thread's read).
    float stripScroll()
    {
        float v = -1;
        onWin([&] {
            v = dynamic_cast<UIF::CUIFPanel*>(pageRow(2, StripRow))->getScrollModel()->getValue();
        });
        return v;
    }

    // Per cell of the pattern list: the combination entry it shows (-1: none).
    std::vector<int> cellEntries()
    {
        std::vector<int> entries;
        onWin([&] {
            UICSew::CUICSewStitchSnapshotCombination* c = combination();
            for (int k = 0; k < 12; ++k)
            {
                UIF::CUIFPresentationModel* shown = pageRow(2, FirstCellRow + k)->getModel();
                int entry = -1;
                for (int i = 0; i <= static_cast<int>(c->getMaximum()); ++i)
                    if (shown != nullptr && shown == c->getItem(static_cast<float>(i)))
                        entry = i;
                entries.push_back(entry);
            }
        });
        return entries;
    }

    // Visible and enabled, as "up down" with "-" hidden, "on" or "off".
    std::string scrollButtons()
    {
        std::string text;
        onWin([&] {
            for (int r : {ScrollUpRow, ScrollDownRow})
            {
                UIF::CUIFWidget* w = pageRow(2, r);
                if (!text.empty())
                    text += " ";
                text += !w->isVisible() ? "-" : (w->isEnabled() ? "on" : "off");
            }
        });
        return text;
    }

    bool enabled(int page, int row)
    {
        bool on = false;
        onWin([&] { on = pageRow(page, row)->isEnabled(); });
        return on;
    }

    std::string pageDump(int page)
    {
        std::string text;
        onWin([&] { text = UICKR7::CWindowDump::dump(pageRow(page, 1)); });
        return text;
    }
};

TEST_F(SewingPageCombination, TheTwoPagesDumpAsTheirGoldens)
{
    windowtest::expectGoldenText(pageDump(2), "sewing_combination_overview_page", GoldenFolder);
    windowtest::expectGoldenText(pageDump(5), "sewing_pattern_settings_page", GoldenFolder);
}

// 13 patterns page as 0 to 11 and 12; at most 12 hide both scroll buttons.
TEST_F(SewingPageCombination, ThePatternGridPagesByTwelve)
{
    loadCombination(13);
    showPage(2);
    const std::vector<int> first{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const std::vector<int> second{12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(cellEntries(), first);
    EXPECT_EQ(scrollButtons(), "off on");
    pressWidget(pageRow(2, ScrollDownRow));
    EXPECT_EQ(cellEntries(), second);
    EXPECT_EQ(scrollButtons(), "on off");
    pressWidget(pageRow(2, ScrollUpRow));
    EXPECT_EQ(cellEntries(), first);
    EXPECT_EQ(pageShown(), 2);

    loadCombination(12);
    EXPECT_EQ(scrollButtons(), "- -");
    loadCombination(3);
    EXPECT_EQ(scrollButtons(), "- -");
    EXPECT_EQ(cellEntries(), (std::vector<int>{0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
}

// The third cell of the second row is item 6: it becomes the combination's pattern, then page 0.
TEST_F(SewingPageCombination, ATouchedCellSelectsItsPatternAndShowsTheMainPage)
{
    loadCombination(9);
    showPage(2);
    pressWidget(pageRow(2, FirstCellRow + 4 + 2));
    float current = -1;
    onWin([&] { current = combination()->getValue(); });
    EXPECT_EQ(current, 6.0F);
    EXPECT_EQ(pageShown(), 0);
}

// Knob 1 moves the strip by 3766 * 360 / 2000 per unit, knob 2 by twice that; the strip stays
// within 0 and 3766, and every opening starts at the top.
TEST_F(SewingPageCombination, BothKnobsScrollTheStripKnobTwoTwiceAsFar)
{
    showPage(2);
    EXPECT_EQ(stripScroll(), 0.0F);
    turnKnob(1, 4);
    const float byKnob1 = stripScroll();
    EXPECT_GT(byKnob1, 0.0F);

    showPage(0);
    showPage(2);
    EXPECT_EQ(stripScroll(), 0.0F);
    turnKnob(2, 4);
    EXPECT_FLOAT_EQ(stripScroll(), 2.0F * byKnob1);

    turnKnob(2, -96);
    EXPECT_EQ(stripScroll(), 0.0F);
    for (int i = 0; i < 4; ++i)
        turnKnob(2, 96);
    EXPECT_EQ(stripScroll(), 3766.0F);

    showPage(0);
    showPage(2);
    EXPECT_EQ(stripScroll(), 0.0F);
}

TEST_F(SewingPageCombination, MirrorAndBackSteppingToggleAndThePageStays)
{
    showPage(2);
    for (const auto& [row, id] : {std::pair{MirrorRow, SewCombinationMirrorHorizontal},
                                  std::pair{BackSteppingRow, SewBackStepping}})
    {
        pressWidget(pageRow(2, row));
        EXPECT_EQ(value(id), 1.0F) << id;
        pressWidget(pageRow(2, row));
        EXPECT_EQ(value(id), 0.0F) << id;
        EXPECT_EQ(pageShown(), 2);
    }
}

// While the selection is locked, the combination's buttons and cells, save, reset and personal
// program are disabled and take no touch; ESC, scrolling and back stepping still work.
TEST_F(SewingPageCombination, ALockedSelectionDisablesTheCombinationAndSettingsButtons)
{
    loadCombination(13);
    setSecurity(true);
    for (int row : {RemoveAllRow, SubdivisionRow, MirrorRow, FirstCellRow, FirstCellRow + 11})
        EXPECT_FALSE(enabled(2, row)) << row;
    for (int row : {EscRow, BackSteppingRow, ScrollDownRow})
        EXPECT_TRUE(enabled(2, row)) << row;
    for (int row : {SaveRow, ResetRow, PersonalProgramRow})
        EXPECT_FALSE(enabled(5, row)) << row;
    for (int row : {SettingsEscRow, SettingsBackSteppingRow, PermanentReverseRow})
        EXPECT_TRUE(enabled(5, row)) << row;

    showPage(2);
    pressWidget(pageRow(2, FirstCellRow + 3));
    pressWidget(pageRow(2, RemoveAllRow));
    EXPECT_EQ(pageShown(), 2);
    pressWidget(pageRow(2, ScrollDownRow));
    EXPECT_EQ(cellEntries()[0], 12);
    pressWidget(pageRow(2, BackSteppingRow));
    EXPECT_EQ(value(SewBackStepping), 1.0F);

    showPage(5);
    recordBus({MSBI::CMsgSewSaveStitchSettings::ID});
    pressWidget(pageRow(5, SaveRow));
    pressWidget(pageRow(5, PersonalProgramRow));
    EXPECT_EQ(pageShown(), 5);
    EXPECT_EQ(bus.count("MsgSewSaveStitchSettings"), 0);

    setSecurity(false);
    EXPECT_TRUE(enabled(2, RemoveAllRow));
    EXPECT_TRUE(enabled(5, SaveRow));
}

// Save and reset each post their one message, then the main page shows; the reset names the
// layer 1, "USER".
TEST_F(SewingPageCombination, SaveAndResetPostTheirMessageThenShowTheMainPage)
{
    CBusKeeper kept;
    for (int id : {MSBI::CMsgSewSaveStitchSettings::ID, MSBI::CMsgSewResetStitchSettings::ID})
        kept.setSubscription(id, true);
    kept.registerAtMsgBus(1);
    OXF::waitAllIdle();
    showPage(5);
    pressWidget(pageRow(5, SaveRow));
    EXPECT_EQ(pageShown(), 0);
    showPage(5);
    pressWidget(pageRow(5, ResetRow));
    EXPECT_EQ(pageShown(), 0);
    stepMs(100);
    kept.unregisterFromMsgBus();
    OXF::waitAllIdle();
    EXPECT_EQ(kept.take(),
              (std::vector<std::string>{"MsgSewSaveStitchSettings", "MsgSewResetStitchSettings"}));
    const auto resets = kept.kept<MSBI::CMsgSewResetStitchSettings>();
    ASSERT_EQ(resets.size(), 1U);
    EXPECT_EQ(resets[0]->getLayer(), 1);
}

TEST_F(SewingPageCombination, TheSettingsTogglesSwitchAndEscChangesNothing)
{
    showPage(5);
    pressWidget(pageRow(5, SettingsBackSteppingRow));
    pressWidget(pageRow(5, PermanentReverseRow));
    EXPECT_EQ(value(SewBackStepping), 1.0F);
    EXPECT_EQ(value(SewPermanentReverseY), 1.0F);
    EXPECT_EQ(pageShown(), 5);
    pressWidget(pageRow(5, SettingsEscRow));
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(value(SewBackStepping), 1.0F);
    EXPECT_EQ(value(SewPermanentReverseY), 1.0F);

    showPage(5);
    pressWidget(pageRow(5, PersonalProgramRow));
    EXPECT_EQ(pageShown(), 13);
}

// The two pages' pictures, with a combination of 3 patterns (see the note at the top).
TEST_F(SewingPageCombination, TheTwoPagesDrawAsTheirGoldens)
{
    loadCombination(3);
    showPage(2);
    expectScreen("sewing_combination_overview");
    showPage(5);
    expectScreen("sewing_pattern_settings");
}

} // namespace sewingwindowtest
