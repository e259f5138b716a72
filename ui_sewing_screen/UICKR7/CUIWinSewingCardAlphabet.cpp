// The alphabet card of the pattern-selection deck (type 3): the letters of the open alphabet
// folder in a grid, and above it what has been picked, the current pattern in single-pattern
// sewing or five cells of the combination strip in combination sewing. The card has two layers.
// The first lists every letter. The second lies over it while the folder holds lower-case
// letters (the lower-case count, one filter-result model of the catalogue shared by the layer
// and both case buttons, is above 0) and gives the grid's twelfth cell to the case toggle: the
// shown case button sets the catalogue's listing filter to its case, and the case deck clears the
// filter when it hides, so the other cards list the whole folder. Each filter, and the count,
// holds its own parameter of SEW_PATTERN_IS_UPPERCASE_CHARACTER.
#include "ui_sewing_screen/UICKR7/CUIWinSewingMainCards.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewWin.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

namespace UICKR7
{

namespace
{

using Cards = CUIWinSewingMainCards;
using Looks = CUIWinSewingLooks;

// Drawing options of the stitch snapshot carried in the style word.
constexpr uint16_t StyleCell = 0x8000;
constexpr uint16_t StyleNoDrawing = 0x4000;

PARI::CParameterPtr upperCase(bool value)
{
    return PARI::CParameterPtr(
        new PARI::CParameter(PARI::SEW_PATTERN_IS_UPPERCASE_CHARACTER, new PARI::CVariant(value)));
}

UIF::CUIFPresentationModel* lowerCaseCount(UICI::IUIWinAdapter& window)
{
    return SewPage::sewWin(window).getCatalogStitches()->getFilterResultModel(upperCase(false));
}

template <bool Upper> UIF::IUIFActionCB* caseFilter(UICI::IUIWinAdapter& window)
{
    return SewPage::sewWin(window).getCatalogStitches()->createSetFilterPropertyAction(
        upperCase(Upper));
}

UIF::IUIFActionCB* noFilter(UICI::IUIWinAdapter& window)
{
    return SewPage::sewWin(window).getCatalogStitches()->createSetFilterPropertyAction(
        PARI::CParameterPtr());
}

SWidget letterCell(int16_t x, int16_t y, const char* look)
{
    return SWidget(0, EWidget::ActionButton, 0, x, y, 32, 40)
        .userValue(1)
        .look(Looks::look(look, {"FORBIDDEN"}));
}

SWidget pinkScroll(int parent, int16_t y, bool up)
{
    SWidget button = SWidget(0, EWidget::ActionButton, parent, 141, y, 32, 32)
                         .styled("scroll")
                         .named(up ? "w0326" : "w0219")
                         .pressMode(1);
    if (up)
        return button.look(
            Looks::look("LookPinkModelIconButton", {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"}));
    return button.look(Looks::look("LookPinkModelIconButton",
                                   {"SCROLLDOWN", "SCROLL_DOWN_DISABLED", "SCROLLDOWN"}));
}

// The letter list of a layer with its cells (the first layer's twelfth cell bold blue, the
// second's left to the case toggle) and its two scroll buttons.
void letterList(CUIWinSewingTable& table, int layer, uint16_t height, bool twelfth)
{
    const int list = table.add(SWidget(0, EWidget::List, layer, 0, 30, 140, height)
                                   .bind(SModel::logic(Cards::catalogStitches))
                                   .styled("list")
                                   .scrollStep(8)
                                   .look(Looks::look("LookPlain")));
    const char* cellLook =
        twelfth ? "LookBeigeModelTextCellButton" : "LookBlueModelTextCellButtonBold";
    for (int16_t y : {0, 42, 84})
        for (int16_t x : {1, 36, 71, 106})
        {
            if (y == 84 && x == 106)
                continue;
            SWidget cell = letterCell(x, y, cellLook);
            cell.parent = list;
            table.add(cell);
        }
    if (twelfth)
    {
        SWidget cell = letterCell(106, 84, "LookBlueModelTextCellButtonBold");
        cell.parent = list;
        table.add(cell);
    }
    const int up = table.add(pinkScroll(layer, 74, true));
    const int down = table.add(pinkScroll(layer, 114, false));
    table.at(list).scrollKeys(up, down);
}

// The strip deck on SEW_MODE_IS_COMBINATION: the current pattern's frame, or the strip.
void stripDeck(CUIWinSewingTable& table, int layer, SLook frameLook)
{
    const int deck = table.add(SWidget(0, EWidget::CardDeck, layer, 2, 1, 136, 28)
                                   .bind(SModel::parameter(PARI::SEW_MODE_IS_COMBINATION))
                                   .look(Looks::look("LookPlain")));
    table.add(SWidget(0, EWidget::Panel, deck, 0, 0, 136, 28)
                  .bind(SModel::logic(SewPage::selectedPattern))
                  .styleWord(StyleCell)
                  .look(std::move(frameLook)));
    const int holder =
        table.add(SWidget(0, EWidget::Panel, deck, 0, 0, 136, 28).look(Looks::look("LookPlain")));
    const int strip = table.add(SWidget(0, EWidget::List, holder, 0, 0, 136, 28)
                                    .bind(SModel::logic(Cards::combination))
                                    .styleWord(StyleNoDrawing)
                                    .styled("list")
                                    .scrollStep(1)
                                    .look(Looks::look("LookPlain")));
    for (int16_t x : {1, 27, 53, 79, 105})
        table.add(SWidget(0, EWidget::ActionButton, strip, x, 0, 26, 28)
                      .styleWord(StyleCell)
                      .look(Looks::look("LookPressedFrame")));
}

SWidget caseButton(int parent, const char* picture)
{
    return SWidget(0, EWidget::ActionButton, parent, 0, 0, 32, 40)
        .bind(SModel::logic(lowerCaseCount))
        .named("w0423")
        .look(Looks::custom(picture));
}

} // namespace

void CUIWinSewingMainCards::alphabetCard(CUIWinSewingTable& table, int deck)
{
    const int card = table.add(SWidget(0, EWidget::Panel, deck, 0, 0, 178, 162)
                                   .userValue(3)
                                   .look(Looks::look("LookPlain")));

    const int first =
        table.add(SWidget(0, EWidget::Panel, card, 0, 0, 178, 162).look(Looks::look("LookPlain")));
    letterList(table, first, 132, true);
    stripDeck(table, first, Looks::custom("s0:k7 frame=rgb(128,128,128) MB=bmp:null(1,0,1,0,0)"));
    table.add(modeButton(first));

    const int second = table.add(SWidget(0, EWidget::Panel, card, 0, 0, 178, 162)
                                     .bind(SModel::logic(lowerCaseCount))
                                     .look(Looks::custom("s0:k1 MT=0/(1,0,1,0,1)/c(0,0,0)/font2")));
    letterList(table, second, 130, false);
    stripDeck(table, second, Looks::look("LookFramed"));
    const int caseHolder = table.add(
        SWidget(0, EWidget::Panel, second, 106, 114, 32, 40).look(Looks::look("LookPlain")));
    const int caseDeck = table.add(SWidget(0, EWidget::CardDeck, caseHolder, 0, 0, 32, 40)
                                       .look(Looks::look("LookPlain"))
                                       .onHide(noFilter));
    const int upperCard = table.add(
        SWidget(0, EWidget::Panel, caseDeck, 0, 0, 32, 40).look(Looks::look("LookPlain")));
    table.add(caseButton(upperCard, "s0:k4 FB=bmp:UPPERLOWERCASE(1,0,1,0,0) | "
                                    "s2:k6 fill=rgb(128,255,255)")
                  .onShow(caseFilter<true>)
                  .selectsPage(caseDeck, 1));
    const int lowerCard = table.add(
        SWidget(0, EWidget::Panel, caseDeck, 0, 0, 32, 40).look(Looks::look("LookPlain")));
    table.add(caseButton(lowerCard, "s0:k4 FB=bmp:LOWERUPPERCASE(1,0,1,0,0) | "
                                    "s2:k6 fill=rgb(128,255,255)")
                  .onShow(caseFilter<false>)
                  .selectsPage(caseDeck, 0));
    table.add(modeButton(second));
}

} // namespace UICKR7
