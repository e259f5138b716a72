// The service window's navigation: what is wired to the pages' rows once the whole tree exists,
// one list per page group. A row names its page and the row of the page's table (the page's own
// numbering), then what it gets (Nav is CUIWinServiceLayout::SNavigation, Layout
// CUIWinServiceLayout):
//
//     Nav::menuButton(0, 13, "1")                 // the main menu's "1": the graph's menu card
//     Nav::menuButton(11, 2, "ESC")               // the motors menu's ESC: back to card 0
//     Nav::menuCard(Layout::menuPage(5), 17, 0)   // a click that shows a menu card
//     Nav::deckCard(Layout::testPage(24), 9, 3, 1)   // row 9 shows card 1 of the page's deck at
//                                                    // row 3
//     Nav::scrollKeys(Layout::menuPage(6), 3, 4, 5)  // the list at row 3: back key row 4,
//                                                    // forward key row 5 (a deck: its previous
//                                                    // and next card)
//
// A click is appended to the button's own clicks, so it runs after them. Each group keeps to its
// own list.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceNavigation::SList CUIWinServiceNavigation::main()
{
    return {};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::information()
{
    return {};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::display()
{
    return {};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::sensors()
{
    return {};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::signals()
{
    return {};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::opticalFoot()
{
    return {};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::motors()
{
    return {};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::adjustments()
{
    return {};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::calibration()
{
    return {};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::embroidery()
{
    return {};
}

} // namespace UICKR7
