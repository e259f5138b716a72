// The service window's table put together: the frame, the menu pages renumbered into it in card
// order, the test panel and deck with the test pages in the order of their sub-modes, and the
// navigation wired to its rows. Made once, on the window thread's first build.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_service_screen/UICKR7/CUIWinServiceBitmaps.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceLayout
{

using Layout = CUIWinServiceLayout;
using SPageKey = Layout::SPageKey;

// Runs at compile time for the assertion below. Each entry is compared only with those before it,
// which covers every pair once: {5, 7, 5} fails at i = 2, j = 0.
constexpr bool distinctAndSet(const std::array<int, Layout::TestPageCount>& subModes)
{
    for (size_t i = 0; i < subModes.size(); ++i)
    {
        // Sub-modes 0 and 1 are kept for the menus, so a test page starts at 2 at the lowest;
        // negative values fail here too.
        if (subModes[i] <= 1)
            return false;
        for (size_t j = 0; j < i; ++j)
            if (subModes[j] == subModes[i])
                return false;
    }
    return true;
}
static_assert(distinctAndSet(Layout::TestSubModes),
              "every test page has a sub-mode of its own, none of the menus'");

// Serves the assertion texts. The number is a card number for a menu page and a sub-mode for a
// test page, so the same number can name two different pages.
std::string nameOf(SPageKey key)
{
    return (key.menu ? "menu card " : "test page ") + std::to_string(key.number);
}

// Appends the page's rows under the deck, renumbered from the table's end; answers the row of its
// panel.
int appendPage(CWindowLayout& layout, SPageKey key, Layout::SPage page, int deckRow)
{
    // A page numbers its rows for itself: the panel has to come first, as row 1 with parent 0,
    // because the navigation later counts a page's rows from that panel.
    TCSI_ASSERT_TEXT(!page.empty() && page[0].number == 1 && page[0].parent == 0 &&
                         page[0].type == EWidget::Panel,
                     ("service " + nameOf(key) + " does not start with its panel").c_str());
    if (key.menu)
        TCSI_ASSERT_TEXT(!page[0].user, ("service " + nameOf(key) + " has a user value").c_str());
    else
    {
        // A test page may leave its panel's user value unset or state its own sub-mode. A page
        // keyed 12 passes with no value or with 12, but not with 13; the line after then sets 12
        // in both cases.
        TCSI_ASSERT_TEXT(!page[0].user || *page[0].user == static_cast<float>(key.number),
                         ("service " + nameOf(key) + " has another sub-mode").c_str());
        page[0].userValue(static_cast<float>(key.number));
    }
    return CWindowLayout::appendPart(layout.widgets, page, deckRow);
}

// Panels and decks of the frame share one rectangle at the origin, 320 by 234, so nesting them
// shifts nothing.
SWidget frameRow(int number, EWidget type, int parent)
{
    return SWidget(number, type, parent, 0, 0, 320, 234).asContainer();
}

} // namespace ServiceLayout

// Row 1 with parent 0 and no user value is the first row that appendPage asks of a page.
SWidget CUIWinServiceLayout::card()
{
    return ServiceLayout::frameRow(1, EWidget::Panel, 0)
        .look(CUIWinServiceLooks::look("page", "plain"));
}

// Answers a row number of the finished table, counted from 1. An unknown page fails the assertion,
// and the 0 after it is no row number.
int CUIWinServiceLayout::SWhole::firstRow(SPageKey page) const
{
    for (const auto& [key, row] : firstRows)
        if (key == page)
            return row;
    TCSI_FAIL(("the service window has no " + ServiceLayout::nameOf(page)).c_str());
    return 0;
}

// An entry gives the card the button is on, its name, its position and the card it leads to: {8,
// "g", 6, 164, 9} leads from card 8 to card 9. ESC mostly leads to card 0, but from card 12 it
// goes back to card 4.
const std::vector<CUIWinServiceLayout::SMenuLink>& CUIWinServiceLayout::menuGraph()
{
    // The main menu's tiles, the ESC buttons of the menu pages (at the lower right of each), the
    // test-sewing card of the adjustments and the second sensors menu and its way back.
    static const std::vector<SMenuLink> links{
        {0, "1", 12, 36, 5},
        {0, "2", 112, 36, 2},
        {0, "3", 212, 36, 8},
        {0, "4", 12, 84, 3},
        {0, "5", 112, 84, 11},
        {0, "6", 212, 84, 4},
        {0, "7", 12, 132, 1},
        {0, "8", 112, 132, 10},
        {0, "Service Scripts", 212, 180, 6},
        {0, "empty tile", 12, 180, 7},
        {1, "ESC", 273, 196, 0},
        {2, "ESC", 273, 196, 0},
        {3, "ESC", 273, 196, 0},
        {4, "ESC", 273, 196, 0},
        {5, "ESC", 273, 196, 0},
        {6, "ESC", 273, 196, 0},
        {7, "ESC", 273, 196, 0},
        {8, "ESC", 273, 196, 0},
        {10, "ESC", 273, 196, 0},
        {11, "ESC", 273, 196, 0},
        {4, "a", 12, 2, 12},
        {12, "ESC", 273, 196, 4},
        {8, "g", 6, 164, 9},
        {9, "ESC", 273, 196, 0},
        {9, "back", 108, 123, 8},
    };
    return links;
}

// Button names repeat between cards, so card and name are matched together: "ESC" on card 12 gives
// 4, on card 9 it gives 0. The name is compared by its text, case included. An unknown button
// fails the assertion and then answers the main menu's card.
int CUIWinServiceLayout::menuTarget(int menuCard, const char* button)
{
    for (const SMenuLink& link : menuGraph())
        if (link.from == menuCard && std::strcmp(link.button, button) == 0)
            return link.to;
    TCSI_FAIL(("the service menu graph has no button \"" + std::string(button) +
               "\" on menu card " + std::to_string(menuCard))
                  .c_str());
    return 0;
}

// Works in two passes: first all rows are appended and the row of each page's panel is noted, then
// the links are resolved. A link can only be turned into table rows once its page has its place.
CUIWinServiceLayout::SWhole CUIWinServiceLayout::compose(const std::vector<SGroup>& groups,
                                                         const std::vector<SNavigation>& navigation)
{
    using ServiceLayout::frameRow;
    using ServiceLayout::nameOf;

    // Every page of the frame, found once in the groups.
    auto pageOf = [&groups](SPageKey key) -> const SPage& {
        // The search goes on after a match, so that a second page with the same key is noticed.
        // The pointer leads into the caller's groups, which outlive this call.
        const SPage* found = nullptr;
        for (const SGroup& group : groups)
            for (const SGroupPage& page : group)
                if (page.key == key)
                {
                    TCSI_ASSERT_TEXT(found == nullptr,
                                     ("two service groups give " + nameOf(key)).c_str());
                    found = &page.rows;
                }
        TCSI_ASSERT_TEXT(found != nullptr, ("no service group gives " + nameOf(key)).c_str());
        return *found;
    };
    size_t pages = 0;
    for (const SGroup& group : groups)
        for (const SGroupPage& page : group)
        {
            ++pages;
            // Pages are fetched by key further down, so a page with a key outside both ranges
            // would otherwise be dropped silently.
            const bool known = page.key.menu
                                   ? page.key.number >= 0 && page.key.number < MenuCardCount
                                   : std::find(TestSubModes.begin(), TestSubModes.end(),
                                               page.key.number) != TestSubModes.end();
            TCSI_ASSERT_TEXT(known, ("the service window has no " + nameOf(page.key)).c_str());
        }

    SWhole whole;
    CWindowLayout& layout = whole.layout;
    layout.bitmaps.assign(CUIWinServiceBitmaps::getTable().begin(),
                          CUIWinServiceBitmaps::getTable().end());
    // Row number n has to stand at index n - 1, as the navigation finds its widgets that way. The
    // frame's rows therefore come first and in the order of their numbers.
    layout.widgets = {
        frameRow(RootRow, EWidget::Panel, 0)
            .look(CUIWinServiceLooks::look("root", "N: k1, fill silver")),
        frameRow(RootDeckRow, EWidget::CardDeck, RootRow)
            .bind(SModel::logic(SrcPage::testSelector))
            .look(CUIWinServiceLooks::look("root deck", "plain")),
        frameRow(MenuDeckRow, EWidget::CardDeck, RootDeckRow)
            .look(CUIWinServiceLooks::look("menu deck", "plain")),
    };
    // The order of appending matters: links select a menu page by its card number in this deck.
    for (int card = 0; card < MenuCardCount; ++card)
        whole.firstRows.emplace_back(
            menuPage(card),
            ServiceLayout::appendPage(layout, menuPage(card), pageOf(menuPage(card)), MenuDeckRow));
    // Taken after the menu pages, as their length decides it: with 200 rows in the table the test
    // panel becomes row 201 and its deck row 202.
    whole.testPanelRow = static_cast<int>(layout.widgets.size()) + 1;
    whole.testDeckRow = whole.testPanelRow + 1;
    layout.widgets.push_back(frameRow(whole.testPanelRow, EWidget::Panel, RootDeckRow)
                                 .look(CUIWinServiceLooks::look("test panel", "plain")));
    layout.widgets.push_back(frameRow(whole.testDeckRow, EWidget::CardDeck, whole.testPanelRow)
                                 .bind(SModel::logic(SrcPage::subModeModel))
                                 .selectMode(1)
                                 .look(CUIWinServiceLooks::look("test deck", "plain")));
    for (int subMode : TestSubModes)
        whole.firstRows.emplace_back(testPage(subMode),
                                     ServiceLayout::appendPage(layout, testPage(subMode),
                                                               pageOf(testPage(subMode)),
                                                               whole.testDeckRow));
    // By now firstRows has one entry for each menu card and each test sub-mode, so the count of
    // pages given has to match it.
    TCSI_ASSERT_TEXT(pages == whole.firstRows.size(), "a service group gives a page twice");

    for (const SNavigation& link : navigation)
    {
        const int first = whole.firstRow(link.page);
        const int size = static_cast<int>(pageOf(link.page).size());
        // Turns a row of the page into a row of the table: with the panel at row 40, the page's
        // row 3 becomes 42. The range check keeps a link from reaching into a neighbouring page.
        auto inPage = [&](int row) {
            TCSI_ASSERT_TEXT(row >= 1 && row <= size, ("the service navigation names a row " +
                                                       nameOf(link.page) + " does not have")
                                                          .c_str());
            return first + row - 1;
        };
        // Row 42 is index 41. The reference stays valid because the table no longer grows in this
        // loop.
        SWidget& widget = layout.widgets[static_cast<size_t>(inPage(link.row) - 1)];
        switch (link.kind)
        {
        case SNavigation::eMenuCard:
            // The menu deck belongs to the frame and not to a page, so its row is used directly
            // and only the card is checked.
            TCSI_ASSERT_TEXT(link.card >= 0 && link.card < MenuCardCount,
                             "the service navigation selects a menu card that does not exist");
            widget.selectsPage(MenuDeckRow, link.card);
            break;
        case SNavigation::eDeckCard:
            // Here the deck lies in the link's own page, so its row is translated like that of the
            // button.
            widget.selectsPage(inPage(link.deckRow), link.card);
            break;
        case SNavigation::eScrollKeys:
            // A row of 0 means that there is no key for that direction; it is passed on as 0
            // because inPage accepts rows from 1 only.
            widget.scrollKeys(link.backRow != 0 ? inPage(link.backRow) : 0,
                              link.forwardRow != 0 ? inPage(link.forwardRow) : 0);
            break;
        }
    }
    return whole;
}

// The order of the groups has no effect on the table, since compose looks up each page by its key.
std::vector<CUIWinServiceLayout::SGroup> CUIWinServiceLayout::groups()
{
    using Groups = CUIWinServiceGroups;
    return {Groups::main(),        Groups::information(), Groups::display(), Groups::sensors(),
            Groups::signals(),     Groups::opticalFoot(), Groups::motors(),  Groups::adjustments(),
            Groups::calibration(), Groups::embroidery()};
}

std::vector<CUIWinServiceLayout::SNavigation> CUIWinServiceLayout::navigation()
{
    using Navigation = CUIWinServiceNavigation;
    std::vector<SNavigation> all;
    for (auto list :
         {Navigation::main, Navigation::information, Navigation::display, Navigation::sensors,
          Navigation::signals, Navigation::opticalFoot, Navigation::motors, Navigation::adjustments,
          Navigation::calibration, Navigation::embroidery})
    {
        // Kept in a variable so that both iterators come from the same vector; each call of list()
        // may answer a new one.
        const std::vector<SNavigation> links = list();
        all.insert(all.end(), links.begin(), links.end());
    }
    return all;
}

// The static is built by the first call and lives to the end of the program, so callers may keep
// the reference. Changes to the table belong inside the lambda, as the result is const afterwards.
const CUIWinServiceLayout::SWhole& CUIWinServiceLayout::whole()
{
    static const SWhole made = [] {
        SWhole whole = compose(groups(), navigation());
        // Of the service pages' widgets an entry shows those of one menu card: the others make
        // their looks only when shown.
        whole.layout.looksOnDemand = true;
        return whole;
    }();
    return made;
}

} // namespace UICKR7
