// Card 1 of the sewing window's page stack, the balance page: a deck of two cards, the feed
// balance (SEW_BALANCE_X on knob 1, SEW_BALANCE_Y on knob 2, the selected pattern drawn plain
// and balanced) and the upper-feed balance (SEW_BALANCE_UPPER_Y on either knob, as a number in
// quarter steps and a bar). The page saves the three balances when it shows; ESC asks for them
// again before it leaves, OK leaves (both clicks to page 0 are in the navigation list). Each
// card's dialog bar carries a tab list on the deck's selector, given to it after the tree, so the
// page reopens on the card it was left on.
#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewModelResetBalanceFFYFFX.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"

namespace UICKR7
{

namespace sewingbalancepage
{

using namespace SewPage;
using Looks = CUIWinSewingLooks;
using Snapshot = UICSew::CUICSewStitchSnapshot;

constexpr int X = PARI::SEW_BALANCE_X;
constexpr int Y = PARI::SEW_BALANCE_Y;
constexpr int UpperY = PARI::SEW_BALANCE_UPPER_Y;
constexpr int DeckRow = 2;

UIF::CUIFPresentationModel* feedReset(UICI::IUIWinAdapter&)
{
    return new UICSew::CUICSewModelResetBalanceFFYFFX;
}

// The upper-feed balance in quarter steps, as a whole number.
UIF::CUIFPresentationModel* upperFeedText(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFNumericTextPresentationModel(
        new UIF::CUIFMultipliedValueModel(window.getParameter(UpperY), 4.0f), "%.0f", 1.0f);
}

const char* const ResetLook = "s0:k4 fill=565:0xc618 FB=bmp:TAV_RESET(1,0,1,0,0) | "
                              "s2:k4 fill=565:0xc618 FB=bmp:TAV_RESET(1,0,1,0,0)";
const char* const UpperFeedIcon =
    "s0:k1 FB=bmp:UFY_FOOT(1,0,1,0,0) MB=bmp:ARROW_SMALL_RIGHT(2,0,2,12,0)";

// A card's dialog bar from its row on: the delimiter, ESC, OK. ESC and OK go to page 0 through
// the navigation list.
void addDialogBar(CUIWinSewingPages::SPage& page, int card, bool silver)
{
    const int bar = static_cast<int>(page.size()) + 1;
    const char* buttons = silver ? "LookSilverIconButton" : "LookGreyIconButton";
    page.push_back(SWidget(bar, EWidget::Panel, card, 0, 192, 320, 42)
                       .asContainer()
                       .styled("_dialogbar")
                       .look(Looks::look("LookPlain")));
    page.push_back(SWidget(bar + 1, EWidget::Panel, bar, 0, 0, 320, 1)
                       .styled("_delemiter")
                       .look(Looks::look("LookDarkGrey")));
    page.push_back(SWidget(bar + 2, EWidget::ActionButton, bar, 273, 4, 40, 35)
                       .styled("esc")
                       .named("w0266")
                       .look(Looks::look(buttons, {"ESC"}))
                       .onClick(restoreParams));
    page.push_back(SWidget(bar + 3, EWidget::ActionButton, bar, 223, 4, 40, 35)
                       .styled("ok")
                       .named("w0315")
                       .look(Looks::look(buttons, {"OK"})));
}

// The two tabs on the card deck's selector, under the bar's row.
void addTabList(CUIWinSewingPages::SPage& page, int bar)
{
    const int list = static_cast<int>(page.size()) + 1;
    page.push_back(SWidget(list, EWidget::List, bar, 15, 4, 90, 35)
                       .asContainer()
                       .look(Looks::look("LookPlain"))
                       .scrollStep(1)
                       .modelFrom(DeckRow));
    page.push_back(SWidget(list + 1, EWidget::ActionButton, list, 0, 0, 40, 35)
                       .styled("default")
                       .named("w0227")
                       .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:BALANCELIGHT(1,0,1,0,0) | "
                                           "s2:k6 fill=rgb(128,255,255) "
                                           "FB=bmp:BALANCELIGHT(1,0,1,0,0)"))
                       .selectsPage(DeckRow, 0));
    page.push_back(SWidget(list + 2, EWidget::ActionButton, list, 50, 0, 40, 35)
                       .asContainer()
                       .styled("default")
                       .named("w4725")
                       .look(Looks::custom("s0:k4 fill=565:0xc618 | s2:k6 fill=rgb(128,255,255)"))
                       .selectsPage(DeckRow, 1));
    page.push_back(SWidget(list + 3, EWidget::Panel, list + 2, 4, 2, 29, 31)
                       .styled("_3d")
                       .look(Looks::custom(UpperFeedIcon)));
}

} // namespace sewingbalancepage

CUIWinSewingPages::SPage CUIWinSewingPages::balancePage()
{
    using namespace sewingbalancepage;
    SPage page{
        dialogPanel().onShow(saveParams<X, Y, UpperY>),
        SWidget(DeckRow, EWidget::CardDeck, 1, 0, 0, 320, 234)
            .asContainer()
            .look(Looks::look("LookPlain")),

        // Card 0, the feed balance.
        SWidget(3, EWidget::Panel, DeckRow, 0, 0, 320, 234)
            .asContainer()
            .named("w0227")
            .look(Looks::look("LookPlain"))
            .onShow(pushIdleKnob<1>)
            .onHide(popKnob<1>),
        SWidget(4, EWidget::Panel, 3, 7, 1, 135, 40)
            .look(Looks::look("LookIcon", {"BALANCE_ORIGINAL"})),
        SWidget(5, EWidget::Panel, 3, 149, 1, 160, 40)
            .look(Looks::look("LookIcon", {"BALANCE_BALANCE"})),
        SWidget(6, EWidget::Panel, 3, 15, 45, 120, 140)
            .bind(SModel::logic(selectedPattern))
            .styleWord(Snapshot::SSF_SINGLE | Snapshot::SSF_STITCH_POINTS)
            .asContainer()
            .look(Looks::custom("s0:k7 fill=565:0xc618 frame=rgb(105,105,105)")),
        SWidget(7, EWidget::Panel, 3, 156, 45, 120, 140)
            .bind(SModel::logic(selectedPattern))
            .styleWord(Snapshot::SSF_SINGLE | Snapshot::SSF_STITCH_POINTS |
                       Snapshot::SSF_REFERENCE_BALANCE)
            .asContainer()
            .look(Looks::custom("s0:k7 fill=rgb(128,255,255) frame=rgb(105,105,105)"))
            .onShow(keepBalancedSegments<true>)
            .onHide(keepBalancedSegments<false>),
        SWidget(8, EWidget::Panel, 3, 283, 99, 32, 47)
            .bind(SModel::parameter(Y))
            .look(Looks::look("LookModelTextModelIcon", {"KNOBSTITCHLENGTH"}))
            .onShow(pushParam<2, Y, 0, 10000>)
            .onHide(popKnob<2>),
    };
    addDialogBar(page, 3, true); // rows 9 to 12
    page.push_back(SWidget(13, EWidget::ValueButton, 9, 155, 4, 55, 35)
                       .bind(SModel::logic(feedReset))
                       .styled("reset")
                       .named("w4744")
                       .look(Looks::custom(ResetLook))
                       .onClick(keepBalancedSegments<false>));
    addTabList(page, 9); // rows 14 to 17
    // The cover shows only while the pattern moves sideways: shown empty it would still take
    // the touches meant for the upper-feed tab below it.
    page.push_back(SWidget(18, EWidget::CardDeck, 9, 65, 4, 40, 35)
                       .bind(SModel::logic(shownWhileOn<PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION>))
                       .asContainer()
                       .look(Looks::custom("s0:k1 MT=0/(1,0,1,0,1)/c(0,0,0)/font2")));
    page.push_back(SWidget(19, EWidget::Panel, 18, 0, 0, 40, 35).look(Looks::look("LookPlain")));
    page.push_back(SWidget(20, EWidget::Panel, 18, 0, 0, 40, 35)
                       .asContainer()
                       .look(Looks::look("LookFramed")));
    page.push_back(
        SWidget(21, EWidget::Panel, 20, 4, 2, 29, 31).look(Looks::custom(UpperFeedIcon)));
    page.push_back(SWidget(22, EWidget::Panel, 3, 283, 46, 32, 47)
                       .bind(SModel::parameter(X))
                       .look(Looks::look("LookModelTextModelIcon", {"KNOBSTITCHWIDTH"}))
                       .onShow(pushParam<1, X, 0, 10000>)
                       .onHide(popKnob<1>));

    // Card 1, the upper-feed balance.
    page.push_back(SWidget(23, EWidget::Panel, DeckRow, 0, 0, 320, 234)
                       .asContainer()
                       .named("w4725")
                       .look(Looks::look("LookPlain")));
    addDialogBar(page, 23, true); // rows 24 to 27
    addTabList(page, 24);         // rows 28 to 31
    page.push_back(SWidget(32, EWidget::ValueButton, 24, 155, 4, 55, 35)
                       .bind(SModel::parameter(UpperY))
                       .styled("reset")
                       .named("w4744")
                       .look(Looks::custom(ResetLook))
                       .mode(UIF::CUIFValueButton::eModeReset));
    page.push_back(SWidget(33, EWidget::Panel, 23, 47, 12, 225, 170)
                       .bind(SModel::parameter(UpperY))
                       .asContainer()
                       .styled("_box")
                       .look(Looks::look("LookFramed")));
    page.push_back(SWidget(34, EWidget::Panel, 33, 174, 31, 39, 31)
                       .look(Looks::custom("s0:k1 MB=bmp:SW_KNOB_SL_KNOB(1,0,2,0,0)"))
                       .onShow(pushParam<1, UpperY, 0, 250000>)
                       .onHide(popKnob<1>));
    page.push_back(SWidget(35, EWidget::Panel, 33, 75, 88, 80, 10)
                       .look(Looks::custom("s0:k2 fill=rgb(0,0,255)")));
    page.push_back(SWidget(36, EWidget::BarGraph, 33, 115, 77, 80, 10)
                       .bind(SModel::logic(multipliedParameter<UpperY, -1000000>))
                       .look(Looks::custom("s0:k2 | s2:k2 fill=rgb(255,0,0) frame=rgb(255,0,0) "
                                           "MT=0/(1,0,1,0,1)/c(0,0,0)/font2")));
    page.push_back(SWidget(37, EWidget::Panel, 33, 67, 15, 60, 60)
                       .look(Looks::custom("s0:k1 FB=bmp:UFY_FOOT(1,0,2,0,0)")));
    page.push_back(SWidget(38, EWidget::Panel, 33, 74, 100, 60, 28)
                       .look(Looks::look("LookIconTop", {"FEEDDOGUP"})));
    page.push_back(SWidget(39, EWidget::Panel, 33, 134, 34, 37, 29)
                       .bind(SModel::logic(upperFeedText))
                       .look(Looks::custom("s0:k1 MT=0/(1,0,1,0,1)/c(0,0,255)/font3"))
                       .onShow(pushParam<2, UpperY, 0, 250000>)
                       .onHide(popKnob<2>));
    page.push_back(SWidget(40, EWidget::Panel, 33, 75, 77, 40, 10)
                       .look(Looks::custom("s0:k2 fill=rgb(255,0,0)")));
    page.push_back(SWidget(41, EWidget::Panel, 33, 4, 58, 64, 57)
                       .look(Looks::look("LookIcon", {"FABRIC_THICKNESS"})));
    return page;
}

} // namespace UICKR7
