// The layout of the setup window: the top of its tree, its pages, its two busy screens and the
// navigation between the pages, put together into the one table the window builder turns into
// the tree.
//
// The top (rows 1 to 6, then the pages, then the restore and the wait screen):
//
//     #1 root panel "_wallpaper", yellow
//       #2 outer deck on the sub-application's first page-selector model
//         card 0: #3 outer card
//           #4 middle deck on the second page-selector model (1 on entering sub-mode 22)
//             card 0: #5 middle card
//               #6 page deck, its own value model 0..10: the main menu and pages 1..10
//             card 1: the restore screen
//         card 1: the wait screen
//
// Each page is a table of its own, written in a source file of its own (CUIWinSetupPage*.cpp):
// row 1 is the card's panel (CUIWinSetupPages::cardPanel, which carries the card's show action),
// and its other rows are numbered from 2 in build order with their parents, lists, scroll keys
// and inner decks in the same numbering; a list's up arrow is its back key and its down arrow its
// forward key, a deck's previous and next card keys are its back and forward keys. The pages go
// in by card number, whatever their tables hold, so no card depends on another page's rows.
//
// A click that opens a card of the page deck, or a card of a page's own deck, is a row of the
// navigation list (CUIWinSetupNavigation.cpp, one block per page): the builder appends it to the
// button's click actions once the whole tree exists, so it runs after the button's own actions
// (the settings saved or cleared first), with the deck's minimum read then.
//
// Plain data, made once; read on the window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

#include <vector>

namespace UICKR7
{

class CUIWinSetupLayout
{
public:
    using SPage = std::vector<SWidget>;

    // The page deck's cards: the main menu and pages 1 to 10.
    static constexpr int PageCount = 11;

    // The rows of the top in the whole table.
    static constexpr int RootRow = 1;
    static constexpr int OuterDeckRow = 2;
    static constexpr int OuterCardRow = 3;
    static constexpr int MiddleDeckRow = 4;
    static constexpr int MiddleCardRow = 5;
    static constexpr int PageDeckRow = 6;

    // The setup sub-mode each card's panel enters when shown; -1 for none.
    static int showSubMode(int card);

    // The button of a page's row (the page's own numbering) shows the card of a deck: the page
    // deck (deckRow 0) or the deck of the page's row deckRow.
    struct SNavigation
    {
        int page;
        int row;
        int deckRow;
        int card;
    };

    // The whole window; made on the first call.
    static const CWindowLayout& layout();
    // The table of a card of the page deck (0 to 10).
    static SPage page(int number);
    static const std::vector<SNavigation>& navigation();
    // The row of the whole table where the page's panel lies; a page row r lies at that plus r
    // less one.
    static int firstRow(int page);
    // The whole table's rows of the restore screen's panel and of the wait screen.
    static int restoreScreenRow();
    static int waitScreenRow();
    // The whole table of the given pages and navigation, as layout() puts them together.
    static CWindowLayout compose(const std::vector<SPage>& pages,
                                 const std::vector<SNavigation>& navigation);
};

// The pages and the busy screens, each in its own source file.
class CUIWinSetupPages
{
public:
    using SPage = CUIWinSetupLayout::SPage;

    static SPage mainMenu();              // card 0
    static SPage displaySettings();       // card 1
    static SPage touchCalibration();      // card 2
    static SPage sewingSettings();        // card 3
    static SPage machine();               // card 4
    static SPage reset();                 // card 5
    static SPage messagesAndAudio();      // card 6
    static SPage colourSamples();         // card 7
    static SPage softwareUpdate();        // card 8
    static SPage testScripts();           // card 9
    static SPage cleaningAndButtonhole(); // card 10
    // The middle deck's card 1 and the outer deck's card 1, numbered as pages are.
    static SPage restoreScreen();
    static SPage waitScreen();

    // Row 1 of the card's page: the card's panel, full screen, transparent over the wallpaper,
    // plain, entering the card's setup sub-mode when shown.
    static SWidget cardPanel(int card);
    // A page that is not built yet: its panel with a dialog bar whose ESC ("w0266") leads back to
    // the main menu.
    static SPage placeholder(int card);

    // The grey ESC ("esc") and OK ("ok") keys at their places in a page's dialog bar (the bar and
    // its delimiter are CWindowFrame's), numbered by the page; a page adds its own names and
    // actions to them.
    static SWidget escKey(int number, int parent);
    static SWidget okKey(int number, int parent);
};

} // namespace UICKR7
