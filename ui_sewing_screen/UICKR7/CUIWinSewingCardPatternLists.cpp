// The list cards of the pattern-selection deck: the stitch grid (12 cells of the open folder's
// patterns), the folder grid (6 sub-folders), the wide list (3 banner patterns 137 pixels wide)
// and the history grid (12 entries of the sewing history). Each list follows its model (the
// stitches catalogue, or the history) and pages by its scroll step; its card's scroll buttons are
// wired as its back and forward items once the whole tree exists. Touching a cell sets the model's
// value to that cell's node, which hands the node to the sewing control. Beside each list stands
// the mode button on SEW_MODE_IS_COMBINATION.
#include "ui_sewing_screen/UICKR7/CUIWinSewingMainCards.h"

#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelHistory.h"
#include "ui_subapps/UICSew/CUICSewWin.h"

#include <initializer_list>

namespace UICKR7
{

namespace
{

using Cards = CUIWinSewingMainCards;
using Looks = CUIWinSewingLooks;

UIF::CUIFPresentationModel* history(UICI::IUIWinAdapter& window)
{
    return SewPage::sewWin(window).getControl()->getModelHistory();
}

SWidget scrollButton(int parent, int16_t y, bool up)
{
    SWidget button = SWidget(0, EWidget::ActionButton, parent, 141, y, 32, 32)
                         .styled("scroll")
                         .named(up ? "w0326" : "w0219")
                         .pressMode(1);
    if (up)
        return button.look(
            Looks::look("LookBlueModelIconButton", {"SCROLLUP", "SCROLL_UP_DISABLED", "SCROLLUP"}));
    return button.look(Looks::look("LookBlueModelIconButton",
                                   {"SCROLLDOWN", "SCROLL_DOWN_DISABLED", "SCROLLDOWN"}));
}

int cardPanel(CUIWinSewingTable& table, int deck, float type)
{
    return table.add(SWidget(0, EWidget::Panel, deck, 0, 0, 178, 162)
                         .userValue(type)
                         .look(Looks::look("LookPlain")));
}

// Cells left to right, then top to bottom.
void addCells(CUIWinSewingTable& table, int list, std::initializer_list<int16_t> xs,
              std::initializer_list<int16_t> ys, uint16_t width, const SWidget& cell)
{
    for (int16_t y : ys)
        for (int16_t x : xs)
        {
            SWidget row = cell;
            row.parent = list;
            row.x = x;
            row.y = y;
            row.width = width;
            table.add(row);
        }
}

SWidget cellButton(SLook look)
{
    return SWidget(0, EWidget::ActionButton, 0, 0, 0, 32, 50).look(std::move(look));
}

SLook wideCellLook()
{
    return Looks::custom(
        "s0:k4 fill=rgb(145,205,229) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 MB=bmp:null(1,0,1,0,0) | "
        "s1:FB=bmp:FORBIDDEN(0,2,0,2,0) | "
        "s2:k6 fill=rgb(128,255,255) MT=0/(2,2,0,1,1)/c(0,0,0)/font2 MB=bmp:null(1,0,1,0,0)");
}

} // namespace

void CUIWinSewingMainCards::stitchGridCard(CUIWinSewingTable& table, int deck)
{
    const int card = cardPanel(table, deck, 1);
    const int list = table.add(SWidget(0, EWidget::List, card, 0, 2, 140, 160)
                                   .bind(SModel::logic(catalogStitches))
                                   .styled("list")
                                   .scrollStep(12)
                                   .look(Looks::look("LookPlain")));
    addCells(table, list, {1, 36, 71, 106}, {1, 54, 107}, 32,
             cellButton(Looks::look("LookBlueModelTextCellButton", {"FORBIDDEN"})).userValue(1));
    const int up = table.add(scrollButton(card, 74, true));
    const int down = table.add(scrollButton(card, 109, false));
    table.add(modeButton(card).named("w4588"));
    table.at(list).scrollKeys(up, down);
}

void CUIWinSewingMainCards::folderGridCard(CUIWinSewingTable& table, int deck)
{
    const int card = cardPanel(table, deck, 2);
    const int up = table.add(scrollButton(card, 74, true));
    const int down = table.add(scrollButton(card, 109, false));
    const int list = table.add(SWidget(0, EWidget::List, card, 0, 2, 140, 159)
                                   .bind(SModel::logic(catalogStitches))
                                   .styled("list")
                                   .scrollStep(6)
                                   .look(Looks::look("LookPlain")));
    addCells(table, list, {1, 71}, {1, 54, 107}, 67,
             cellButton(Looks::look("LookBlueModelTextButtonSelectable")).named("w0425"));
    table.add(modeButton(card));
    table.at(list).scrollKeys(up, down);
}

void CUIWinSewingMainCards::wideListCard(CUIWinSewingTable& table, int deck)
{
    const int card = cardPanel(table, deck, 6);
    const int list = table.add(SWidget(0, EWidget::List, card, 1, 3, 139, 158)
                                   .bind(SModel::logic(catalogStitches))
                                   .styled("list")
                                   .scrollStep(3)
                                   .look(Looks::look("LookPlain")));
    addCells(table, list, {0}, {0, 54, 108}, 137, cellButton(wideCellLook()).userValue(1));
    const int up = table.add(scrollButton(card, 75, true));
    const int down = table.add(scrollButton(card, 111, false));
    table.add(modeButton(card));
    table.at(list).scrollKeys(up, down);
}

void CUIWinSewingMainCards::historyGridCard(CUIWinSewingTable& table, int deck)
{
    const int card = cardPanel(table, deck, 7);
    const int list = table.add(SWidget(0, EWidget::List, card, 1, 3, 139, 159)
                                   .bind(SModel::logic(history))
                                   .styled("list")
                                   .scrollStep(12)
                                   .look(Looks::look("LookPlain")));
    addCells(table, list, {0, 35, 70, 105}, {0, 53, 106}, 32,
             cellButton(Looks::look("LookBlueModelTextCellButton", {"FORBIDDEN"})).userValue(1));
    const int up = table.add(scrollButton(card, 74, true));
    const int down = table.add(scrollButton(card, 109, false));
    table.add(modeButton(card));
    table.at(list).scrollKeys(up, down);
}

} // namespace UICKR7
