// The layout of the service window: the frame of its tree, its 83 pages and the navigation
// between them, put together into the one table the window builder turns into the tree.
//
// The frame (rows 1 to 3, then the test panel and the test deck after the menu pages):
//
//     #1 root panel, silver
//       #2 root deck on the sub-mode model's highlight (0 the menus, 1 the test pages)
//         card 0: #3 menu deck, its own value model 0..12: the 13 menu pages
//         card 1: test panel
//           test deck on the sub-mode model itself, select mode 1: the 70 test pages, each
//           shown while the sub-mode equals its user value
//
// Which pages exist is fixed here: the menu cards 0 to 12 and the test pages of the sub-modes in
// TestSubModes, each a transparent panel the size of the window. What a page holds is the table
// of its page group, written in a source file of its own (CUIWinServiceGroup*.cpp), so the page
// groups are filled apart: a group hands each of its pages as a table whose row 1 is the page's
// panel (parent 0: the deck it is a card of; card() gives the plain one) and whose other rows
// are numbered from 2 in build order, with their parents, lists, scroll keys and inner decks in
// the same numbering. The pages go in by card number and, on the test deck, in the order of
// TestSubModes, whatever the group files hold; a test page's panel gets its sub-mode as user
// value here.
//
// A click that selects a menu card or a card of a page's inner deck, and the scroll keys of a
// page's lists and decks, are rows of the navigation list (CUIWinServiceNavigation.cpp, one
// function per group): the builder wires them once the whole tree exists, after the button's own
// actions, with the deck's minimum read then. A menu button's target menu card is taken from
// the menu graph, the one table of which button of which menu page opens which menu card.
//
// Plain data, made once; read on the window thread.
#pragma once

#include "ui_app/UICKR7/CWindowLayout.h"

#include <array>
#include <vector>

namespace UICKR7
{

class CUIWinServiceLayout
{
public:
    using SPage = std::vector<SWidget>;

    static constexpr int MenuCardCount = 13;
    static constexpr int TestPageCount = 70;
    // The sub-modes of the test pages, in their card order on the test deck.
    static constexpr std::array<int, TestPageCount> TestSubModes = {
        20, 21, 24, 27,  28,  29,  30,  31,  32,  33,  34,  36,  37,  38,  39,  45, 46, 47,
        48, 49, 51, 53,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66, 67, 68,
        69, 70, 71, 72,  73,  75,  78,  79,  81,  82,  84,  85,  86,  87,  88,  89, 90, 93,
        94, 96, 99, 100, 102, 104, 115, 116, 117, 118, 119, 120, 125, 126, 127, 128};

    // The rows of the frame in the whole table.
    static constexpr int RootRow = 1;
    static constexpr int RootDeckRow = 2;
    static constexpr int MenuDeckRow = 3;

    // A page: a menu card by its number, or a test page by its sub-mode.
    struct SPageKey
    {
        bool menu = true;
        int number = 0;
        bool operator==(const SPageKey&) const = default;
    };
    static constexpr SPageKey menuPage(int card) { return {true, card}; }
    static constexpr SPageKey testPage(int subMode) { return {false, subMode}; }

    // A page of a group, with its table.
    struct SGroupPage
    {
        SPageKey key;
        SPage rows;
    };
    using SGroup = std::vector<SGroupPage>;

    // A row of the navigation list: what is wired to a row of a page (the page's numbering).
    struct SNavigation
    {
        enum EKind
        {
            eMenuCard,   // a click that shows the menu card
            eDeckCard,   // a click that shows the card of the page's deck at deckRow
            eScrollKeys, // the list or deck of the row gets its back and forward keys
        };
        SPageKey page;
        int row = 0;
        EKind kind = eMenuCard;
        int card = 0;
        int deckRow = 0;
        int backRow = 0;
        int forwardRow = 0;

        static SNavigation menuCard(SPageKey page, int row, int card)
        {
            return {page, row, eMenuCard, card};
        }
        // The menu card the menu graph gives the button of the menu page.
        static SNavigation menuButton(int menuCard, int row, const char* button)
        {
            return {menuPage(menuCard), row, eMenuCard, menuTarget(menuCard, button)};
        }
        static SNavigation deckCard(SPageKey page, int row, int deckRow, int card)
        {
            return {page, row, eDeckCard, card, deckRow};
        }
        static SNavigation scrollKeys(SPageKey page, int row, int backRow, int forwardRow)
        {
            return {page, row, eScrollKeys, 0, 0, backRow, forwardRow};
        }
    };

    // One click of the menu graph: the button of a menu page, where it stands on the screen,
    // and the menu card it opens.
    struct SMenuLink
    {
        int from;
        const char* button;
        int16_t x;
        int16_t y;
        int to;
    };
    static const std::vector<SMenuLink>& menuGraph();
    // The menu card the graph gives the button of the menu card; a button the graph does not
    // know is a broken invariant.
    static int menuTarget(int menuCard, const char* button);

    // The whole window and where its pages lie in it; made on the first call.
    struct SWhole
    {
        CWindowLayout layout;
        // The whole table's row of each page's panel, menu cards first, then test pages in
        // card order; a page's row r lies at that plus r less one.
        std::vector<std::pair<SPageKey, int>> firstRows;
        int testPanelRow = 0;
        int testDeckRow = 0;

        int firstRow(SPageKey page) const;
    };
    static const SWhole& whole();
    static const CWindowLayout& layout() { return whole().layout; }

    // The groups' pages and the navigation list, as whole() puts them together.
    static std::vector<SGroup> groups();
    static std::vector<SNavigation> navigation();
    // The whole table of the given groups and navigation. Every page of the frame must be
    // given once, by one group; a page the frame does not have is a broken invariant.
    static SWhole compose(const std::vector<SGroup>& groups,
                          const std::vector<SNavigation>& navigation);

    // Row 1 of a page: the transparent panel the size of the window, plain.
    static SWidget card();
};

// The page groups, each in its own source file; each gives every page of its group. A page that
// is not filled yet is its panel alone.
class CUIWinServiceGroups
{
public:
    using SGroup = CUIWinServiceLayout::SGroup;

    // Menu cards 0, 6, 7 and 10; the bright and dark screens and user sewing.
    static SGroup main();
    // 1 Service Info: menu card 5; customer settings, lubrication and service check.
    static SGroup information();
    // 2 Display: menu card 2; touch, display, light, keyboard lights and colour test.
    static SGroup display();
    // 3 Sensors: menu cards 8 and 9 and the sensor pages.
    static SGroup sensors();
    // 4 Signals: menu card 3; the operator-input, signal, speaker and interface pages.
    static SGroup signals();
    // 4l: the optical foot sensor page.
    static SGroup opticalFoot();
    // 5 Motors: menu card 11 and the motor pages.
    static SGroup motors();
    // 6 Adjustments: menu cards 4 and 12; balance, buttonhole, thread cutter, tests and resets.
    static SGroup adjustments();
    // The calibration pages and the stitch-regulator foot's firmware update.
    static SGroup calibration();
    // 7 Embroidery: menu card 1 and the embroidery module's pages.
    static SGroup embroidery();
};

// The navigation of each group, in CUIWinServiceNavigation.cpp.
class CUIWinServiceNavigation
{
public:
    using SList = std::vector<CUIWinServiceLayout::SNavigation>;

    static SList main();
    static SList information();
    static SList display();
    static SList sensors();
    static SList signals();
    static SList opticalFoot();
    static SList motors();
    static SList adjustments();
    static SList calibration();
    static SList embroidery();
};

} // namespace UICKR7
