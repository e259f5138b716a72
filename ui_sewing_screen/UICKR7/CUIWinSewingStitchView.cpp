// The stitch view: the left column of the main sewing page. Its children, in drawing order: the
// bare length and width scales, the pattern function buttons, the pattern area, the width and
// length buttons over the bare scales, the presser-foot indicator and the needle position bar.
//
// The pattern area is a deck on SEW_MODE_IS_COMBINATION: the single view or, while length control
// is available, the length-control view with its mode strip, each a button that opens the pattern
// settings page (page 5) with the selected pattern and its indicators inside; in combination
// mode, the list of the combination's patterns with the cursor, delete and overview buttons. The
// width and length buttons reset their scale to its default and map knobs 1 and 2 onto the
// scales while they show, so any dialog page that covers the main page takes the knobs away. The
// pattern function buttons follow the same deck and the length-control feature; buttons of one
// grid place rely on the pattern defining only one of their parameters. Buttons that change the
// pattern take the pattern-selection type as enable model (disabled while the selection is
// locked). Page switches are rows of the navigation list, found by help name.
//
// Plain data; the factories run on the window thread while the window is built.
#include "ui_sewing_screen/UICKR7/CUIWinSewingMainCards.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUIActionSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelHasLengthControlFeature.h"
#include "ui_subapps/UICSew/CUICSewModelStitchLength.h"
#include "ui_subapps/UICSew/CUICSewModelStitchWidth.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"

namespace UICKR7
{

namespace StitchView
{

using Looks = CUIWinSewingLooks;
using Snapshot = UICSew::CUICSewStitchSnapshot;
using namespace SewPage;
using namespace SewRows;

// The selected pattern with its needle points, scaled down only when one repeat does not fit.
constexpr uint16_t PatternWord = Snapshot::SSF_STITCH_POINTS | Snapshot::SSF_FIT_LENGTH;
// The combination list draws nothing itself; each cell its pattern fitted, with the cursor line.
constexpr uint16_t ListWord = Snapshot::SSF_HIDDEN;
// The cells bind no model of their own in this table. The list row above them carries
// wholeCombination, and each cell adds just this word.
constexpr uint16_t CellWord = Snapshot::SSF_SINGLE | Snapshot::SSF_POSITION_BAR;

// Blinks in screen ticks.
constexpr int BobbinBlinkTicks = 15;
constexpr int QuickReverseBlinkTicks = 13;
constexpr int FootBlinkTicks = 16;
constexpr int FeedDogBlinkTicks = 13;

// Knob travels in millionths of a degree for the whole range of the scale.
constexpr int64_t WidthTravel = 380'000'000;
// 380'000'000 millionths are 380 degrees, a little over one turn of knob 1; 460'000'000 are 460
// degrees, one turn and 100 degrees of knob 2. A larger value means more turning for the same
// change of the scale, so finer setting.
constexpr int64_t LengthTravel = 460'000'000;

const char* const LookPatternAreaSingle = "s0:k4 fill=rgb(128,255,255)";
const char* const LookPatternAreaLength =
    "s0:k4 fill=rgb(128,255,255) | s2:k6 fill=rgb(204,240,255)";
const char* const LookCombinationNumber = "s0:k1 MT=0/(2,2,0,1,1)/c(0,0,0)/font3";
// Adjacent string literals are joined with nothing in between, so the blank before a closing quote
// is part of the look. Without it the next key would run into the value before it. The same holds
// for the other looks that are split over lines.
const char* const LookBobbin =
    "s0:k1 FT='%'/(2,0,2,0,1)/c(0,0,0)/font2 MT=0/(1,0,2,0,1)/c(0,0,0)/font2 "
    "FB=bmp:LOWER_THREAD(1,0,0,0,0) | "
    "s3:k1 FT='%'/(2,0,2,0,1)/c(0,0,0)/font2 MT=0/(1,0,2,0,1)/c(255,0,0)/font3 "
    "FB=bmp:LOWER_THREAD(1,0,0,0,0)";
const char* const LookRecommendation =
    "s0:k1 MT=0/(2,0,0,0,1)/c(0,0,0)/font2 FB=bmp:PRESSERFOOT(0,0,2,0,0) | "
    "s3:k1 MT=0/(2,0,0,0,1)/c(0,0,0)/font2 FB=bmp:PRESSERFOOT(2,0,0,0,0)";
const char* const LookThreadless = "s0:k1 | s2:k1 FB=bmp:PUNCHING_MODE(1,0,1,0,0)";

// The width and length controls.
const char* const LookScaleButton =
    "s0:k1 | s2:k6 fill=rgb(128,255,255) | s3:k7 fill=rgb(255,128,128)";
const char* const LookValueBar = "s0:k2 | s2:k2 fill=rgb(0,255,255) frame=rgb(34,153,255) | "
                                 "s3:k2 fill=rgb(255,128,128) MT=0/(1,0,1,0,1)/c(0,0,0)/font2";
// Differs from LookValueBar just in the frame colour of the s2 entry, grey instead of blue. The
// two bars lie side by side in the width and length buttons, so a change of fill colour belongs in
// both looks.
const char* const LookDefaultBar = "s0:k2 | s2:k2 fill=rgb(0,255,255) frame=rgb(153,153,153) | "
                                   "s3:k2 fill=rgb(255,128,128) MT=0/(1,0,1,0,1)/c(0,0,0)/font2";
// The width scale looks use the same bitmaps as the bare scale cards in widthScaleDeck, and
// LookLengthScale the same one as lengthScaleBackground. A new bitmap must go into both places, or
// the scale changes its picture when its button appears or disappears.
const char* const LookWidthScale5 =
    "s0:k1 MT=0/(0,2,0,0,1)/c(0,0,0)/font3 FB=bmp:SWGSTITCHWIDTHSCALE_5(0,0,0,0,0)";
const char* const LookWidthScale9 =
    "s0:k1 MT=0/(0,2,0,0,1)/c(0,0,0)/font3 FB=bmp:SWGSTITCHWIDTHSCALE_9(0,0,0,0,0)";
const char* const LookLengthScale =
    "s0:k1 MT=0/(0,2,0,0,1)/c(0,0,0)/font3 FB=bmp:SWGSTITCHLENGTHSCALE(0,0,0,0,0)";
const char* const LookNeedleFrame = "s0:k1 FB=bmp:SWGSTITCHPOSITION(0,0,0,0,0) | "
                                    "s2:k1 FB=bmp:LMR_DEFAULT(1,0,1,0,0) MB=bmp:LMR(1,0,1,0,0)";
const char* const LookNeedleBar =
    "s0:k1 | s2:k2 FB=bmp:LMR_DEFAULT(1,0,1,0,0) MB=bmp:LMR(1,0,1,0,0)";

// The pattern function buttons.
const char* const LookLongStitch =
    "s0:k1 MB=bmp:LONGSTITCH(1,0,1,0,0) | s2:k6 fill=rgb(128,255,255) "
    "MT=0/(2,5,1,0,1)/c(0,0,255)/font2 MB=bmp:LONGSTITCH(1,0,1,0,0)";
const char* const LookCounter = "s0:k4 MB=bmp:STITCHCOUNTER(1,0,0,4,1) | s2:k6 "
                                "fill=rgb(128,255,255) MB=bmp:STITCHCOUNTER(1,0,0,4,1)";
// For the button on the length-control card, which gets no amount panel. The button on the plain
// card uses LookCounter and carries the amount as a child row, and its bitmap is placed
// differently.
const char* const LookLengthCounter = "s0:k4 MB=bmp:STITCHCOUNTER(1,0,0,2,1) | s2:k6 "
                                      "fill=rgb(128,255,255) MB=bmp:STITCHCOUNTER(1,0,0,2,1)";
const char* const LookCounterAmount = "s0:k1 MT=0/(1,0,1,0,1)/c(0,0,255)/font2";
const char* const LookPatternBegin =
    "s0:k4 MT=0/(1,0,1,0,1)/c(0,0,0)/font2 MB=bmp:PATTERNBEGIN(1,0,1,0,0) | "
    "s2:k6 fill=rgb(128,255,255) MT=0/(1,0,1,0,1)/c(0,0,0)/font2 MB=bmp:PATTERNBEGIN(1,0,1,0,0)";
// Names no picture, because the size icons are child rows that patternFamily adds on top of the
// button.
const char* const LookFamily = "s0:k4 | s2:k4";
const char* const LookMeasurement =
    "s0:k4 MT=0/(2,1,1,0,1)/c(0,0,0)/font2 MB=bmp:LMSSYSTEM(0,2,1,0,0) | "
    "s2:k4 fill=rgb(128,255,255) MT=0/(2,1,1,0,1)/c(0,0,0)/font2 MB=bmp:LMSSYSTEM(0,2,1,0,0)";
const char* const LookCuttingWidth =
    "s0:k4 MT=0/(2,2,1,0,1)/c(0,0,0)/font2 MB=bmp:SWG_CUTTING_SPACE_WIDTH(0,3,1,0,0) | "
    "s2:k6 fill=rgb(128,255,255) MT=0/(2,2,1,0,1)/c(0,0,255)/font2 "
    "MB=bmp:SWG_CUTTING_SPACE_WIDTH(0,3,1,0,0)";
const char* const LookTaperingLength =
    "s0:k4 MT=0/(2,1,1,0,1)/c(0,0,0)/font2 MB=bmp:TAPERING_LENGTH(0,2,1,0,0)";
const char* const LookDarningLength =
    "s0:k4 MT=0/(2,1,1,0,1)/c(0,0,0)/font2 MB=bmp:DARNING_LENGTH(0,2,1,0,0)";
const char* const LookSubdivider = "s0:k4 MB=bmp:SUBDIVIDER(1,0,1,0,1) | "
                                   "s2:k4 fill=rgb(128,255,255) MB=bmp:SUBDIVIDER(1,0,1,0,1)";

// The presser-foot indicator.
const char* const LookIndicator = "s0:k4 | s2:k6 fill=rgb(128,255,255) | s3:k4 fill=rgb(255,0,0)";
const char* const LookIndicatorFrame = "s0:k1 | s2:k1";
const char* const LookFootLowered = "s0:k1 FB=bmp:PRESSERFOOT(1,0,2,1,0)";
const char* const LookFootName = "s0:k1 MT=0/(1,0,0,0,1)/c(0,0,255)/font2";
const char* const LookNamedFootLowered = "s0:k1 FB=bmp:PRESSERFOOT(1,0,2,0,0)";
const char* const LookLoweringArrow = "s0:k1 MB=bmp:LOWERPRESSERFOOT(2,0,2,0,0)";
const char* const LookNeedleStop =
    "s0:k1 MB=bmp:NEEDLE_SMALL(1,0,2,0,0) | s2:k1 MB=bmp:NEEDLE_SMALL(1,0,0,0,0)";

// Bound by two decks, the one in patternAreaDeck and the one in functionButtons. Both have the
// plain card first and the length-control card second, so one model turns the pattern area and its
// buttons together.
UIF::CUIFPresentationModel* lengthControlFeature(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelHasLengthControlFeature();
}

// Returned as the general model type because that is what the rows bind. widthClass relies on the
// object really being a CUICSewModelStitchWidth, so a different model must not be returned here
// without changing that function too.
UIF::CUIFPresentationModel* stitchWidth(UICI::IUIWinAdapter& window)
{
    UICSew::CUICSewModelStitchWidth* width = sewWin(window).getModelStitchWidth();
    TCSI_ASSERT_TEXT(width != nullptr, "sewing window logic has no stitch width model");
    return width;
}

// The width class that the width decks show: class 11 keeps the scale shown before.
UIF::CUIFPresentationModel* widthClass(UICI::IUIWinAdapter& window)
{
    // The downcast undoes the upcast in stitchWidth(), which returns nothing but the sewing
    // window's CUICSewModelStitchWidth. Going through that function also reuses its null
    // assertion.
    UICSew::CUICSewModelStitchWidth::CModelScaleX* scale =
        static_cast<UICSew::CUICSewModelStitchWidth*>(stitchWidth(window))->getModelScaleX();
    TCSI_ASSERT_TEXT(scale != nullptr, "stitch width model has no width class");
    // Each call creates a new model around the shared scale model. The bare scale deck and the bar
    // deck inside the width button therefore do not share one object, though both follow the same
    // scale.
    return new CModelMatchedWidthClass(scale);
}

// Bound just to the panel that draws the length scale and its text. The button and the bars beside
// it bind the parameter SEW_SCALE_Y directly, unlike the width bars, which use the stitchWidth
// model.
UIF::CUIFPresentationModel* stitchLength(UICI::IUIWinAdapter& window)
{
    UICSew::CUICSewModelStitchLength* length = sewWin(window).getModelStitchLength();
    TCSI_ASSERT_TEXT(length != nullptr, "sewing window logic has no stitch length model");
    return length;
}

// The cursor of the combination. The up and down buttons of combinationView both bind it and
// differ in their step, so they move one common position.
UIF::CUIFPresentationModel* patternPosition(UICI::IUIWinAdapter& window)
{
    return combination(window).getPatternPositionModel();
}

// The family's largest index less 1: 0 for two sizes, 1 for three (and more).
UIF::CUIFPresentationModel* familySize(UICI::IUIWinAdapter& window)
{
    // The -1 turns the largest index into a card number for patternFamily. Two sizes have the
    // indices 0 and 1, so the largest is 1 and the result is card 0; three sizes have the largest
    // index 2, which gives card 1.
    return new UIF::CUIFMaxValueModel(parameter(window, PARI::SEW_PATTERN_FAMILY_INDEX), -1.0F);
}

// Click action of the pattern-begin button, which stands on the plain, the length-control and the
// combination card alike.
UIF::IUIFActionCB* rewind(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionRewindToStart();
}

UIF::IUIFActionCB* removePattern(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionRemovePattern();
}

// A panel whose look shows the value of one parameter. It is not added to the table here, so the
// caller decides on the place in the drawing order and can use the index that add() returns as a
// parent for further rows.
SWidget custom(int parent, int16_t x, int16_t y, uint16_t width, uint16_t height, int id,
               const char* look)
{
    return SWidget(0, EWidget::Panel, parent, x, y, width, height)
        .bind(SModel::parameter(id))
        .look(Looks::custom(look));
}

// A deck on a parameter whose card 0 is empty and whose further cards show an icon each.
void iconDeck(CUIWinSewingTable& table, int parent, int16_t x, int16_t y, uint16_t size, int id,
              std::initializer_list<const char*> pictures, uint16_t height = 0)
{
    // A height of 0, the default, stands for a square deck. Sideways motion is the one caller that
    // passes a height, giving 20 by 19.
    const uint16_t h = height != 0 ? height : size;
    const int d = table.add(deck(parent, x, y, size, h, SModel::parameter(id)));
    // The parameter's value is the card number, so this empty card must come first to stand for 0.
    // With back stepping, 0 shows nothing, 1 shows BACKSTEPPING and 2 shows
    // BACKSTEPPING_RESTORING; without the empty card the pictures would be one value off.
    table.add(panel(d, 0, 0, size, h));
    for (const char* picture : pictures)
        table.add(icon(d, size, h, picture));
}

void sidewaysMotion(CUIWinSewingTable& table, int area, int16_t x, int16_t y)
{
    iconDeck(table, area, x, y, 20, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION,
             {"SIDEWAY_MOTION_PATTERN"}, 19);
}

void permanentReverse(CUIWinSewingTable& table, int area, int16_t x, int16_t y)
{
    iconDeck(table, area, x, y, 24, PARI::SEW_PERMANENT_REVERSE_Y, {"SWG_PERMANENT_REVERSE"});
}

void backStepping(CUIWinSewingTable& table, int area, int16_t x, int16_t y)
{
    iconDeck(table, area, x, y, 24, PARI::SEW_BACK_STEPPING_MODE,
             {"BACKSTEPPING", "BACKSTEPPING_RESTORING"});
}

// Empty while the bobbin is full enough; else the level blinks.
void lowerThread(CUIWinSewingTable& table, int area, int16_t x, int16_t y, uint16_t height)
{
    constexpr int Level = PARI::TAV_LOWER_BOBBIN_FILL_LEVEL;
    // Two nested decks: the outer one is driven by the state of the level, the inner one turns by
    // itself. Only the outer one decides whether there is anything to see.
    const int d =
        table.add(deck(area, x, y, 24, height, SModel::logic(parameterState<Level, false>)));
    // Card 0, the quiet state. The card with the blinking deck must follow as card 1.
    table.add(panel(d, 0, 0, 24, height));
    const int low = table.add(panel(d, 0, 0, 24, height));
    // The deck has its own model, so no parameter turns it; the slide show does, after
    // BobbinBlinkTicks. Its two cards, empty and level, make the blinking, and the empty one comes
    // first.
    const int blink =
        table.add(deck(low, 0, 0, 24, height, SModel::own()).slideShow(BobbinBlinkTicks, true));
    table.add(panel(blink, 0, 0, 24, height));
    table.add(custom(blink, 0, 0, 24, height, Level, LookBobbin));
}

// The quick-reverse request blinks while the segment change is off.
void quickReverse(CUIWinSewingTable& table, int area, int16_t x, int16_t y)
{
    // With select mode 1 the cards are chosen by their user value, not by their order: 0 shows the
    // request, 1 shows the empty panel. The user values must therefore stay the values of
    // SEW_SEGMENT_CHANGE.
    const int d = table.add(
        deck(area, x, y, 24, 24, SModel::parameter(PARI::SEW_SEGMENT_CHANGE)).selectMode(1));
    const int requested = table.add(panel(d, 0, 0, 24, 24).userValue(0));
    const int blink = table.add(
        deck(requested, 0, 0, 24, 24, SModel::own()).slideShow(QuickReverseBlinkTicks, true));
    // Both frames carry a picture, so the indicator alternates between two icons and does not
    // vanish in between as the bobbin level does.
    table.add(icon(blink, 24, 24, "QUICKREVERSEREQUESTED1"));
    table.add(icon(blink, 24, 24, "QUICKREVERSEREQUESTED2"));
    table.add(panel(d, 0, 0, 24, 24).userValue(1));
}

void combinationNumber(CUIWinSewingTable& table, int area, int16_t x, int16_t y, uint16_t width)
{
    table.add(custom(area, x, y, width, 20, PARI::SEW_COMBINATION_NUMBER, LookCombinationNumber));
}

void recommendation(CUIWinSewingTable& table, int parent, int16_t x, int16_t y, uint16_t width)
{
    table.add(
        custom(parent, x, y, width, 23, PARI::TAV_PRESSER_FOOT_RECOMMENDATION, LookRecommendation));
}

void snapshotPanel(CUIWinSewingTable& table, int area, int16_t x, int16_t y, uint16_t width,
                   uint16_t height)
{
    // The place of the snapshot differs between the two views, but its model and style word are
    // shared, so both draw the selected pattern by the same rules.
    table.add(panel(area, x, y, width, height)
                  .bind(SModel::logic(SewPage::selectedPattern))
                  .styleWord(PatternWord));
}

SWidget patternArea(int card, uint16_t height, const char* look)
{
    // The button has no click action here; the switch to the settings page hangs on the help name
    // w0427. Both views use that name, so renaming it needs the navigation list to follow. Just
    // height and look differ: 140 in the single view, 105 in the length-control view to leave room
    // for the mode strip.
    return SWidget(0, EWidget::ActionButton, card, 6, 0, 90, height)
        .styled("self")
        .named("w0427")
        .look(Looks::custom(look));
}

void singleView(CUIWinSewingTable& table, int deckRow)
{
    // Adds exactly one direct child to the deck, this card. That matters because the deck counts
    // its children: a second row under deckRow would shift the length-control view away from card
    // 1.
    const int card = table.add(panel(deckRow, 0, 0, 103, 140));
    const int area = table.add(patternArea(card, 140, LookPatternAreaSingle));
    // Added before the indicators so that they are drawn over the pattern and not hidden by it.
    // The snapshot begins at y 14, which leaves a strip at the top for the small icons and the
    // combination number.
    snapshotPanel(table, area, 1, 14, 87, 126);
    sidewaysMotion(table, area, 5, 4);
    combinationNumber(table, area, 49, 1, 39);
    permanentReverse(table, area, 26, 2);
    lowerThread(table, area, 3, 28, 30);
    // Back stepping and quick reverse share the place 2,2. Both decks have an empty card, and the
    // later row, quick reverse, is drawn on top if both have an icon to show.
    backStepping(table, area, 2, 2);
    quickReverse(table, area, 2, 2);
    recommendation(table, area, 61, 19, 27);
    table.add(custom(area, 36, 44, 53, 60, PARI::TAV_THREADLESS_STITCHING, LookThreadless));
}

// Card 1 of the feature deck, so it must be added right after singleView. The area covers y 0 to
// 105 and the strip y 108 to 133, so the two do not touch.
void lengthControlView(CUIWinSewingTable& table, int deckRow)
{
    const int card = table.add(panel(deckRow, 0, 0, 103, 140));
    // One card per length-control mode, by the mode's value; no card for any other value.
    const int strip =
        table.add(deck(card, 0, 108, 103, 25, SModel::parameter(PARI::SEW_LENGTH_CONTROL_MODE))
                      .selectMode(1));
    // The order of these pairs has no effect on the choice, since each card is found by its user
    // value: mode 3 shows SWG_LMS_AUTO_COUNTER although it is the fourth entry. A new mode needs a
    // pair here, or the strip stays without a card for it.
    const std::pair<int, const char*> modes[] = {
        {4, "SWG_LMS_MANUAL"},       {1, "SWG_LMS_AUTO"},     {5, "SWG_LMS_RECORDING"},
        {3, "SWG_LMS_AUTO_COUNTER"}, {2, "SWG_LMS_COUNTING"}, {6, "SWG_MM_RECORDING"},
        {7, "SWG_MM_AUTO"}};
    for (const auto& [mode, picture] : modes)
        table.add(icon(strip, 103, 25, picture).userValue(static_cast<float>(mode)));
    const int area = table.add(patternArea(card, 105, LookPatternAreaLength));
    backStepping(table, area, 2, 2);
    combinationNumber(table, area, 47, 2, 40);
    snapshotPanel(table, area, 0, 14, 90, 85);
    quickReverse(table, area, 2, 2);
    permanentReverse(table, area, 26, 2);
    lowerThread(table, area, 3, 28, 30);
    recommendation(table, area, 62, 19, 27);
}

void combinationView(CUIWinSewingTable& table, int deckRow)
{
    const int card = table.add(panel(deckRow, 0, 0, 103, 140));
    // A deck on its own model with a single card, so no parameter of the machine turns it. The
    // rows below hang on that card and not on the deck, where each of them would become a card of
    // its own.
    const int inner = table.add(deck(card, 0, 0, 103, 140, SModel::own()));
    const int view = table.add(panel(inner, 0, 0, 103, 140));
    const int list = table.add(SWidget(0, EWidget::List, view, 0, 0, 68, 140)
                                   .bind(SModel::logic(wholeCombination))
                                   .styleWord(ListWord)
                                   .styled("list")
                                   .scrollStep(1)
                                   .look(Looks::custom("s0:k2")));
    // Four cells, each 32 high with a gap of 3, so they start 35 apart. The buttons at x 70 use
    // the same four y values and line up with the cells.
    for (int16_t y : {3, 38, 73, 108})
    {
        const int cell = table.add(SWidget(0, EWidget::ActionButton, list, 0, y, 67, 32)
                                       .styleWord(CellWord)
                                       .named("w0428")
                                       .look(Looks::look("LookBeigeButton"))
                                       .enabledBy(selectionType));
        // The presser foot recommendation is one value for the whole machine, so it stands in the
        // first cell and is not repeated in the others.
        if (y == 3)
            recommendation(table, cell, 44, 5, 22);
    }
    // Unlike the delete button below it has no click action in this row; what it opens is tied to
    // its help name.
    table.add(SWidget(0, EWidget::ActionButton, view, 70, 73, 32, 32)
                  .named("w0376")
                  .look(Looks::look("LookIconButton", {"OPENPOPUP", "OPENPOPUP"}))
                  .enabledBy(selectionType)
                  .pressMode(1));
    table.add(SWidget(0, EWidget::ActionButton, view, 70, 108, 32, 32)
                  .named("w0251")
                  .look(Looks::look("LookModelIconButton", {"DELETE", "DELETE"}))
                  .enabledBy(selectionType)
                  .pressMode(1)
                  .onClick(removePattern));
    // Steps the cursor by -1, towards the start of the combination, while the button below keeps
    // the default step of 1. Both switch wrapping off, since the default would make the cursor
    // jump from one end to the other.
    table.add(SWidget(0, EWidget::ValueButton, view, 70, 3, 32, 32)
                  .bind(SModel::logic(patternPosition))
                  .named("w4590")
                  .look(Looks::look("LookPinkModelIconButton",
                                    {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"}))
                  .enabledBy(selectionType)
                  .pressMode(1)
                  .wrap(false)
                  .step(-1.0F));
    table.add(SWidget(0, EWidget::ValueButton, view, 70, 38, 32, 32)
                  .bind(SModel::logic(patternPosition))
                  .named("w4589")
                  .look(Looks::look("LookPinkModelIconButton",
                                    {"SCROLLDOWN", "SCROLL_DOWN_DISABLED", "SCROLLDOWN"}))
                  .enabledBy(selectionType)
                  .pressMode(1)
                  .wrap(false));
    // These two indicators are children of the view and come after the list, so they are drawn
    // over its first cell and do not scroll with the cells.
    lowerThread(table, view, 4, 3, 32);
    backStepping(table, view, 2, 7);
}

void patternAreaDeck(CUIWinSewingTable& table, int stitchView)
{
    // The outer deck has card 0 for a single pattern and card 1 for a combination; card 0 holds
    // the inner feature deck. The calls below fill the decks in card order, so swapping them would
    // show the wrong view. functionButtons builds the same two levels and must be changed along
    // with this one.
    const int area = table.add(
        deck(stitchView, 38, 56, 103, 140, SModel::parameter(PARI::SEW_MODE_IS_COMBINATION)));
    const int single = table.add(panel(area, 0, 0, 103, 140));
    const int feature =
        table.add(deck(single, 0, 0, 103, 140, SModel::logic(lengthControlFeature)).styled("self"));
    singleView(table, feature);
    lengthControlView(table, feature);
    combinationView(table, area);
}

// ---- Width and length controls.

void widthScaleCard(CUIWinSewingTable& table, int scaleDeck, float widthClass, const char* picture)
{
    // The parameter widthClass is a number and hides the model factory of the same name inside
    // this function. It becomes the user value by which the deck finds the card. 5.5 and 9.0 are
    // exact as float values, so they can be compared without rounding trouble.
    const int card = table.add(panel(scaleDeck, 0, 0, 99, 28).userValue(widthClass));
    table.add(SWidget(0, EWidget::Panel, card, 0, 0, 78, 22)
                  .styled("self")
                  .look(Looks::look("LookIconTopLeft", {picture})));
}

void widthBarCard(CUIWinSewingTable& table, int barDeck, float widthClass, uint16_t scaleWidth,
                  const char* scaleLook)
{
    // As in widthScaleCard, widthClass is here the number and not the factory.
    const int card = table.add(panel(barDeck, 0, 0, 99, 28)
                                   .bind(SModel::parameter(PARI::SEW_SCALE_X))
                                   .userValue(widthClass));
    table.add(SWidget(0, EWidget::BarGraph, card, 27, 15, 65, 6)
                  .bind(SModel::logic(stitchWidth))
                  .look(Looks::custom(LookValueBar)));
    // Lies directly under the value bar, from y 21 where that one ends (15 + 6), with the same x
    // and width. Both bars thus share one scale, and the default can be compared with the current
    // value by eye.
    table.add(SWidget(0, EWidget::BarGraph, card, 27, 21, 65, 3)
                  .bind(SModel::logic(stitchWidth))
                  .look(Looks::custom(LookDefaultBar))
                  .showsDefaultValue());
    // Added after the bars, so the scale with its text is drawn over them.
    table.add(SWidget(0, EWidget::Panel, card, 0, 0, scaleWidth, 28)
                  .bind(SModel::logic(stitchWidth))
                  .styled("self")
                  .look(Looks::custom(scaleLook)));
}

void lengthScaleBackground(CUIWinSewingTable& table, int stitchView)
{
    // Must cover the same rectangle as the inner panel of lengthButton: that button stands at 3,37
    // and its panel at 1,2 inside it, which gives 4,39 with the same size of 30 by 86.
    table.add(SWidget(0, EWidget::Panel, stitchView, 4, 39, 30, 86)
                  .styled("self")
                  .look(Looks::look("LookIconTopLeft", {"SWGSTITCHLENGTHSCALE"})));
}

void widthScaleDeck(CUIWinSewingTable& table, int stitchView)
{
    // The place matches the bar deck of widthButton, which lies at 2,2 inside a button at 38,3,
    // that is at 40,5. If one is moved without the other, the scale jumps when the button shows or
    // hides.
    const int scales =
        table.add(deck(stitchView, 40, 5, 99, 28, SModel::logic(widthClass)).selectMode(1));
    widthScaleCard(table, scales, 5.5F, "SWGSTITCHWIDTHSCALE_5");
    widthScaleCard(table, scales, 9.0F, "SWGSTITCHWIDTHSCALE_9");
}

void widthButton(CUIWinSewingTable& table, int stitchView)
{
    // The knob mapping is pushed on show and popped on hide. The two must stay a pair with the
    // same knob number, 1 here and 2 for the length, otherwise a mapping would outlive its button
    // or the other knob would lose its own.
    const int width = table.add(SWidget(0, EWidget::ValueButton, stitchView, 38, 3, 102, 32)
                                    .bind(SModel::parameter(PARI::SEW_SCALE_X))
                                    .named("w0260")
                                    .look(Looks::custom(LookScaleButton))
                                    .mode(2)
                                    .onShow(pushParam<1, PARI::SEW_SCALE_X, WidthTravel, 0>)
                                    .onHide(popKnob<1>));
    const int bars = table.add(deck(width, 2, 2, 99, 28, SModel::logic(widthClass)).selectMode(1));
    widthBarCard(table, bars, 5.5F, 99, LookWidthScale5);
    widthBarCard(table, bars, 9.0F, 97, LookWidthScale9);
}

void lengthButton(CUIWinSewingTable& table, int stitchView)
{
    constexpr int ScaleY = PARI::SEW_SCALE_Y;
    // Same build as widthButton but without a deck, as the length has one scale picture. ScaleY is
    // used for the button, the knob and both bars, so they cannot drift apart.
    const int length = table.add(SWidget(0, EWidget::ValueButton, stitchView, 3, 37, 32, 89)
                                     .bind(SModel::parameter(ScaleY))
                                     .named("w0257")
                                     .look(Looks::custom(LookScaleButton))
                                     .mode(2)
                                     .onShow(pushParam<2, ScaleY, LengthTravel, 0>)
                                     .onHide(popKnob<2>));
    const int inner = table.add(panel(length, 1, 2, 30, 86).bind(SModel::parameter(ScaleY)));
    table.add(SWidget(0, EWidget::BarGraph, inner, 18, 19, 6, 60)
                  .bind(SModel::parameter(ScaleY))
                  .look(Looks::custom(LookValueBar)));
    // Starts at x 24, where the value bar ends (18 + 6), with the same y and height, so both bars
    // can be read against the same scale.
    table.add(SWidget(0, EWidget::BarGraph, inner, 24, 19, 3, 60)
                  .bind(SModel::parameter(ScaleY))
                  .look(Looks::custom(LookDefaultBar))
                  .showsDefaultValue());
    table.add(SWidget(0, EWidget::Panel, inner, 0, 0, 30, 86)
                  .bind(SModel::logic(stitchLength))
                  .styled("self")
                  .look(Looks::custom(LookLengthScale)));
}

void needlePosition(CUIWinSewingTable& table, int stitchView)
{
    const int frame = table.add(SWidget(0, EWidget::Panel, stitchView, 42, 39, 96, 8)
                                    .styled("self")
                                    .named("w0336")
                                    .look(Looks::custom(LookNeedleFrame)));
    // Mode 1 sets this bar apart from the width and length bars, which set no mode. It follows
    // SEW_OFFSET_X, whereas the frame around it binds nothing.
    table.add(SWidget(0, EWidget::BarGraph, frame, 1, 0, 92, 8)
                  .bind(SModel::parameter(PARI::SEW_OFFSET_X))
                  .look(Looks::custom(LookNeedleBar))
                  .mode(1));
}

// ---- Pattern function buttons.

template <int Number> SWidget& favourite(SWidget& row)
{
    // Changes the row it is given and returns that same row, so the caller can pass the call
    // straight to table.add. The favourite is registered while the button shows and dropped when
    // it hides. In this table 1 is the long stitch, 2 and 3 are the mirrors and 4 is the
    // elongation; a new button needs a number of its own.
    return row.onEventOf(SAction::eShow, registerFavourite<Number>)
        .onEventOf(SAction::eHide, unregisterFavourite);
}

SWidget button(EWidget type, int card, int16_t x, int16_t y, const char* name, SLook look)
{
    // The size is fixed at 32 by 32 because the function buttons stand on a grid with steps of 35:
    // columns at 3, 38, 73 and 108, rows at 0, 35 and 70. The look is taken by value and moved on,
    // so a caller that moved its own look in must not use it again.
    return SWidget(0, type, card, x, y, 32, 32).named(name).look(std::move(look));
}

// A value button stepping its parameter by 1 and wrapping, the house's default.
SWidget toggle(int card, int16_t x, int16_t y, const char* name, int id, SLook look)
{
    return button(EWidget::ValueButton, card, x, y, name, std::move(look))
        .bind(SModel::parameter(id));
}

SLook iconButton(const char* picture)
{
    return Looks::look("LookModelIconButton", {picture, picture});
}

SLook pressedTextButton(const char* picture)
{
    return Looks::look("LookModelIconButtonPressedText", {picture, picture});
}

void elongation(CUIWinSewingTable& table, int card)
{
    // The row is built as a named variable first, since favourite takes a reference to a row it
    // can change. mirrors and longStitch do the same.
    SWidget row = toggle(card, 3, 35, "w0241", PARI::SEW_ELONGATION_FACTOR,
                         pressedTextButton("PATTERNELONGATION"))
                      .pressMode(2)
                      .enabledBy(selectionType);
    table.add(favourite<4>(row));
}

void mirrors(CUIWinSewingTable& table, int card)
{
    SWidget leftRight = toggle(card, 38, 70, "w0239", PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
                               iconButton("MIRRORLEFT-RIGHT"))
                            .enabledBy(selectionType);
    table.add(favourite<2>(leftRight));
    SWidget upDown = toggle(card, 73, 70, "w0238", PARI::SEW_PATTERN_MIRROR_VERTICAL,
                            iconButton("MIRRORUP-DOWN"))
                         .enabledBy(selectionType);
    table.add(favourite<3>(upDown));
}

// Place, parameter and favourite number are the same on each card that has this button. The look
// is passed in because the plain card uses LookLongStitch and the other two a pressed-text button.
void longStitch(CUIWinSewingTable& table, int card, SLook look)
{
    SWidget row = toggle(card, 3, 0, "w0240", PARI::SEW_SKIP_STITCHES_COUNT, std::move(look))
                      .pressMode(2)
                      .enabledBy(selectionType);
    table.add(favourite<1>(row));
}

void patternBegin(CUIWinSewingTable& table, int card)
{
    // Binds combinationBegin for what it shows, while the click runs the rewind action; the two
    // are independent of each other.
    table.add(button(EWidget::ActionButton, card, 3, 70, "w0245", Looks::custom(LookPatternBegin))
                  .bind(SModel::logic(combinationBegin))
                  .enabledBy(selectionType)
                  .onClick(rewind));
}

// The family button with its size icons: two or three sizes by the family's largest index.
void patternFamily(CUIWinSewingTable& table, int card)
{
    constexpr int Family = PARI::SEW_PATTERN_FAMILY_INDEX;
    // The button steps the family index, and the same index chooses the icon inside it, so a press
    // changes the icon without further code.
    const int family = table.add(toggle(card, 3, 0, "w0316", Family, Looks::custom(LookFamily))
                                     .pressMode(2)
                                     .enabledBy(selectionType));
    // First the number of sizes chooses a panel, then the index chooses the icon in it. With three
    // sizes and index 1 that is card 1 of the outer deck and card 1 of the inner one,
    // PATTERNSIZE23; with two sizes the same index shows PATTERNSIZE22.
    const int sizes = table.add(deck(family, 1, 1, 30, 30, SModel::logic(familySize)));
    const int two = table.add(panel(sizes, 0, 0, 30, 30));
    const int ofTwo = table.add(deck(two, 0, 0, 30, 30, SModel::parameter(Family)));
    table.add(icon(ofTwo, 30, 30, "PATTERNSIZE12"));
    table.add(icon(ofTwo, 30, 30, "PATTERNSIZE22"));
    const int three = table.add(panel(sizes, 0, 0, 30, 30));
    const int ofThree = table.add(deck(three, 0, 0, 30, 30, SModel::parameter(Family)));
    table.add(icon(ofThree, 30, 30, "PATTERNSIZE13"));
    table.add(icon(ofThree, 30, 30, "PATTERNSIZE23"));
    table.add(icon(ofThree, 30, 30, "PATTERNSIZE33"));
}

// A button showing its parameter's value beside its icon; its page opens after the tree.
void pageButton(CUIWinSewingTable& table, int card, int16_t x, int16_t y, const char* name, int id,
                const char* look, bool lockable)
{
    SWidget row = button(EWidget::ActionButton, card, x, y, name, Looks::custom(look))
                      .bind(SModel::parameter(id));
    // A button that is not lockable gets no enable model at all and so keeps working while the
    // selection is locked. The cutting space width uses this.
    if (lockable)
        row.enabledBy(selectionType);
    table.add(row);
}

void plainCard(CUIWinSewingTable& table, int feature)
{
    const int card = table.add(panel(feature, 0, 0, 142, 105));
    elongation(table, card);
    mirrors(table, card);
    longStitch(table, card, Looks::custom(LookLongStitch));
    const int counter = table.add(toggle(card, 108, 70, "w0232", PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
                                         Looks::custom(LookCounter))
                                      .enabledBy(selectionType));
    // The toggle binds whether the counter is active, and this child binds the amount, so the
    // button shows two parameters at once. The panel ends at 32 by 31, inside the button.
    table.add(custom(counter, 2, 15, 30, 16, PARI::SEW_STITCH_COUNTER_AMOUNT, LookCounterAmount));
    patternBegin(table, card);
    patternFamily(table, card);
}

void lengthCard(CUIWinSewingTable& table, int feature)
{
    const int card = table.add(panel(feature, 0, 0, 142, 105));
    // Shares the place 73,70 with the tapering and darning buttons further down. The order of
    // adding them matters just for drawing, as no more than one is expected to have a defined
    // parameter.
    pageButton(table, card, 73, 70, "w0286", PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
               LookMeasurement, true);
    table.add(toggle(card, 3, 35, "w0426", PARI::SEW_LMS_IS_ACTIVE, iconButton("RECORDING"))
                  .enabledBy(selectionType));
    longStitch(table, card, pressedTextButton("LONGSTITCH"));
    // The counter stays usable while the selection is locked.
    table.add(toggle(card, 108, 70, "w0232", PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
                     Looks::custom(LookLengthCounter)));
    patternBegin(table, card);
    table.add(
        toggle(card, 108, 70, "w4593", PARI::SEW_MM_COUNTER_IS_ACTIVE, iconButton("MMCOUNTER"))
            .enabledBy(selectionType));
    // Takes the place 3,0 of the long-stitch button above, and w4593 takes that of the stitch
    // counter, by the same rule.
    pageButton(table, card, 3, 0, "w4605", PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, LookCuttingWidth,
               false);
    pageButton(table, card, 73, 70, "w4592", PARI::SEW_PATTERN_TAPERING_LENGTH, LookTaperingLength,
               true);
    pageButton(table, card, 73, 70, "w4594", PARI::SEW_PATTERN_DARNING_LENGTH, LookDarningLength,
               true);
    // The same toggle on each card; the card (2 while tapering) picks its help name.
    const int manual = table.add(deck(card, 38, 70, 32, 32, SModel::logic(manualSegmentFeature)));
    for (const char* name : {"w0321", "w0321", "w4784"})
    {
        // The deck already stands at the grid place 38,70, so holder and toggle are both at 0,0.
        // On the other two cards the left-right mirror has this place.
        const int holder = table.add(panel(manual, 0, 0, 32, 32));
        table.add(
            toggle(holder, 0, 0, name, PARI::SEW_MANUAL_IS_ACTIVE, iconButton("MANUALBUTTONHOLE"))
                .enabledBy(selectionType)
                .asContainer());
    }
}

void combinationButtonsCard(CUIWinSewingTable& table, int functionDeck)
{
    const int card = table.add(panel(functionDeck, 0, 0, 142, 105));
    // Again a deck on its own model with one card; the buttons must be added to that card, not to
    // this deck.
    const int inner = table.add(deck(card, 0, 0, 142, 105, SModel::own()));
    const int buttons = table.add(panel(inner, 0, 0, 142, 105));
    elongation(table, buttons);
    mirrors(table, buttons);
    longStitch(table, buttons, pressedTextButton("LONGSTITCH"));
    // Stands at 108,70, where the other cards have their counters. The click and show handlers
    // carry the same number, 35, and must be changed together, or the button would show one
    // pattern type and select another.
    table.add(
        button(EWidget::ActionButton, buttons, 108, 70, "w0453", Looks::custom(LookSubdivider))
            .enabledBy(selectionType)
            .onClick(selectUtilityPattern<35>)
            .onShow(patternTypeIcon<35>));
    patternBegin(table, buttons);
    patternFamily(table, buttons);
}

void functionButtons(CUIWinSewingTable& table, int stitchView)
{
    // The rectangle overlaps the pattern area, which covers x 38 to 141 and y 56 to 196 of the
    // view. No button is hidden because the rows at 0 and 35 use just the column x 3, which ends
    // at 35, and the row at 70 starts at y 199. A button at 38,0, for example, would lie under the
    // pattern area, which is drawn later.
    const int functions = table.add(
        deck(stitchView, 0, 129, 142, 105, SModel::parameter(PARI::SEW_MODE_IS_COMBINATION)));
    const int single = table.add(panel(functions, 0, 0, 142, 105));
    const int feature =
        table.add(deck(single, 0, 0, 142, 105, SModel::logic(lengthControlFeature)));
    // The plain card must come first and the length card second, in step with the feature value 0
    // or 1. The combination buttons go to the outer deck and not to this one.
    plainCard(table, feature);
    lengthCard(table, feature);
    combinationButtonsCard(table, functions);
}

// ---- Presser foot, feed dog and needle indicator.

// A small foot icon (id 1) at its place in a frame of the lowering animation.
struct SFootPlace
{
    // Offset from the top of the animation frame; x is fixed at 0 in footIcon. The places are
    // written as brace lists, so the order y, width, height must be kept.
    int16_t y;
    uint16_t width;
    uint16_t height;
};

SWidget footIcon(int parent, SFootPlace place, const char* look)
{
    return SWidget(0, EWidget::Panel, parent, 0, place.y, place.width, place.height)
        .thingId(1)
        .look(Looks::look(look, {"PRESSERFOOT"}));
}

// The foot up blinks between the arrow with the foot high and the foot lowered.
void loweringAnimation(CUIWinSewingTable& table, int parent, int16_t y, uint16_t height,
                       SFootPlace high, SFootPlace low, const char* look)
{
    // Two cards turned by the slide show. The arrow belongs to the first card alone, and the foot
    // icon appears in both at different places, which makes the foot seem to move down.
    const int blink =
        table.add(deck(parent, 0, y, 22, height, SModel::own()).slideShow(FootBlinkTicks, true));
    const int arrow = table.add(
        SWidget(0, EWidget::Panel, blink, 0, 0, 22, height).look(Looks::custom(LookLoweringArrow)));
    table.add(footIcon(arrow, high, look));
    const int lowered = table.add(panel(blink, 0, 0, 22, height));
    table.add(footIcon(lowered, low, look));
}

void presserFootIndicator(CUIWinSewingTable& table, int stitchView)
{
    const int indicator = table.add(SWidget(0, EWidget::ActionButton, stitchView, 3, 3, 32, 32)
                                        .styled("self")
                                        .named("w0239")
                                        .look(Looks::custom(LookIndicator)));
    const int frame = table.add(SWidget(0, EWidget::Panel, indicator, 2, 1, 22, 30)
                                    .named("w0236")
                                    .look(Looks::custom(LookIndicatorFrame)));
    // Chosen first by foot down (card 0) or up (card 1), then inside each by not recognized (card
    // 0) or recognized (card 1). That gives four pictures, and the rows below are added in this
    // order.
    const int position =
        table.add(deck(frame, 0, 0, 22, 26, SModel::parameter(PARI::TAV_PRESSER_FOOT_IS_UP)));

    const int down = table.add(panel(position, 0, 0, 22, 26));
    const int downKnown =
        table.add(deck(down, 0, 0, 22, 26, SModel::parameter(PARI::TAV_PRESSER_FOOT_RECOGNIZED)));
    table.add(
        SWidget(0, EWidget::Panel, downKnown, 0, 0, 22, 26).look(Looks::custom(LookFootLowered)));
    const int named =
        table.add(custom(downKnown, 0, 0, 22, 26, PARI::TAV_PRESSER_FOOT_NAME, LookFootName));
    // A child of the name panel, so name and foot belong to one card. It starts at y 13 to leave
    // the upper half to the name.
    table.add(
        SWidget(0, EWidget::Panel, named, 0, 13, 22, 12).look(Looks::custom(LookNamedFootLowered)));

    const int up = table.add(panel(position, 0, 0, 22, 26));
    const int upKnown =
        table.add(deck(up, 0, 0, 22, 26, SModel::parameter(PARI::TAV_PRESSER_FOOT_RECOGNIZED)));
    const int unknown = table.add(panel(upKnown, 0, 0, 22, 26));
    // Without a name the animation has the full 26 rows. Both places are equally large and differ
    // in y, 1 against 6, so the foot moves down by 5.
    loweringAnimation(table, unknown, 0, 26, {1, 16, 20}, {6, 16, 20}, "LookIconTopLeft");
    const int namedUp =
        table.add(custom(upKnown, 0, 0, 22, 26, PARI::TAV_PRESSER_FOOT_NAME, LookFootName));
    // With the name above, just the 12 rows from y 13 are left. Here y stays 0 and the height
    // changes from 8 to 12, so the lower edge, to which the look aligns the icon, moves down by 4.
    loweringAnimation(table, namedUp, 13, 12, {0, 22, 8}, {0, 22, 12}, "LookIconBottomLeft");

    // Lies at y 25 to 30 of the frame, below the foot, and is added after it, so it wins in the
    // one row where both decks overlap.
    const int feedDog =
        table.add(deck(frame, 0, 25, 22, 5, SModel::parameter(PARI::TAV_FEED_DOG_IS_UP)));
    const int feedDown = table.add(panel(feedDog, 0, 0, 22, 5));
    const int blink =
        table.add(deck(feedDown, 0, 0, 22, 5, SModel::own()).slideShow(FeedDogBlinkTicks, true));
    // The warning is on card 0, feed dog down, and starts with the icon visible. The last panel in
    // this group is card 1 of the outer deck: with the feed dog up nothing is shown.
    table.add(icon(blink, 22, 5, "FEEDDOGDOWN"));
    table.add(panel(blink, 0, 0, 22, 5));
    table.add(panel(feedDog, 0, 0, 22, 5));

    // A child of the indicator and not of the frame, so it stands to the right of it: the frame
    // ends at x 24, this strip begins at 25.
    table.add(SWidget(0, EWidget::Panel, indicator, 25, 2, 5, 28)
                  .bind(SModel::parameter(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP))
                  .named("w0228")
                  .look(Looks::custom(LookNeedleStop)));
}

} // namespace StitchView

// Adds one panel to the given page and hangs everything else below it. Each helper receives the
// index of that panel, so it has to be added first, and all places in the helpers count from its
// upper left corner.
void CUIWinSewingMainCards::stitchView(CUIWinSewingTable& table, int page)
{
    using namespace StitchView;
    const int view = table.add(SWidget(0, EWidget::Panel, page, 0, 0, 142, 234)
                                   .styled("_swgwysiwyg")
                                   .look(Looks::look("LookYellow")));
    // The order of these calls is the drawing order. The bare scales come first so that the width
    // and length buttons, which lie exactly over them, cover them while they show and uncover them
    // when they hide. The pattern area has to follow the function buttons because their decks
    // overlap.
    lengthScaleBackground(table, view);
    widthScaleDeck(table, view);
    functionButtons(table, view);
    patternAreaDeck(table, view);
    widthButton(table, view);
    lengthButton(table, view);
    presserFootIndicator(table, view);
    needlePosition(table, view);
}

} // namespace UICKR7
