// The function bar: the lower strip of the main page's utility column, a deck on
// SEW_MODE_IS_COMBINATION with the single-pattern card (0) and the combination card (1). Two rows
// of five 32 by 32 buttons (columns 1, 36, 71, 106, 141; rows 0 and 35) show the settings changed
// while sewing: each is highlighted while its setting is off its default, and the balance,
// tension, pressure, security and memory buttons open their dialog pages (navigation list). The
// buttons a locked selection (type 5) forbids take the selection type as enable model. Buttons
// with a favourite-function number register while shown and unregister when hidden, so only the
// shown card's buttons answer the favourite key. The combination card's memory button blinks
// between its picture and the store picture while the combination is modified.
#include "ui_sewing_screen/UICKR7/CUIWinSewingMainCards.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"

namespace UICKR7
{

namespace FunctionBar
{

using Looks = CUIWinSewingLooks;
using namespace SewPage;
using namespace SewRows;

// The blink of the memory button: 22 screen ticks a picture.
constexpr int BlinkTicks = 22;

// Neighbouring literals join into one string whose states are split by a bar, so the space that
// ends a literal keeps two parts from running together. State 2 repeats the picture of state 0 and
// adds the light cyan fill.
const char* const LookSelectionByNumber = "s0:k1 MB=bmp:SELECTIONBYNUMBER(1,0,1,0,0) | "
                                          "s2:k6 fill=rgb(128,255,255) "
                                          "MB=bmp:SELECTIONBYNUMBER(1,0,1,0,0)";
// State 2 fills with red here, not with the light cyan of the other highlighted buttons in this
// bar.
const char* const LookSecurity =
    "s0:k4 MT=0/(1,0,1,0,1)/c(0,0,0)/font2 MB=bmp:SECURITY(1,0,1,0,0) | "
    "s2:k6 fill=rgb(255,0,0) MT=0/(1,0,1,0,1)/c(0,0,0)/font2 MB=bmp:SECURITY(1,0,1,0,0)";
// In state 0 the x and the number are both black. In state 2 the x loses its colour, the number
// turns blue, and number and picture change their placement.
const char* const LookPatternEnd =
    "s0:k4 FT='x'/(2,3,1,0,1)/c(0,0,0)/font2 MT=0/(2,0,1,0,1)/c(0,0,0)/font2 "
    "MB=bmp:PATTERNEND1-9(1,0,1,0,0) | "
    "s2:k6 fill=rgb(128,255,255) FT='x'/(2,3,1,0,1)/c(none)/font2 "
    "MT=0/(2,1,1,0,1)/c(0,0,255)/font2 "
    "MB=bmp:PATTERNEND1-9(0,2,1,0,0)";
// Differs from LookPatternEnd in one part alone: state 0 has no MT entry.
const char* const LookCombinationEnd =
    "s0:k4 FT='x'/(2,3,1,0,1)/c(0,0,0)/font2 MB=bmp:PATTERNEND1-9(1,0,1,0,0) | "
    "s2:k6 fill=rgb(128,255,255) FT='x'/(2,3,1,0,1)/c(none)/font2 "
    "MT=0/(2,1,1,0,1)/c(0,0,255)/font2 "
    "MB=bmp:PATTERNEND1-9(0,2,1,0,0)";
// State 0 holds just a slash without colour, so the panel laid over the end counter adds nothing
// visible until state 2 draws slash and number in blue.
const char* const LookRemainder = "s0:k1 FT='/'/(2,0,1,0,1)/c(none)/font2 | "
                                  "s2:k1 FT='/'/(2,0,1,0,1)/c(0,0,255)/font2 "
                                  "MT=0/(2,0,1,0,1)/c(0,0,255)/font2";
const char* const LookTension =
    "s0:k4 FB=bmp:TENSION(0,2,1,0,0) | s2:k6 fill=rgb(128,255,255) FB=bmp:TENSION(0,2,1,0,0)";
const char* const LookTensionBar = "s0:k2 frame=rgb(0,0,0) | s2:k2 fill=rgb(255,0,0) "
                                   "frame=rgb(255,0,0) MT=0/(1,0,1,0,1)/c(0,0,0)/font2";
// State 3 keeps the fill of state 2 but swaps the picture for the raised presser foot.
const char* const LookPressure =
    "s0:k4 FB=bmp:PRESSERFOOTPRESSURE(0,2,2,3,0) | "
    "s2:k6 fill=rgb(128,255,255) FB=bmp:PRESSERFOOTPRESSURE(0,2,2,3,0) | "
    "s3:k6 fill=rgb(128,255,255) FB=bmp:PRESSERFOOTUP(0,2,2,2,0)";
const char* const LookClock =
    "s0:k4 MT=0/(1,0,1,0,1)/c(0,0,0)/font3 FB=bmp:WATCH_SMALL(1,0,0,2,1) | "
    "s2:k6 fill=rgb(128,255,255) MT=0/(1,0,1,0,1)/c(0,0,0)/font3 FB=bmp:WATCH_SMALL(1,0,0,2,1) | "
    "s3:k4 MT=0/(1,0,1,0,1)/c(255,0,0)/font3 FB=bmp:WATCH_SMALL(1,0,0,2,1)";
// Both states are the same on purpose of the card they sit on: it shows while the feed dog
// parameter is 0, so the button is highlighted in either state.
const char* const LookRaiseFeedDog =
    "s0:k6 fill=rgb(128,255,255) FB=bmp:PRESSERFOOT(1,0,0,4,0) MB=bmp:FEEDDOGDOWN(1,0,2,3,0) | "
    "s2:k6 fill=rgb(128,255,255) FB=bmp:PRESSERFOOT(1,0,0,4,0) MB=bmp:FEEDDOGDOWN(1,0,2,3,0)";
const char* const LookLowerFeedDog =
    "s0:k4 FB=bmp:PRESSERFOOT(1,0,0,4,0) MB=bmp:FEEDDOGUP(1,0,2,3,0) | "
    "s2:k6 fill=rgb(128,255,255) FB=bmp:PRESSERFOOT(1,0,0,4,0) MB=bmp:FEEDDOGUP(1,0,2,3,0)";
const char* const LookManualOff = "s0:k4";
const char* const LookManualOn = "s0:k2";
const char* const LookMemory = "s0:k4 | s2:k6 fill=rgb(128,255,255) MB=bmp:MEMORYSEWING(1,0,1,0,0)";

// Takes a named widget, since a temporary cannot bind to the reference, and returns that same
// widget so that calls can be chained. Show and hide must stay paired: a button that registered
// without unregistering would still answer for a card that is no longer shown.
template <int Number> SWidget& favourite(SWidget& row)
{
    return row.onEventOf(SAction::eShow, registerFavourite<Number>)
        .onEventOf(SAction::eHide, unregisterFavourite);
}

// A value button stepping its parameter by 1, wrapping past the maximum to the minimum.
SWidget stepper(int parent, int16_t x, int16_t y, int id)
{
    // With a step of 1 and wrapping, a parameter that runs from 0 to 1 acts as a toggle: 0 becomes
    // 1, and the next press takes it back to 0. The position is relative to the parent, so a
    // button inside a deck's panel stands at 0, 0.
    return SWidget(0, EWidget::ValueButton, parent, x, y, 32, 32)
        .bind(SModel::parameter(id))
        .mode(UIF::CUIFValueButton::eModeStep)
        .step(1.0F)
        .wrap(true);
}

// Shared by both cards, which differ in the look they pass. The widget is returned by value and
// not yet added, so a caller can still extend it, as the combination card does with its enable
// model.
SWidget selectionByNumber(int parent, int16_t x, int16_t y, SLook look)
{
    // Unlike the steppers, this value button carries one fixed value for the selection type and
    // does not count through a range.
    SWidget row = SWidget(0, EWidget::ValueButton, parent, x, y, 32, 32)
                      .bind(SModel::logic(selectionType))
                      .named("w0234")
                      .look(std::move(look))
                      .fixedValue(4.0F);
    return favourite<13>(row);
}

// No click action is set here: opening the dialog page comes from the navigation list, which finds
// the button by its row in the page.
void security(CUIWinSewingTable& table, int card)
{
    table.add(SWidget(0, EWidget::ActionButton, card, 71, 35, 32, 32)
                  .bind(SModel::logic(securitySelected))
                  .named("w0226")
                  .look(Looks::custom(LookSecurity))
                  .enabledBy(selectionType));
}

// The count and the remainder are separate parameters, so each card passes its own pair. The
// button steps the count, and a small panel on top of it shows the remainder.
void endCounter(CUIWinSewingTable& table, int card, int countId, int remainderId, SLook look)
{
    SWidget counter = stepper(card, 36, 35, countId)
                          .named("w0200")
                          .look(std::move(look))
                          .pressMode(2)
                          .enabledBy(selectionType);
    // The button goes in first because the row number that add returns is the parent of the
    // remainder panel.
    const int button = table.add(favourite<11>(counter));
    table.add(SWidget(0, EWidget::Panel, button, 10, 9, 15, 13)
                  .bind(SModel::parameter(remainderId))
                  .look(Looks::custom(LookRemainder)));
}

// Has no enable model, so the selection type does not switch this button off. The same picture
// name is given twice, so the picture itself stays the same.
void balance(CUIWinSewingTable& table, int card)
{
    SWidget button = SWidget(0, EWidget::ActionButton, card, 1, 0, 32, 32)
                         .bind(SModel::logic(balanceChanged))
                         .named("w0227")
                         .look(Looks::look("LookModelIconButton", {"BALANCE", "BALANCE"}));
    table.add(favourite<9>(button));
}

// The button, the bar and the number are bound to the same parameter and need no code to keep them
// in step. Inside the 32 wide button the bar covers x 3 to 9, the number starts at 10, and the
// offset icon sits below the number from y 15.
void tension(CUIWinSewingTable& table, int card)
{
    constexpr int Tension = PARI::SEW_THREAD_TENSION;
    const int button = table.add(SWidget(0, EWidget::ActionButton, card, 36, 0, 32, 32)
                                     .bind(SModel::parameter(Tension))
                                     .named("w0230")
                                     .look(Looks::custom(LookTension)));
    table.add(SWidget(0, EWidget::BarGraph, button, 3, 3, 6, 23)
                  .bind(SModel::parameter(Tension))
                  .look(Looks::custom(LookTensionBar)));
    table.add(SWidget(0, EWidget::Panel, button, 10, 3, 21, 10)
                  .bind(SModel::parameter(Tension))
                  .look(Looks::look("LookModelText")));
    // Shows the offset icon as card 1 when the state of the offset parameter is 1.
    const int offset =
        table.add(deck(button, 12, 15, 18, 15,
                       SModel::logic(parameterState<PARI::SEW_THREAD_TENSION_OFFSET, false>)));
    // This empty panel is card 0. Cards count in the order they are added, so without it the icon
    // would become card 0 and appear while there is no offset to report.
    table.add(panel(offset, 0, 0, 18, 15));
    table.add(SWidget(0, EWidget::Panel, offset, 0, 0, 18, 15)
                  .look(Looks::look("LookIcon", {"STP_THREAD_OFFSET_CHANGED"})));
}

// As with the tension, the button and the number on it share one parameter, and the click comes
// from the navigation list.
void pressure(CUIWinSewingTable& table, int card)
{
    constexpr int Pressure = PARI::SEW_PRESSER_FOOT_PRESSURE;
    const int button = table.add(SWidget(0, EWidget::ActionButton, card, 71, 0, 32, 32)
                                     .bind(SModel::parameter(Pressure))
                                     .named("w4570")
                                     .look(Looks::custom(LookPressure)));
    table.add(SWidget(0, EWidget::Panel, button, 11, 3, 20, 10)
                  .bind(SModel::parameter(Pressure))
                  .look(Looks::look("LookModelText")));
}

// The button is 37 wide instead of 32, so that it ends at 141 + 37 = 178, the right edge of the
// bar. Its click runs an action of its own and needs no entry in the navigation list.
void clock(CUIWinSewingTable& table, int card)
{
    table.add(SWidget(0, EWidget::ActionButton, card, 141, 35, 37, 32)
                  .bind(SModel::logic(clockTime))
                  .named("w4571")
                  .look(Looks::custom(LookClock))
                  .onEventOf(SAction::eClick, clockPopup));
}

// The parameter picks the card and the buttons change the parameter, so a press also swaps the
// button. At 0 the first card shows and its stepper moves the value to 1; the second card then
// shows, and its button sets the value back to 0. The panels must stay in this order.
void feedDog(CUIWinSewingTable& table, int card)
{
    constexpr int FeedDog = PARI::TAV_FEED_DOG_IS_UP;
    const int feedDeck = table.add(deck(card, 106, 0, 32, 32, SModel::parameter(FeedDog)));
    const int down = table.add(panel(feedDeck, 0, 0, 32, 32));
    table.add(stepper(down, 0, 0, FeedDog)
                  .styled("self")
                  .named("w4604")
                  .look(Looks::custom(LookRaiseFeedDog))
                  .enabledBy(selectionType));
    const int up = table.add(panel(feedDeck, 0, 0, 32, 32));
    // This button has no model and writes 0 directly, whereas the button of the other card steps
    // the parameter.
    table.add(SWidget(0, EWidget::ActionButton, up, 0, 0, 32, 32)
                  .named("w4604")
                  .look(Looks::custom(LookLowerFeedDog))
                  .enabledBy(selectionType)
                  .onClick(setParam<FeedDog, 0>));
}

// Both buttons step the same parameter, so the setting is kept when the deck changes card. Away
// from the combination's begin (card 0) the second picture is the one for securing at the end; at
// the begin (card 1) both pictures are the same.
void securingDeck(CUIWinSewingTable& table, int card)
{
    constexpr int Securing = PARI::SEW_INSERT_SECURING_STITCHES;
    const int securing = table.add(deck(card, 1, 35, 32, 32, SModel::logic(atCombinationBegin)));
    const int within = table.add(panel(securing, 0, 0, 32, 32));
    table.add(stepper(within, 0, 0, Securing)
                  .named("w0229")
                  .look(Looks::look("LookModelIconButton",
                                    {"SECURINGFUNCTION", "SECURINGATENDFUNCTION"})));
    const int start = table.add(panel(securing, 0, 0, 32, 32));
    table.add(
        stepper(start, 0, 0, Securing)
            .named("w0229")
            .look(Looks::look("LookModelIconButton", {"SECURINGFUNCTION", "SECURINGFUNCTION"})));
}

// The order of these calls fixes the row numbers by which the navigation list names the buttons.
// The tension call adds six rows, for example, so moving it shifts the rows in between and their
// links must be renumbered.
void singlePatternCard(CUIWinSewingTable& table, int bar)
{
    const int card = table.add(panel(bar, 0, 0, 178, 70));
    table.add(selectionByNumber(card, 106, 35, Looks::custom(LookSelectionByNumber)));
    security(table, card);
    endCounter(table, card, PARI::SEW_PATTERN_REPEAT_COUNT, PARI::SEW_PATTERN_REPEAT_REMAINDER,
               Looks::custom(LookPatternEnd));
    balance(table, card);
    tension(table, card);
    // Manual mode covers the selection by number with an empty field.
    const int manual =
        table.add(deck(card, 106, 35, 32, 32, SModel::parameter(PARI::SEW_MANUAL_IS_ACTIVE)));
    // Card 0, for manual mode off, has its own selection button. Its 0, 0 inside the deck is 106,
    // 35 on the card, the same place as the button added above.
    const int off = table.add(
        SWidget(0, EWidget::Panel, manual, 0, 0, 32, 32).look(Looks::custom(LookManualOff)));
    table.add(selectionByNumber(off, 0, 0, Looks::custom(LookSelectionByNumber)));
    table.add(SWidget(0, EWidget::Panel, manual, 0, 0, 32, 32).look(Looks::custom(LookManualOn)));
    pressure(table, card);
    clock(table, card);
    feedDog(table, card);
    securingDeck(table, card);
}

// Adds its parts in another order than the single-pattern card, so a shared helper's button has a
// different row on each card and needs its own navigation entry.
void combinationCard(CUIWinSewingTable& table, int bar)
{
    const int card = table.add(panel(bar, 0, 0, 178, 70));
    security(table, card);
    const int memory = table.add(SWidget(0, EWidget::ActionButton, card, 141, 0, 32, 32)
                                     .named("w0344")
                                     .look(Looks::custom(LookMemory))
                                     .enabledBy(selectionType));
    // Card 0 is the steady picture and card 1 the blinking one. The deck of 28 by 28 is set in by
    // 3 and 2 so that the button's edge stays visible around it.
    const int state = table.add(deck(memory, 3, 2, 28, 28, SModel::logic(combinationModified)));
    table.add(icon(state, 28, 28, "MEMORYSEWING"));
    const int modified = table.add(panel(state, 0, 0, 28, 28));
    // This deck has no model: the slide show turns its two cards. At 22 ticks a picture, one full
    // blink takes 44 ticks.
    const int blink = table.add(SWidget(0, EWidget::CardDeck, modified, 0, 0, 28, 28)
                                    .look(Looks::look("LookPlain"))
                                    .slideShow(BlinkTicks, true));
    table.add(icon(blink, 28, 28, "MEMORYSEWING"));
    table.add(icon(blink, 28, 28, "STORE"));
    balance(table, card);
    // The lock is added here because the shared helper leaves it out; the single-pattern card's
    // button has none.
    table.add(selectionByNumber(
                  card, 106, 35,
                  Looks::look("LookModelIconButton", {"SELECTIONBYNUMBER", "SELECTIONBYNUMBER"}))
                  .enabledBy(selectionType));
    endCounter(table, card, PARI::SEW_COMBINATION_REPEAT_COUNT,
               PARI::SEW_COMBINATION_REPEAT_REMAINDER, Looks::custom(LookCombinationEnd));
    // Takes the place the securing deck has on the other card, but a click selects a utility
    // pattern and does not step the securing parameter.
    SWidget securingPattern =
        SWidget(0, EWidget::ActionButton, card, 1, 35, 32, 32)
            .named("w0229")
            .look(Looks::look("LookModelIconButton", {"SECURINGFUNCTION", "SECURINGFUNCTION"}))
            .enabledBy(selectionType)
            .onClick(selectUtilityPattern<31>);
    // The chain changes the named widget itself, because favourite returns a reference to it. The
    // add therefore follows once the chain is complete.
    favourite<10>(securingPattern).onShow(patternTypeIcon<31>).onShow(patternTypeIcon<35>);
    table.add(securingPattern);
    clock(table, card);
    feedDog(table, card);
    tension(table, card);
    pressure(table, card);
}

} // namespace FunctionBar

void CUIWinSewingMainCards::functionBar(CUIWinSewingTable& table, int utility)
{
    using namespace FunctionBar;
    // The bar ends at 164 + 70 = 234, the foot of the screen. The parameter's value is used
    // directly as the card number, so the single-pattern card must be added first.
    const int bar =
        table.add(deck(utility, 0, 164, 178, 70, SModel::parameter(PARI::SEW_MODE_IS_COMBINATION)));
    singlePatternCard(table, bar);
    combinationCard(table, bar);
}

} // namespace UICKR7
