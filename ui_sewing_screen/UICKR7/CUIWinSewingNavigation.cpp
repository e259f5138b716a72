// The sewing window's navigation: every click of the window that opens a card of the page stack
// or leaves the help page, as (page, row of the page's table, deck, card). Each page adds the
// rows of its own buttons; a button of several rows (a page switch after its own actions) is
// listed once for each deck it switches.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

#include <string_view>
#include <utility>

namespace UICKR7
{

const std::vector<CUIWinSewingLayout::SNavigation>& CUIWinSewingLayout::navigation()
{
    static const std::vector<SNavigation> links{
        // The placeholder page's ESC button.
        {3, 3, EDeck::PageStack, 0},
        // The combination overview page: remove all, ESC, subdivision and the twelve pattern
        // cells, each after its own action.
        {2, 2, EDeck::PageStack, 0},
        {2, 3, EDeck::PageStack, 0},
        {2, 8, EDeck::PageStack, 0},
        {2, 11, EDeck::PageStack, 0},
        {2, 12, EDeck::PageStack, 0},
        {2, 13, EDeck::PageStack, 0},
        {2, 14, EDeck::PageStack, 0},
        {2, 15, EDeck::PageStack, 0},
        {2, 16, EDeck::PageStack, 0},
        {2, 17, EDeck::PageStack, 0},
        {2, 18, EDeck::PageStack, 0},
        {2, 19, EDeck::PageStack, 0},
        {2, 20, EDeck::PageStack, 0},
        {2, 21, EDeck::PageStack, 0},
        {2, 22, EDeck::PageStack, 0},
        // The pattern settings page: save and reset after their actions, ESC, personal program.
        {5, 2, EDeck::PageStack, 0},
        {5, 3, EDeck::PageStack, 0},
        {5, 6, EDeck::PageStack, 0},
        {5, 9, EDeck::PageStack, 13},
        // The memory page: the open and store entries after handing their entry over, and the
        // three escape buttons after leaving the file mode.
        {7, 5, EDeck::PageStack, 0},
        {7, 7, EDeck::PageStack, 0},
        {7, 9, EDeck::PageStack, 0},
        {7, 11, EDeck::PageStack, 0},
        {7, 18, EDeck::PageStack, 0},
        {7, 20, EDeck::PageStack, 0},
        {7, 22, EDeck::PageStack, 0},
        {7, 15, EDeck::PageStack, 0},
        {7, 26, EDeck::PageStack, 0},
        {7, 48, EDeck::PageStack, 0},
        // The personal program page: ESC, and the add button after adding.
        {13, 4, EDeck::PageStack, 0},
        {13, 23, EDeck::PageStack, 0},
        // The balance page's ESC and OK buttons, on the feed card and on the upper-feed card.
        {1, 11, EDeck::PageStack, 0},
        {1, 12, EDeck::PageStack, 0},
        {1, 26, EDeck::PageStack, 0},
        {1, 27, EDeck::PageStack, 0},
        // The needle and stitch plate page's OK and ESC buttons.
        {4, 17, EDeck::PageStack, 0},
        {4, 18, EDeck::PageStack, 0},
        // The thread tension page's OK and ESC buttons.
        {6, 28, EDeck::PageStack, 0},
        {6, 29, EDeck::PageStack, 0},
        // The presser-foot pressure page's ESC and OK buttons.
        {9, 14, EDeck::PageStack, 0},
        {9, 15, EDeck::PageStack, 0},
        // The orientation angle pages' ESC and OK buttons.
        {11, 6, EDeck::PageStack, 0},
        {11, 7, EDeck::PageStack, 0},
        {12, 6, EDeck::PageStack, 0},
        {12, 7, EDeck::PageStack, 0},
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
        // The help page's ESC: the help deck back on the page stack (the tutorial off).
        {HelpPage, 3, EDeck::HelpDeck, 0},
    };
    static const std::vector<SNavigation> all = [] {
        std::vector<SNavigation> with = links;
        // The function bar's buttons on both of its cards, found in the main page by their help
        // names: balance, security, thread tension, memory and presser-foot pressure.
        const SPage main = page(0);
        const std::pair<const char*, int> opening[] = {
            {"w0227", 1}, {"w0226", 4}, {"w0230", 6}, {"w0344", 7}, {"w4570", 9}};
        for (const auto& [name, card] : opening)
            for (const SWidget& row : main)
                if (row.name != nullptr && std::string_view(row.name) == name)
                    with.push_back({0, row.number, EDeck::PageStack, card});
        // The stitch view's action buttons: the pattern areas (pattern settings), the
        // combination overview, the subdivider (back to the main page after selecting it), the
        // four page buttons of the length card and the presser-foot indicator. The indicator
        // shares its help name with the left-right mirror, a value button.
        const std::pair<const char*, int> stitchView[] = {
            {"w0427", 5},  {"w0376", 2},  {"w0453", 0},  {"w0286", 8},
            {"w4592", 10}, {"w4594", 16}, {"w4605", 15}, {"w0239", 14}};
        for (const auto& [name, card] : stitchView)
            for (const SWidget& row : main)
                if (row.type == EWidget::ActionButton && row.name != nullptr &&
                    std::string_view(row.name) == name)
                    with.push_back({0, row.number, EDeck::PageStack, card});
        return with;
    }();
    return all;
}

} // namespace UICKR7
