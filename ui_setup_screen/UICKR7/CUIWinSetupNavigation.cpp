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

        // Card 3, sewing settings.
        add({});

        // Card 4, the machine page.
        add({});

        // Card 5, reset.
        add({});

        // Card 6, messages and audio.
        add({});

        // Card 7, colour samples.
        add({});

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
