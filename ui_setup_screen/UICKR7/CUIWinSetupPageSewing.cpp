// The setup window's sewing settings page, card 3 of the page deck: three sub-cards in a deck of
// their own, browsed by the previous and next keys of the dialog bar, whose ESC clears the
// temporary layer and whose OK saves, both returning to the main menu.
//
//     sub-card 0  the speed limit and the thread tension offset, each a box with minus, plus,
//                 reset, its knob (encoder 1 and 2 while the card shows) and a bar over the
//                 default's bar; the tie-up stitches switch
//     sub-card 1  the securing programme: on the spot (4) or in a line (5) with the amount deck
//                 that follows the mode by user value; the thread cutter and the presser-foot
//                 raising after securing, whose sum picks the stop deck's card: the stop choice
//                 while both are off, else a framed needle-up stop that the card's show action
//                 sets; and the securing at a thread cut: off, in a line or on the spot, a deck
//                 of three cards by user value whose highlighted button switches it off again
//     sub-card 2  the presser foot at a needle stop down (three big buttons, each with its
//                 16-tick animation) and the foot's levitation, shown to 0.1 mm and set by reset
//                 and both knobs while the card shows
//
// Every value is a parameter of the window's adapters; a knob's mapping is pushed when its sign
// shows and popped when it hides, so the knobs return to what they did before the sub-card
// showed. The page's numbering counts the sum model and the two stop actions as rows, which are
// no widgets: row() gives a numbered row its place in the table. Built on the window thread.
#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

#include <cstdint>

namespace UICKR7
{

namespace SetupSewingPage
{

using Looks = CUIWinSetupLooks;

constexpr int SpeedLimit = PARI::SEW_SPEED_LIMIT;
constexpr int TensionOffset = PARI::SEW_THREAD_TENSION_OFFSET;
constexpr int TieUp = PARI::TAV_TIE_UP_STITCHES_ENABLED;
constexpr int Mode = PARI::SEW_SECURING_STITCH_MODE;
constexpr int OnPosition = PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT;
constexpr int InLine = PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT;
constexpr int Cutter = PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE;
constexpr int Raising = PARI::SEW_PRESSER_FOOT_RAISING_AFTER_SECURING_ACTIVE;
constexpr int Stop = PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH;
constexpr int ModeOnCut = PARI::SEW_SECURING_STITCH_MODE_ON_TC;
constexpr int InLineOnCut = PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_TC;
constexpr int OnPositionOnCut = PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC;
constexpr int FootAtStop = PARI::TAV_PRESSER_FOOT_POS_NEEDLE_DOWN;
constexpr int Levitation = PARI::TAV_PFP_LEVITATION_OFFSET_MM;

// The rows of the page's numbering that are models or actions, no widgets.
constexpr int SumRow = 38;
constexpr int FirstStopActionRow = 45;
constexpr int SecondStopActionRow = 49;

constexpr int row(int numbered)
{
    return numbered - (numbered > SumRow) - (numbered > FirstStopActionRow) -
           (numbered > SecondStopActionRow);
}

// Values in the templates' arguments are thousandths: not every compiler of the project takes a
// floating-point template argument.
constexpr float milli(int64_t thousandths)
{
    return static_cast<float>(static_cast<double>(thousandths) / 1000.0);
}

UICUtil::CUIManualIncrementEncoder::CMIEMapAction& knobs(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map =
        SetupPage::setupWin(window).getMIEMapAction();
    TCSI_ASSERT_TEXT(map != nullptr, "setup window logic has no encoder map");
    return *map;
}

UICI::CUIParamAdapter* parameter(UICI::IUIWinAdapter& window, int id)
{
    UICI::CUIParamAdapter* adapter = window.getParameter(id);
    TCSI_ASSERT_TEXT(adapter != nullptr, "setup window logic has no parameter model");
    return adapter;
}

// Show: the knob is mapped onto the parameter (the full range in degrees, or 0 and the step per
// 1/32 turn; both in thousandths).
template <int16_t Code, int Id, int64_t Range, int64_t Step>
UIF::IUIFActionCB* pushKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).pushParamAction(Code, parameter(window, Id), milli(Range), milli(Step));
}

// Hide: the knob's top mapping is dropped.
template <int16_t Code> UIF::IUIFActionCB* popKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).popAction(Code);
}

// The thread cutter's and the foot raising's switches added: 0, 1 or 2 of them on.
UIF::CUIFPresentationModel* afterSecuringSum(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFIncrementedValueModel(parameter(window, Cutter),
                                              parameter(window, Raising));
}

// Show: the machine stops with the needle up after the securing stitches.
UIF::IUIFActionCB* stopNeedleUp(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFActionSelectValue(parameter(window, Stop), 1.0F);
}

// The levitation in millimetres, brought to a tenth (a half away from zero).
UIF::CUIFPresentationModel* levitationText(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFNumericTextPresentationModel(parameter(window, Levitation), "%.1f mm",
                                                     0.1F);
}

// The page's named looks.
SLook plain()
{
    return Looks::look("Plain");
}
SLook frame()
{
    return Looks::custom("s0:k7 frame=rgb(128,128,128)");
}
SLook minus()
{
    return Looks::custom("s0:k4 fill=565:0xc618 MB=bmp:MINUS(1,0,1,0,0) | "
                         "s2:k6 fill=rgb(128,255,255) MB=bmp:MINUS(1,0,1,0,0)");
}
SLook plus()
{
    return Looks::custom("s0:k4 fill=565:0xc618 MB=bmp:PLUS(1,0,1,0,0) | "
                         "s2:k6 fill=rgb(128,255,255) MB=bmp:PLUS(1,0,1,0,0)");
}
SLook resetKey()
{
    return Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:TAV_RESET(1,0,1,0,0) | "
                         "s2:k4 fill=565:0xc618 FB=bmp:TAV_RESET(1,0,1,0,0)");
}
SLook valueBar()
{
    return Looks::custom("s0:k2 MT=0/(1,0,1,0,1)/c(0,0,0)/font3 | "
                         "s2:k2 fill=rgb(0,255,255) frame=rgb(0,255,255) "
                         "MT=0/(1,0,1,0,1)/c(0,0,0)/font2");
}
SLook defaultBar()
{
    return Looks::custom("s0:k2 | s2:k2 fill=rgb(0,255,255) frame=rgb(98,98,98) | "
                         "s3:k2 fill=rgb(255,128,128) MT=0/(1,0,1,0,1)/c(0,0,0)/font2");
}
// A silver button with its picture, cyan while highlighted.
SLook pictureChoice(const char* picture)
{
    return Looks::look("Menu", {picture});
}
SLook choice()
{
    return Looks::custom("s0:k4 fill=565:0xc618 | s2:k6 fill=rgb(128,255,255)");
}
SLook framedNeedleDown()
{
    return Looks::custom("s0:k7 frame=rgb(128,128,128) FB=bmp:NEEDLEDOWN_SMALL(1,0,1,0,0)");
}
SLook framedNeedleUp()
{
    return Looks::custom("s0:k7 frame=rgb(128,128,128) FB=bmp:NEEDLEUP_SMALL(1,0,1,0,0)");
}
SLook dot()
{
    return Looks::custom("s0:k2 fill=rgb(0,0,0) frame=rgb(0,0,0)");
}
SLook count()
{
    return Looks::custom("s0:k1 FB=bmp:STANDARDNEEDLE(0,0,1,0,0) MT=0/(2,0,0,0,1)/c(0,0,0)/font3");
}
SLook active()
{
    return Looks::custom("s0:k6 fill=rgb(128,255,255) | s2:k6 fill=rgb(128,255,255)");
}
SLook bigChoice()
{
    return Looks::custom("s0:k4 | s2:k6 fill=rgb(128,255,255)");
}
SLook foot()
{
    return Looks::custom("s0:k1 FB=bmp:FUSS(1,0,2,0,0)");
}
SLook needle()
{
    return Looks::custom("s0:k1 FB=bmp:NADEL(1,0,2,0,0)");
}

using Rows = CUIWinSetupLayout::SPage;

SWidget panel(int number, int parent, int16_t x, int16_t y, uint16_t w, uint16_t h)
{
    return SWidget(row(number), EWidget::Panel, row(parent), x, y, w, h);
}
SWidget valueButton(int number, int parent, int16_t x, int16_t y, uint16_t w, uint16_t h, int id)
{
    return SWidget(row(number), EWidget::ValueButton, row(parent), x, y, w, h)
        .bind(SModel::parameter(id));
}

// Minus, plus and reset of an amount: minus and plus step it by 1 (plus keeps the button's own
// step), held to its limits and repeated while held; reset sets its default.
void stepper(Rows& rows, int first, int parent, int16_t x, int16_t resetX, int id,
             const char* names)
{
    const int repeat = UIF::CUIFClickable::ePressRepeat;
    SWidget less =
        valueButton(first, parent, x, 0, 33, 32, id).step(-1.0F).wrap(false).pressMode(repeat);
    SWidget more = valueButton(first + 1, parent, static_cast<int16_t>(x + 36), 0, 33, 32, id)
                       .wrap(false)
                       .pressMode(repeat);
    if (names != nullptr)
    {
        less.named(names);
        more.named(names);
    }
    rows.push_back(less.look(minus()));
    rows.push_back(more.look(plus()));
    rows.push_back(valueButton(first + 2, parent, resetX, 0, 55, 32, id)
                       .styled("reset")
                       .named("w4744")
                       .mode(UIF::CUIFValueButton::eModeReset)
                       .look(resetKey()));
}

void addDots(Rows& rows, int first, int parent, std::initializer_list<std::pair<int, int>> at)
{
    int number = first;
    for (const auto& [x, y] : at)
        rows.push_back(
            panel(number++, parent, static_cast<int16_t>(x), static_cast<int16_t>(y), 2, 3)
                .look(dot()));
}

const std::initializer_list<std::pair<int, int>> Square{{22, 25}, {26, 25}, {22, 20}, {26, 20}};
const std::initializer_list<std::pair<int, int>> Line{{22, 25}, {26, 25}, {36, 25},
                                                      {31, 25}, {45, 25}, {41, 25}};

// A mode button of the thread-cut deck with its needle count and its dots: six in a line, or
// four in a square; the count's height differs on the off card.
void cutModeButton(Rows& rows, int number, int parent, bool inLine, float value, bool selected,
                   uint16_t countHeight)
{
    SWidget button = valueButton(number, parent, inLine ? 70 : 0, 0, 67, 32, ModeOnCut)
                         .named(inLine ? "w4739" : "w4738")
                         .asContainer()
                         .fixedValue(value)
                         .look(selected ? active() : choice());
    if (selected)
        button.styled("self");
    rows.push_back(button);
    const int amount = inLine ? InLineOnCut : OnPositionOnCut;
    SWidget counter =
        panel(0, number, 12, 3, 18, countHeight).bind(SModel::parameter(amount)).look(count());
    if (inLine)
    {
        counter.number = row(number + 1);
        rows.push_back(counter);
        addDots(rows, number + 2, number, Line);
    }
    else
    {
        addDots(rows, number + 1, number, Square);
        counter.number = row(number + 5);
        rows.push_back(counter);
    }
}

// A card of an animation: the foot and the needle at their heights; the levitation's cards show
// the scene behind them and, on cards 1 and 2, the height's arrow.
void animationCard(Rows& rows, int number, int parent, uint16_t width, int16_t footX, int16_t footY,
                   uint16_t footId, int16_t needleX, int16_t needleY, uint16_t needleId, bool scene)
{
    rows.push_back(panel(number, parent, 0, 0, width, 59)
                       .asContainer()
                       .look(scene ? Looks::custom("s0:k1 FB=bmp:B2374(0,0,0,0,0)") : plain()));
    rows.push_back(panel(number + 1, number, footX, footY, 24, 58).thingId(footId).look(foot()));
    rows.push_back(
        panel(number + 2, number, needleX, needleY, 26, 62).thingId(needleId).look(needle()));
}

} // namespace SetupSewingPage

CUIWinSetupLayout::SPage CUIWinSetupPages::sewingSettings()
{
    using namespace SetupSewingPage;
    const int repeat = UIF::CUIFClickable::ePressRepeat;
    Rows rows;

    // The frame: the page's panel and its sub-deck.
    rows.push_back(cardPanel(3));
    rows.push_back(SWidget(row(2), EWidget::CardDeck, row(1), 0, 0, 320, 192)
                       .asContainer()
                       .scrollKeys(row(175), row(176))
                       .look(plain()));

    // Sub-card 0: the speed limit, the tension offset and the tie-up stitches.
    rows.push_back(panel(3, 2, 0, 0, 320, 192).asContainer().look(plain()));
    rows.push_back(
        panel(4, 3, 5, 8, 310, 41)
            .asContainer()
            .styled("_box")
            .look(Looks::custom("s0:k7 frame=rgb(128,128,128) FB=bmp:GAUGH(0,3,1,0,0)")));
    rows.push_back(valueButton(5, 4, 135, 4, 33, 32, SpeedLimit)
                       .named("w4688")
                       .step(-10.0F)
                       .wrap(false)
                       .pressMode(repeat)
                       .look(minus()));
    rows.push_back(valueButton(6, 4, 208, 4, 33, 32, SpeedLimit)
                       .named("w4689")
                       .step(10.0F)
                       .wrap(false)
                       .pressMode(repeat)
                       .look(plus()));
    rows.push_back(valueButton(7, 4, 251, 4, 55, 32, SpeedLimit)
                       .styled("reset")
                       .named("w4744")
                       .mode(UIF::CUIFValueButton::eModeReset)
                       .look(resetKey()));
    rows.push_back(panel(8, 4, 174, 1, 29, 37)
                       .onShow(pushKnob<1, SpeedLimit, 360000, 10000>)
                       .onHide(popKnob<1>)
                       .look(Looks::custom("s0:k1 FB=bmp:KNOBSTITCHWIDTH(1,0,1,0,0)")));
    rows.push_back(panel(9, 4, 35, 10, 90, 20).asContainer().look(plain()));
    rows.push_back(SWidget(row(10), EWidget::BarGraph, row(9), 1, 1, 88, 14)
                       .bind(SModel::parameter(SpeedLimit))
                       .look(valueBar()));
    rows.push_back(SWidget(row(11), EWidget::BarGraph, row(9), 1, 15, 88, 4)
                       .bind(SModel::parameter(SpeedLimit))
                       .showsDefaultValue()
                       .look(defaultBar()));
    rows.push_back(panel(12, 9, 0, 0, 90, 20).look(frame()));

    rows.push_back(panel(13, 3, 5, 58, 310, 41)
                       .asContainer()
                       .styled("_box")
                       .look(Looks::custom(
                           "s0:k7 frame=rgb(128,128,128) FB=bmp:THREADTENSIONOFFSET(0,6,1,0,0)")));
    rows.push_back(valueButton(14, 13, 135, 4, 33, 32, TensionOffset)
                       .named("w4690")
                       .step(-0.025F)
                       .pressMode(repeat)
                       .wrap(false)
                       .look(minus()));
    rows.push_back(valueButton(15, 13, 208, 4, 33, 32, TensionOffset)
                       .named("w4691")
                       .step(0.025F)
                       .pressMode(repeat)
                       .wrap(false)
                       .look(plus()));
    rows.push_back(valueButton(16, 13, 251, 4, 55, 32, TensionOffset)
                       .styled("reset")
                       .named("w4744")
                       .mode(UIF::CUIFValueButton::eModeReset)
                       .look(resetKey()));
    rows.push_back(panel(17, 13, 174, 3, 29, 34)
                       .onShow(pushKnob<2, TensionOffset, 200000, 25>)
                       .onHide(popKnob<2>)
                       .look(Looks::custom("s0:k1 FB=bmp:KNOBSTITCHLENGTH(1,0,1,0,0)")));
    rows.push_back(panel(18, 13, 35, 10, 90, 20).asContainer().look(plain()));
    rows.push_back(SWidget(row(19), EWidget::BarGraph, row(18), 1, 1, 88, 14)
                       .bind(SModel::parameter(TensionOffset))
                       .look(valueBar()));
    rows.push_back(SWidget(row(20), EWidget::BarGraph, row(18), 1, 15, 88, 4)
                       .bind(SModel::parameter(TensionOffset))
                       .showsDefaultValue()
                       .look(defaultBar()));
    rows.push_back(panel(21, 18, 0, 0, 90, 20).look(frame()));
    rows.push_back(valueButton(22, 3, 5, 107, 55, 32, TieUp)
                       .named("w4731")
                       .look(pictureChoice("TIEUPSTITCHES")));

    // Sub-card 1, its upper box: the securing programme.
    rows.push_back(panel(23, 2, 0, 0, 320, 192).asContainer().look(plain()));
    rows.push_back(panel(24, 23, 5, 8, 310, 76).asContainer().styled("_box").look(frame()));
    rows.push_back(SWidget(row(25), EWidget::CardDeck, row(24), 175, 4, 130, 32)
                       .bind(SModel::parameter(Mode))
                       .asContainer()
                       .selectMode(1)
                       .look(plain()));
    rows.push_back(panel(26, 25, 0, 0, 130, 32).asContainer().userValue(5).look(plain()));
    stepper(rows, 27, 26, 0, 74, InLine, "w4724");
    rows.push_back(panel(30, 25, 0, 0, 130, 32).asContainer().userValue(4).look(plain()));
    stepper(rows, 31, 30, 0, 74, OnPosition, nullptr);
    rows.push_back(panel(34, 24, 2, 21, 30, 35)
                       .look(Looks::custom("s0:k1 FB=bmp:SECURINGFUNCTIONPROG(1,0,1,0,0)")));
    rows.push_back(valueButton(35, 24, 35, 40, 33, 32, Cutter)
                       .named("w4735")
                       .look(Looks::custom("s0:k4 fill=565:0xc618 MB=bmp:SRC_3C9(1,0,1,0,1) | "
                                           "s2:k6 fill=rgb(128,255,255) "
                                           "MB=bmp:SRC_3C9(1,0,1,0,1)")));
    rows.push_back(
        valueButton(36, 24, 72, 40, 33, 32, Raising).named("w4734").asContainer().look(choice()));
    rows.push_back(panel(37, 36, 0, 2, 30, 32)
                       .look(Looks::custom("s0:k1 FB=bmp:PRESSERFOOT_BIG(0,0,0,0,0) "
                                           "MB=bmp:ARROW_SMALL_UP(2,2,2,8,0)")));
    rows.push_back(SWidget(row(39), EWidget::CardDeck, row(24), 175, 40, 113, 32)
                       .bind(SModel::logic(afterSecuringSum))
                       .asContainer()
                       .selectMode(0)
                       .look(plain()));
    rows.push_back(panel(40, 39, 0, 0, 113, 32).asContainer().look(plain()));
    rows.push_back(valueButton(41, 40, 0, 0, 33, 32, Stop)
                       .named("w4737")
                       .fixedValue(0)
                       .wrap(false)
                       .step(0.0F)
                       .look(pictureChoice("NEEDLEDOWN_SMALL")));
    rows.push_back(valueButton(42, 40, 36, 0, 33, 32, Stop)
                       .named("w4736")
                       .fixedValue(1)
                       .wrap(false)
                       .step(0.0F)
                       .look(pictureChoice("NEEDLEUP_SMALL")));
    rows.push_back(valueButton(43, 40, 75, 0, 33, 32, Stop)
                       .named("w4724")
                       .fixedValue(2)
                       .wrap(false)
                       .step(0.0F)
                       .look(pictureChoice("OFF")));
    for (const int card : {44, 48})
    {
        rows.push_back(
            panel(card, 39, 0, 0, 113, 32).asContainer().onShow(stopNeedleUp).look(plain()));
        rows.push_back(panel(card + 2, card, 0, 0, 33, 32).named("w4737").look(framedNeedleDown()));
        rows.push_back(panel(card + 3, card, 36, 0, 33, 32).named("w4736").look(framedNeedleUp()));
    }
    rows.push_back(valueButton(52, 24, 35, 4, 67, 32, Mode)
                       .named("w4732")
                       .asContainer()
                       .fixedValue(4)
                       .look(choice()));
    addDots(rows, 53, 52, {{21, 25}, {25, 25}, {21, 20}, {25, 20}});
    rows.push_back(panel(57, 52, 12, 3, 17, 28).bind(SModel::parameter(OnPosition)).look(count()));
    rows.push_back(valueButton(58, 24, 105, 4, 67, 32, Mode)
                       .named("w4733")
                       .asContainer()
                       .fixedValue(5)
                       .look(choice()));
    rows.push_back(panel(59, 58, 12, 3, 17, 28).bind(SModel::parameter(InLine)).look(count()));
    addDots(rows, 60, 58, {{21, 25}, {25, 25}, {35, 25}, {30, 25}, {39, 25}, {44, 25}});

    // Sub-card 1, its lower box: the securing at a thread cut, off (user value 0), in a line (1)
    // or on the spot (2).
    rows.push_back(panel(66, 23, 5, 107, 310, 40).asContainer().styled("_box").look(frame()));
    rows.push_back(panel(67, 66, 2, 2, 31, 36)
                       .look(Looks::custom("s0:k1 FB=bmp:THREADCUTTERBUTTON(1,0,1,0,0)")));
    rows.push_back(SWidget(row(68), EWidget::CardDeck, row(66), 35, 4, 272, 32)
                       .bind(SModel::parameter(ModeOnCut))
                       .asContainer()
                       .selectMode(1)
                       .look(plain()));
    rows.push_back(panel(69, 68, 0, 0, 272, 32).asContainer().userValue(1).look(plain()));
    stepper(rows, 70, 69, 140, 214, InLineOnCut, "w4724");
    cutModeButton(rows, 73, 69, true, 0, true, 28);
    cutModeButton(rows, 81, 69, false, 2, false, 28);
    rows.push_back(panel(87, 68, 0, 0, 272, 32).asContainer().userValue(2).look(plain()));
    stepper(rows, 88, 87, 140, 214, OnPositionOnCut, "w4724");
    cutModeButton(rows, 91, 87, true, 1, false, 28);
    cutModeButton(rows, 99, 87, false, 0, true, 28);
    rows.push_back(panel(105, 68, 0, 0, 272, 32).asContainer().userValue(0).look(plain()));
    cutModeButton(rows, 106, 105, true, 1, false, 31);
    cutModeButton(rows, 114, 105, false, 2, false, 31);

    // Sub-card 2: the presser foot at a needle stop down and its levitation.
    rows.push_back(panel(120, 2, 0, 0, 320, 192).asContainer().look(plain()));
    rows.push_back(panel(121, 120, 16, 17, 200, 69).asContainer().styled("_box").look(frame()));
    // Each choice's animation: the needle comes down on the foot, which then stays down (0),
    // rises by 4 (1) or by 15 pixels (2).
    const struct
    {
        int button;
        int16_t x;
        const char* name;
        int16_t lastFootY;
    } choices[] = {{122, 4, "w4752", 0}, {133, 69, "w4750", -4}, {144, 135, "w4753", -15}};
    float fixed = 0.0F;
    for (const auto& c : choices)
    {
        rows.push_back(valueButton(c.button, 121, c.x, 4, 61, 61, FootAtStop)
                           .named(c.name)
                           .asContainer()
                           .fixedValue(fixed)
                           .wrap(false)
                           .step(0.0F)
                           .look(bigChoice()));
        fixed += 1.0F;
        const int deck = c.button + 1;
        rows.push_back(SWidget(row(deck), EWidget::CardDeck, row(c.button), 1, 1, 59, 59)
                           .asContainer()
                           .slideShow(16, true)
                           .look(plain()));
        animationCard(rows, deck + 1, deck, 59, 17, 0, 0, 17, -17, 1, false);
        animationCard(rows, deck + 4, deck, 59, 17, 0, 2, 17, 0, 1, false);
        animationCard(rows, deck + 7, deck, 59, 17, c.lastFootY, 2, 17, 0, 1, false);
    }
    rows.push_back(panel(155, 120, 16, 100, 200, 61)
                       .named("w4751")
                       .asContainer()
                       .styled("_box")
                       .look(frame()));
    rows.push_back(SWidget(row(156), EWidget::CardDeck, row(155), 5, 1, 55, 59)
                       .asContainer()
                       .slideShow(16, true)
                       .look(plain()));
    animationCard(rows, 157, 156, 55, 23, -15, 2, 22, -24, 0, true);
    animationCard(rows, 160, 156, 55, 23, 0, 2, 22, -24, 0, true);
    rows.push_back(panel(163, 160, 43, 59, 9, 18)
                       .thingId(3)
                       .look(Looks::custom("s0:k1 FB=bmp:HEIGHT(1,0,0,0,0)")));
    animationCard(rows, 164, 156, 55, 23, -8, 2, 22, -24, 0, true);
    rows.push_back(panel(167, 164, 43, 41, 9, 18)
                       .thingId(3)
                       .look(Looks::custom("s0:k1 FB=bmp:HEIGHT(1,0,0,0,0)")));
    rows.push_back(panel(168, 155, 69, 4, 38, 38)
                       .onShow(pushKnob<1, Levitation, 0, 100>)
                       .onShow(pushKnob<2, Levitation, 0, 100>)
                       .onHide(popKnob<1>)
                       .onHide(popKnob<2>)
                       .look(Looks::custom("s0:k1 FB=bmp:SW_KNOB_SL_KNOB(1,0,1,0,0)")));
    rows.push_back(panel(169, 155, 56, 43, 62, 14)
                       .bind(SModel::logic(levitationText))
                       .look(Looks::custom("s0:k1 MT=0/(1,0,1,0,1)/c(0,0,255)/font3")));
    rows.push_back(valueButton(170, 155, 134, 14, 55, 32, Levitation)
                       .styled("reset")
                       .named("w4744")
                       .mode(UIF::CUIFValueButton::eModeReset)
                       .look(resetKey()));

    // The dialog bar: ESC, OK (their return to the menu is in the navigation list), the previous
    // and the next sub-card, the page's icon.
    rows.push_back(CWindowFrame::dialogBar(row(171), row(1)));
    rows.push_back(CWindowFrame::delimiter(row(172), row(171)));
    rows.push_back(escKey(row(173), row(171)).named("w0266").onClick(SetupPage::clearSettings));
    rows.push_back(okKey(row(174), row(171)).named("w0315").onClick(SetupPage::applyAndSave));
    for (const bool previous : {true, false})
        rows.push_back(
            SWidget(row(previous ? 175 : 176), EWidget::ActionButton, row(171),
                    previous ? 105 : 155, 4, 40, 35)
                .styled("scroll")
                .named("w4724")
                .pressMode(repeat)
                .look(CWindowFrame::steppingKeyLook(
                    previous ? "PREVIOUS_PAGE_ENABLED" : "NEXT_PAGE_ENABLED",
                    previous ? "PREVIOUS_PAGE_DISABLED" : "NEXT_PAGE_DISABLED", rgb565(0xC618))));
    rows.push_back(
        panel(177, 171, 2, 3, 44, 38).look(Looks::custom("s0:k1 FB=bmp:AS5-A(1,0,1,0,0)")));
    return rows;
}

} // namespace UICKR7
