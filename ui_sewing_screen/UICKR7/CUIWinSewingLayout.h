// The layout of the sewing window: the top of its tree, its pages and the navigation between
// them, put together into the one table the window builder turns into the tree.
//
// The top (rows 1 to 6, then the help page and the empty page after the pages):
//
//     #1 root panel "default"
//       #2 outer deck on the sub-application's plain value model (0 screen, 1 empty page)
//         card 0: #3 screen panel "_wallpaper"
//           #4 help deck on the tutorial model (0 page stack, 1 help page)
//             card 0: #5 page stack holder
//               #6 page stack, its own value model 0..16: the main page and dialog pages 1..16
//             card 1: the help page "_dialog"
//         card 1: the empty page, yellow with the hourglass
//
// Each page is a table of its own, written in a source file of its own (CUIWinSewingPage*.cpp):
// row 1 is the page's panel, parent 0 the deck it is a card of, and its other rows are numbered
// from 2 in build order with their parents, lists, scroll keys and inner decks in the same
// numbering. The pages go in by card number, whatever their tables hold, so no card depends on
// another page's rows. A click that opens a page of the page stack, or leaves the help page, is a
// row of the navigation list: the builder appends it to the button's click actions once the
// whole tree exists, so it runs after the button's own actions, with the deck's minimum read
// then.
//
// Plain data, made once; read on the window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

#include <vector>

namespace UICKR7
{

class CUIWinSewingLayout
{
public:
    using SPage = std::vector<SWidget>;

    // The page stack's cards, and the help page as the page after them.
    static constexpr int PageCount = 17;
    static constexpr int HelpPage = PageCount;

    // The rows of the top in the whole table.
    static constexpr int RootRow = 1;
    static constexpr int OuterDeckRow = 2;
    static constexpr int ScreenRow = 3;
    static constexpr int HelpDeckRow = 4;
    static constexpr int PageStackHolderRow = 5;
    static constexpr int PageStackRow = 6;

    enum class EDeck
    {
        PageStack,
        HelpDeck,
    };

    // The button of a page's row (the page's own numbering) selects the card of the deck.
    struct SNavigation
    {
        int page;
        int row;
        EDeck deck;
        int card;
    };

    // The whole window; made on the first call.
    static const CWindowLayout& layout();
    // The table of a page of the page stack (0 to 16) or of the help page.
    static SPage page(int number);
    static const std::vector<SNavigation>& navigation();
    // The row of the whole table where the page's panel lies; a page row r lies at that plus r
    // less one.
    static int firstRow(int page);
    // The whole table's row of the empty page.
    static int emptyPageRow();
    // The whole table of the given pages and navigation, as layout() puts them together.
    static CWindowLayout compose(const std::vector<SPage>& pages,
                                 const std::vector<SNavigation>& navigation);
};

// The pages, each in its own source file. A page that is not yet filled is its panel alone.
class CUIWinSewingPages
{
public:
    using SPage = CUIWinSewingLayout::SPage;

    static SPage mainPage();                // card 0
    static SPage balancePage();             // card 1
    static SPage combinationOverviewPage(); // card 2
    static SPage placeholderPage();         // card 3
    static SPage needlePage();              // card 4
    static SPage patternSettingsPage();     // card 5
    static SPage threadTensionPage();       // card 6
    static SPage memoryPage();              // card 7
    static SPage buttonholeLengthPage();    // card 8
    static SPage presserFootPressurePage(); // card 9
    static SPage taperingLengthPage();      // card 10
    static SPage patternAnglePage();        // card 11
    static SPage combinationAnglePage();    // card 12
    static SPage personalProgramPage();     // card 13
    static SPage presserFootPage();         // card 14
    static SPage cuttingSpaceWidthPage();   // card 15
    static SPage darningLengthPage();       // card 16
    static SPage helpPage();                // help deck, card 1

    // The panel of a dialog page: full screen, "_dialog", yellow, holding the page's widgets.
    static SWidget dialogPanel();
    // The rows of a dialog page's bottom bar, numbered by the page: the bar ("_dialogbar",
    // 320 x 42 at the foot of the page), its top line ("_delemiter"), and the grey ESC ("w0266")
    // and OK buttons at their places in the bar; a page adds its own actions to them.
    static SWidget dialogBar(int number, int parent);
    static SWidget delimiter(int number, int parent);
    static SWidget escButton(int number, int parent);
    static SWidget okButton(int number, int parent);
};

} // namespace UICKR7
