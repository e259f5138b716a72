// The setup window's navigation: every click of the window that shows a card of the page deck or
// of a page's own deck, as (page, row of the page's table, deck row, card), deck row 0 being the
// page deck. One block per page, each page's rows in the order of its buttons; a page that is not
// built yet has none (its placeholder wires its own ESC). The builder attaches them after the
// whole tree, after each button's own actions.
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"

namespace UICKR7
{

namespace
{

using Link = CUIWinSetupLayout::SNavigation;
constexpr int PageDeck = 0;

} // namespace

const std::vector<CUIWinSetupLayout::SNavigation>& CUIWinSetupLayout::navigation()
{
    static const std::vector<SNavigation> links = [] {
        std::vector<SNavigation> all;
        // One link at a time: GCC 12 at -O3 takes the range insert of the inlined initializer
        // lists for an overflow it is not.
        auto add = [&all](std::initializer_list<Link> block) {
            for (const Link& link : block)
                all.push_back(link);
        };

        // Card 0, the main menu: display settings, touch calibration, sewing settings, the
        // machine page, reset, messages and audio, software update, test scripts, feed-dog
        // cleaning and buttonhole calibration.
        add({
            {0, 2, PageDeck, 1},
            {0, 3, PageDeck, 2},
            {0, 4, PageDeck, 3},
            {0, 5, PageDeck, 4},
            {0, 6, PageDeck, 5},
            {0, 7, PageDeck, 6},
            {0, 8, PageDeck, 8},
            {0, 9, PageDeck, 9},
            {0, 18, PageDeck, 10},
        });

        // Card 1, display settings: the clipped ESC, OK and "Color Samples" of both sub-cards,
        // then the dialog bar's ESC and OK, each after its own action.
        add({
            {1, 16, PageDeck, 0},
            {1, 17, PageDeck, 0},
            {1, 18, PageDeck, 7},
            {1, 34, PageDeck, 0},
            {1, 35, PageDeck, 0},
            {1, 36, PageDeck, 7},
            {1, 47, PageDeck, 0},
            {1, 48, PageDeck, 0},
        });

        // Card 2, touch calibration: ESC and OK after their own actions.
        add({
            {2, 5, PageDeck, 0},
            {2, 6, PageDeck, 0},
        });

        // Card 3, sewing settings: ESC and OK after their own actions (rows 170 and 171 of its
        // table; its sub-cards are browsed by its sub-deck's own keys).
        add({
            {3, 170, PageDeck, 0},
            {3, 171, PageDeck, 0},
        });

        // Card 4, the machine page: the machine deck (row 2) walks its cards 0, 1, 3, 2, 4 and
        // back; ESC and OK (after their own actions) return to the menu. Rows of its table: the
        // needle card's 6, 7 and 10, the language card's 40, 41, 43 and 44, the information
        // card's 48 to 50, the dealer card's 63 to 65, the trace log card's 81 and 82.
        add({
            {4, 6, PageDeck, 0},
            {4, 7, PageDeck, 0},
            {4, 10, 2, 1},
            {4, 40, PageDeck, 0},
            {4, 41, PageDeck, 0},
            {4, 43, 2, 3},
            {4, 44, 2, 0},
            {4, 48, PageDeck, 0},
            {4, 49, 2, 3},
            {4, 50, 2, 4},
            {4, 63, PageDeck, 0},
            {4, 64, 2, 1},
            {4, 65, 2, 2},
            {4, 81, PageDeck, 0},
            {4, 82, 2, 2},
        });

        // Card 5, reset: the choice card's two buttons and its ESC to the main menu; the reset
        // choices (sewing, all, the wireless foot controls) and their ESC; the personal programs
        // and their ESC; ESC and OK of the deletions (back to card 2) and of the resets (back to
        // card 1), OK after its own action.
        constexpr int ResetDeck = 2;
        add({
            {5, 4, ResetDeck, 1},   {5, 5, ResetDeck, 2},   {5, 8, PageDeck, 0},
            {5, 12, ResetDeck, 6},  {5, 13, ResetDeck, 8},  {5, 17, ResetDeck, 9},
            {5, 20, ResetDeck, 0},  {5, 23, ResetDeck, 4},  {5, 27, ResetDeck, 0},
            {5, 46, ResetDeck, 2},  {5, 47, ResetDeck, 2},  {5, 63, ResetDeck, 2},
            {5, 64, ResetDeck, 2},  {5, 81, ResetDeck, 2},  {5, 82, ResetDeck, 2},
            {5, 88, ResetDeck, 1},  {5, 89, ResetDeck, 1},  {5, 95, ResetDeck, 1},
            {5, 96, ResetDeck, 1},  {5, 102, ResetDeck, 1}, {5, 103, ResetDeck, 1},
            {5, 108, ResetDeck, 1}, {5, 109, ResetDeck, 1},
        });

        // Card 6, messages and audio: ESC and OK after their own actions.
        add({
            {6, 36, PageDeck, 0},
            {6, 37, PageDeck, 0},
        });

        // Card 7, colour samples: the return key to the display settings.
        add({
            {7, 3, PageDeck, 1},
        });

        // Card 8, software update: ESC.
        add({
            {8, 14, PageDeck, 0},
        });

        // Card 9, test scripts: ESC.
        add({
            {9, 2, PageDeck, 0},
        });

        // Card 10, feed-dog cleaning and buttonhole calibration: ESC.
        add({
            {10, 4, PageDeck, 0},
        });

        return all;
    }();
    return links;
}

} // namespace UICKR7
