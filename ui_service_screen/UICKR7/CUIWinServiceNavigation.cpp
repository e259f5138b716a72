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
    using Nav = CUIWinServiceLayout::SNavigation;
    const CUIWinServiceLayout::SPageKey runningList = CUIWinServiceLayout::menuPage(6);
    const CUIWinServiceLayout::SPageKey choosingList = CUIWinServiceLayout::menuPage(7);
    SList links{
        // The main menu's tiles.
        Nav::menuButton(0, 13, "1"),
        Nav::menuButton(0, 4, "2"),
        Nav::menuButton(0, 5, "3"),
        Nav::menuButton(0, 14, "4"),
        Nav::menuButton(0, 6, "5"),
        Nav::menuButton(0, 7, "6"),
        Nav::menuButton(0, 8, "7"),
        Nav::menuButton(0, 15, "8"),
        Nav::menuButton(0, 9, "Service Scripts"),
        Nav::menuButton(0, 12, "empty tile"),
        // Card 6: its ESC and its list's keys.
        Nav::menuButton(6, 2, "ESC"),
        Nav::scrollKeys(runningList, 3, 8, 9),
        // Card 7: the list card's ESC and keys; a row chosen opens the script card, whose ESC
        // goes back to the list card.
        Nav::menuButton(7, 4, "ESC"),
        Nav::scrollKeys(choosingList, 5, 10, 11),
        Nav::deckCard(choosingList, 14, 2, 0),
        // The placeholder's ESC.
        Nav::menuButton(10, 2, "ESC"),
    };
    for (int row = 6; row <= 9; ++row)
        links.push_back(Nav::deckCard(choosingList, row, 2, 1));
    return links;
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::information()
{
    // The group menu's ESC; the group deck's cards are the group's own.
    return {CUIWinServiceLayout::SNavigation::menuButton(5, 21, "ESC")};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::display()
{
    // The menu's ESC.
    return {CUIWinServiceLayout::SNavigation::menuButton(2, 8, "ESC")};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::sensors()
{
    using Nav = CUIWinServiceLayout::SNavigation;
    return {Nav::menuButton(8, 2, "ESC"), Nav::menuButton(8, 10, "g"), Nav::menuButton(9, 2, "ESC"),
            Nav::menuButton(9, 3, "back")};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::signals()
{
    using Nav = CUIWinServiceLayout::SNavigation;
    const CUIWinServiceLayout::SPageKey speaker = CUIWinServiceLayout::testPage(32);
    // The menu's ESC and its tile deck's arrows; the speaker's start and stop turn its deck.
    return {Nav::menuButton(3, 4, "ESC"),
            Nav::scrollKeys(CUIWinServiceLayout::menuPage(3), 5, 20, 21),
            Nav::deckCard(speaker, 8, 6, 1), Nav::deckCard(speaker, 10, 6, 0)};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::opticalFoot()
{
    return {};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::motors()
{
    return {CUIWinServiceLayout::SNavigation::menuButton(11, 2, "ESC")};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::adjustments()
{
    using Nav = CUIWinServiceLayout::SNavigation;
    // The menu's ESC and tile "a", and the page keys of its inner deck; card 12's ESC back to it.
    return {Nav::menuButton(4, 4, "ESC"), Nav::menuButton(4, 5, "a"),
            Nav::scrollKeys(CUIWinServiceLayout::menuPage(4), 2, 16, 17),
            Nav::menuButton(12, 2, "ESC"),
            // The balance page's stitch list.
            Nav::scrollKeys(CUIWinServiceLayout::testPage(89), 5, 12, 13)};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::calibration()
{
    // Page 6j: the thread list's arrows.
    return {CUIWinServiceLayout::SNavigation::scrollKeys(CUIWinServiceLayout::testPage(102), 10, 12,
                                                         13)};
}

CUIWinServiceNavigation::SList CUIWinServiceNavigation::embroidery()
{
    // The group menu's ESC; the group deck's cards are the group's own.
    return {CUIWinServiceLayout::SNavigation::menuButton(1, 8, "ESC")};
}

} // namespace UICKR7
