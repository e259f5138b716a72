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
        auto add = [&all](std::initializer_list<Link> block) {
            all.insert(all.end(), block.begin(), block.end());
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

        // Card 1, display settings.
        add({});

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

        // Card 5, reset.
        add({});

        // Card 6, messages and audio.
        add({});

        // Card 7, colour samples.
        add({});

        // Card 8, software update.
        add({});

        // Card 9, test scripts.
        add({});

        // Card 10, feed-dog cleaning and buttonhole calibration.
        add({});

        return all;
    }();
    return links;
}

} // namespace UICKR7
