// The service window's table as the groups and the navigation make it, without a machine: a
// page's rows renumbered into the whole table with their parents, inner decks, lists and keys;
// the navigation wired to the rows it names; the tables the frame refuses, each naming what is
// wrong; and the menu graph, in which every menu page is reached from the main menu and leads
// back to it.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace servicelayouttest
{

using UICKR7::CUIWinServiceLayout;
using UICKR7::EWidget;
using UICKR7::SAction;
using UICKR7::SWidget;
using Layout = CUIWinServiceLayout;
using Nav = Layout::SNavigation;

// The frame's groups with one page's table replaced.
std::vector<Layout::SGroup> groupsWith(Layout::SPageKey key, const Layout::SPage& rows)
{
    std::vector<Layout::SGroup> groups = Layout::groups();
    for (Layout::SGroup& group : groups)
        for (Layout::SGroupPage& page : group)
            if (page.key == key)
                page.rows = rows;
    return groups;
}

// Menu card 11 as a page with a button, an inner deck of two cards with a key between them, and
// a list with its two keys.
Layout::SPage motorsMenu()
{
    return {
        Layout::card(),
        SWidget(2, EWidget::ActionButton, 1, 273, 196, 40, 35),
        SWidget(3, EWidget::CardDeck, 1, 0, 0, 100, 100).asContainer(),
        SWidget(4, EWidget::Panel, 3, 0, 0, 100, 100),
        SWidget(5, EWidget::ActionButton, 4, 0, 0, 10, 10),
        SWidget(6, EWidget::Panel, 3, 0, 0, 100, 100),
        SWidget(7, EWidget::List, 1, 0, 100, 100, 50),
        SWidget(8, EWidget::ActionButton, 1, 100, 100, 10, 10),
        SWidget(9, EWidget::ActionButton, 1, 100, 140, 10, 10),
    };
}

TEST(ServiceLayout, APagesRowsAndItsNavigationAreRenumberedIntoTheWholeTable)
{
    const Layout::SPageKey motors = Layout::menuPage(11);
    const Layout::SWhole whole =
        Layout::compose(groupsWith(motors, motorsMenu()),
                        {Nav::menuButton(11, 2, "ESC"), Nav::deckCard(motors, 5, 3, 1),
                         Nav::scrollKeys(motors, 7, 8, 9), Nav::scrollKeys(motors, 3, 0, 5)});
    const int first = whole.firstRow(motors);
    auto row = [&](int pageRow) -> const SWidget& {
        return whole.layout.widgets.at(static_cast<size_t>(first + pageRow - 2));
    };
    EXPECT_EQ(row(1).parent, Layout::MenuDeckRow);
    EXPECT_EQ(row(3).parent, first);
    EXPECT_EQ(row(5).parent, first + 3);
    EXPECT_EQ(row(6).parent, first + 2);

    auto selection = [](const SWidget& widget) {
        EXPECT_EQ(widget.actions.size(), 1u);
        if (widget.actions.empty())
            return std::make_pair(-1, -1);
        EXPECT_EQ(widget.actions[0].kind, SAction::eSelectPage);
        return std::make_pair(widget.actions[0].deck, widget.actions[0].card);
    };
    EXPECT_EQ(selection(row(2)), std::make_pair(Layout::MenuDeckRow, 0));
    EXPECT_EQ(selection(row(5)), std::make_pair(first + 2, 1));
    EXPECT_EQ(row(7).scrollBack, first + 7);
    EXPECT_EQ(row(7).scrollForward, first + 8);
    EXPECT_EQ(row(3).scrollBack, 0);
    EXPECT_EQ(row(3).scrollForward, first + 4);

    // The pages after it follow on; the test deck's cards carry their sub-modes.
    EXPECT_EQ(whole.firstRow(Layout::menuPage(12)), first + 9);
    EXPECT_EQ(whole.testDeckRow, whole.testPanelRow + 1);
    for (int subMode : Layout::TestSubModes)
    {
        const SWidget& panel = whole.layout.widgets.at(
            static_cast<size_t>(whole.firstRow(Layout::testPage(subMode)) - 1));
        EXPECT_EQ(panel.parent, whole.testDeckRow);
        ASSERT_TRUE(panel.user.has_value());
        EXPECT_EQ(*panel.user, static_cast<float>(subMode));
    }
}

// Every table the frame cannot take ends the build through the assertion handler, naming what
// is wrong.
TEST(ServiceLayoutDeathTest, TheFrameRefusesATableItCannotTakeAndSaysWhy)
{
    const Layout::SPageKey motors = Layout::menuPage(11);
    auto withExtra = [](Layout::SGroupPage extra) {
        std::vector<Layout::SGroup> groups = Layout::groups();
        groups.push_back({std::move(extra)});
        return groups;
    };
    auto without = [](Layout::SPageKey key) {
        std::vector<Layout::SGroup> groups = Layout::groups();
        for (Layout::SGroup& group : groups)
            std::erase_if(group, [&](const Layout::SGroupPage& page) { return page.key == key; });
        return groups;
    };
    SWidget otherSubMode = Layout::card();
    otherSubMode.userValue(69);
    const struct
    {
        const char* what;
        std::function<void()> compose;
        const char* message;
    } cases[] = {
        {"a page missing", [&] { Layout::compose(without(Layout::testPage(68)), {}); },
         "no service group gives test page 68"},
        {"a page given twice",
         [&] {
             Layout::compose(withExtra({Layout::menuPage(3), {Layout::card()}}), {});
         },
         "two service groups give menu card 3"},
        {"a page the frame lacks",
         [&] {
             Layout::compose(withExtra({Layout::testPage(22), {Layout::card()}}), {});
         },
         "the service window has no test page 22"},
        {"a test page of another sub-mode",
         [&] { Layout::compose(groupsWith(Layout::testPage(68), {otherSubMode}), {}); },
         "service test page 68 has another sub-mode"},
        {"a page without its panel",
         [&] {
             Layout::compose(groupsWith(motors, {SWidget(1, EWidget::CardDeck, 0, 0, 0, 1, 1)}),
                             {});
         },
         "service menu card 11 does not start with its panel"},
        {"a navigation row the page lacks",
         [&] { Layout::compose(Layout::groups(), {Nav::menuCard(motors, 999, 0)}); },
         "the service navigation names a row menu card 11 does not have"},
        {"a button the menu graph lacks", [&] { Nav::menuButton(11, 2, "OK"); },
         "the service menu graph has no button \"OK\" on menu card 11"},
    };
    for (const auto& c : cases)
        EXPECT_DEATH(c.compose(), c.message) << c.what;
}

// The menu graph: from the main menu a chain of clicks reaches every other menu page, and from
// every one a chain leads back; ESC buttons stand at the lower right.
TEST(ServiceLayout, TheMenuGraphReachesEveryMenuPageAndLeadsBackToTheMainMenu)
{
    std::map<int, std::set<int>> next;
    for (const Layout::SMenuLink& link : Layout::menuGraph())
    {
        next[link.from].insert(link.to);
        EXPECT_EQ(Layout::menuTarget(link.from, link.button), link.to);
        if (std::string(link.button) == "ESC")
        {
            EXPECT_EQ(link.x, 273);
            EXPECT_EQ(link.y, 196);
        }
    }
    auto reached = [&](int from) {
        std::set<int> seen{from};
        std::vector<int> open{from};
        while (!open.empty())
        {
            const int card = open.back();
            open.pop_back();
            for (int to : next[card])
                if (seen.insert(to).second)
                    open.push_back(to);
        }
        return seen;
    };
    EXPECT_EQ(reached(0).size(), static_cast<size_t>(Layout::MenuCardCount));
    for (int card = 1; card < Layout::MenuCardCount; ++card)
        EXPECT_EQ(reached(card).count(0), 1u) << "menu card " << card;
}

} // namespace servicelayouttest
