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
    };
    return links;
}

} // namespace UICKR7
