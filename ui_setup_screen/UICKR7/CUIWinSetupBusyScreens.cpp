// The setup window's two busy screens, which cover the whole window, dialog bars included, while
// their deck's selector is 1: the restore screen (card 1 of the middle deck, while the user's
// settings are restored after an update) shows the hourglass over an animation of data going
// from a memory stick to the machine, a dot beside the stick and a dot beside the machine in turn
// for 24 ticks each, starting again at the stick each time it is shown; the wait screen (card 1
// of the outer deck) shows the hourglass alone. Neither takes any input.
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"

namespace UICKR7
{

namespace
{

// One card of the transfer animation: the machine, the green line, the blue dot at x, the stick.
void addTransferCard(CUIWinSetupLayout::SPage& rows, int number, int parent, int16_t dotX)
{
    using Looks = CUIWinSetupLooks;
    rows.push_back(SWidget(number, EWidget::Panel, parent, 0, 0, 157, 36)
                       .asContainer()
                       .look(Looks::look("Plain")));
    rows.push_back(SWidget(number + 1, EWidget::Panel, number, 1, 2, 44, 31)
                       .look(Looks::look("Icon", {"SEWINGMACHINE"})));
    rows.push_back(SWidget(number + 2, EWidget::Panel, number, 45, 15, 58, 2)
                       .look(Looks::custom("s0:k2 fill=rgb(0,128,0)")));
    rows.push_back(SWidget(number + 3, EWidget::Panel, number, dotX, 13, 7, 7)
                       .thingId(1)
                       .look(Looks::custom("s0:k8 fill=rgb(0,0,255)")));
    rows.push_back(SWidget(number + 4, EWidget::Panel, number, 103, 1, 53, 31)
                       .look(Looks::look("Icon", {"MEMORYSTICK"})));
}

} // namespace

CUIWinSetupLayout::SPage CUIWinSetupPages::restoreScreen()
{
    using Looks = CUIWinSetupLooks;
    SPage rows{
        SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234)
            .asContainer()
            .look(Looks::custom("s0:k1 fill=565:0xffe0")),
        SWidget(2, EWidget::Panel, 1, 151, 52, 20, 37)
            .look(Looks::look("Icon", {"HOURGLASS_SMALL"})),
        SWidget(3, EWidget::CardDeck, 1, 83, 103, 157, 36)
            .asContainer()
            .slideShow(24, true)
            .look(Looks::look("Plain")),
    };
    addTransferCard(rows, 4, 3, 97);
    addTransferCard(rows, 9, 3, 45);
    return rows;
}

CUIWinSetupLayout::SPage CUIWinSetupPages::waitScreen()
{
    return {SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234)
                .look(CUIWinSetupLooks::look("Icon", {"HOURGLASS_SMALL"}))};
}

} // namespace UICKR7
