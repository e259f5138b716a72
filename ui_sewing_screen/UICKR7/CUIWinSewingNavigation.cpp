// The sewing window's navigation: every click of the window that opens a card of the page stack
// or leaves the help page, as (page, row of the page's table, deck, card). Each page adds the
// rows of its own buttons; a button of several rows (a page switch after its own actions) is
// listed once for each deck it switches.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

const std::vector<CUIWinSewingLayout::SNavigation>& CUIWinSewingLayout::navigation()
{
    static const std::vector<SNavigation> links{
        // The placeholder page's ESC button.
        {3, 3, EDeck::PageStack, 0},
        // The buttonhole length measurement page's OK and ESC, on its setting card.
        {8, 23, EDeck::PageStack, 0},
        {8, 24, EDeck::PageStack, 0},
        // The tapering length page's ESC and OK.
        {10, 7, EDeck::PageStack, 0},
        {10, 8, EDeck::PageStack, 0},
        // The presser foot page's OK and ESC.
        {14, 9, EDeck::PageStack, 0},
        {14, 11, EDeck::PageStack, 0},
        // The cutting space width page's OK and ESC.
        {15, 9, EDeck::PageStack, 0},
        {15, 10, EDeck::PageStack, 0},
        // The darning length page's ESC and OK.
        {16, 7, EDeck::PageStack, 0},
        {16, 8, EDeck::PageStack, 0},
    };
    return links;
}

} // namespace UICKR7
