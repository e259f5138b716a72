// The census of the service window on the booted machine: its pages, the looks of its widgets by
// family and the pictures its looks ask for, each against the totals the window's description
// states, with what was counted listed page by page when a total differs, so a page that is
// still missing widgets shows at once. Then what the whole tree asks of the data folder: every
// picture a widget draws with a provider of its own is found and fits the widget, every help name
// has its page in the English archive, showing every card of every deck traces no warning, and
// every test page that starts a test finds its script in "servicescriptsstandard.zip".
//
// The totals (transcribed from the window's description, not from the code):
// - pages: 83 = 13 menu cards + 70 test pages, whose user values are the sub-modes of the page
//   list (20 to 128, below);
// - looks: one per widget, 1042 = 664 of the eighteen families (plain 155, bitmap button 96,
//   title bar 90, model bitmap button 57, value field 37, tile label 31, menu tile 27, model
//   text 25, lit menu tile 25, lamp 20, note 18, plain menu tile 14, bitmap toggle 14, model
//   bitmap key 12, selectable menu tile 11, picture 11, grey model bitmap key 11, value key 10)
//   + 378 own looks; a look is of a family when it is that family's look with some text and
//   picture;
// - pictures: every one of the 148 named factories is called at least once; the factory for no
//   picture where the notation writes "none": the 8 items of the two script lists in 3 states
//   each, the selected script's panel once and the script's start/stop key twice, 27 calls in 10
//   looks.
//
// The embroidery group (menu card 1 and the eleven pages 7a to 7o) is still to come while its
// pages are bare panels: the census then leaves its pages out and expects the totals less its
// share, counted from its page tables: 155 widgets (menu card 71, axis, motor and calibration
// pages 56, belt and position pages 28), of them plain 26, bitmap button 15, title bar 15,
// model bitmap button 10, value field 4, menu tile 9, model text 7, lit menu tile 10, lamp 20,
// note 4, model bitmap key 2, selectable menu tile 6 and 27 own looks; and the 28 pictures of
// its catalogue group, which only its pages show.
#include "ServiceWindowFixture.h"

#include "persistence/tests/ZIPTestTools.h"
#include "scripts/tests/CMDITraceCapture.h"
#include "tests/WindowCensusTools.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_service_screen/UICKR7/CUIWinServiceBitmaps.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"

#include <algorithm>
#include <map>
#include <set>

namespace servicewindowtest
{

// Named, not anonymous: the test sources are compiled together.
namespace censustest
{

using UICKR7::CUIWinServiceGroups;
using UICKR7::CUIWinServiceLooks;
using UICKR7::SAspect;
using UICKR7::SLook;

// The sub-modes of the test pages, as the page list gives them.
const std::vector<int> ListedSubModes = {
    20, 21, 24, 27,  28,  29,  30,  31,  32,  33,  34,  36,  37,  38,  39,  45, 46, 47,
    48, 49, 51, 53,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66, 67, 68,
    69, 70, 71, 72,  73,  75,  78,  79,  81,  82,  84,  85,  86,  87,  88,  89, 90, 93,
    94, 96, 99, 100, 102, 104, 115, 116, 117, 118, 119, 120, 125, 126, 127, 128};

// The embroidery group's pages, and whether they hold more than their panels.
std::vector<Layout::SPageKey> embroideryPages()
{
    std::vector<Layout::SPageKey> keys;
    for (const Layout::SGroupPage& page : CUIWinServiceGroups::embroidery())
        keys.push_back(page.key);
    return keys;
}
bool embroideryBuilt()
{
    for (const Layout::SGroupPage& page : CUIWinServiceGroups::embroidery())
        if (page.rows.size() > 1)
            return true;
    return false;
}

// A page's name: "menu card N" or "test page N".
std::string nameOf(Layout::SPageKey key)
{
    return (key.menu ? "menu card " : "test page ") + std::to_string(key.number);
}

// Each page's rows of the whole table: its first row and its table's size.
struct SPageRows
{
    Layout::SPageKey key;
    int first;
    int size;
};
const std::vector<SPageRows>& pageRows()
{
    static const std::vector<SPageRows> rows = [] {
        std::vector<SPageRows> all;
        for (const Layout::SGroup& group : Layout::groups())
            for (const Layout::SGroupPage& page : group)
                all.push_back({page.key, Layout::whole().firstRow(page.key),
                               static_cast<int>(page.rows.size())});
        return all;
    }();
    return rows;
}
// The page of a row of the whole table; "frame" for the root, the decks and the test panel.
std::string pageOfRow(int row)
{
    for (const SPageRows& page : pageRows())
        if (row >= page.first && row < page.first + page.size)
            return nameOf(page.key);
    return "frame";
}
// Whether the row lies in a page of the embroidery group.
bool inEmbroidery(int row)
{
    const std::vector<Layout::SPageKey> keys = embroideryPages();
    for (const SPageRows& page : pageRows())
        if (row >= page.first && row < page.first + page.size)
            return std::find(keys.begin(), keys.end(), page.key) != keys.end();
    return false;
}

using CCensus = t52census::TCensus<pageOfRow>;
using t52census::differences;
using t52census::sameBitmap;
using t52census::sameColour;
using t52census::sameText;
using t52census::Totals;

// The totals less the share of a group still to come.
Totals less(Totals totals, const Totals& share)
{
    for (auto& [what, total] : totals)
        for (const auto& [part, n] : share)
            if (part == what)
                total -= n;
    return totals;
}

// Two looks of one shape: the same states with the same kinds, colours, placements and fonts;
// only the names of their pictures and the words of their texts may differ.
bool sameShape(const SLook& a, const SLook& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        const SAspect &x = a[i], &y = b[i];
        if (x.state != y.state || x.kind != y.kind || !sameColour(x.fillColour, y.fillColour) ||
            !sameColour(x.frameColour, y.frameColour) || !sameText(x.fixedText, y.fixedText) ||
            !sameText(x.modelTextSlot, y.modelTextSlot) ||
            !sameBitmap(x.fixedBitmap, y.fixedBitmap) ||
            !sameBitmap(x.modelBitmapSlot, y.modelBitmapSlot) || x.derivation != y.derivation)
            return false;
    }
    return true;
}

// Each family's look with a placeholder text and picture, in the catalogue's order.
std::vector<std::pair<std::string, SLook>> familyShapes()
{
    std::vector<std::pair<std::string, SLook>> shapes;
    for (const CUIWinServiceLooks::SFamily& family : CUIWinServiceLooks::getFamilies())
    {
        const std::string notation = family.notation;
        std::string column = family.name;
        if (notation.find("text T ") != std::string::npos)
            column += " \"T\"";
        if (notation.find("bitmap B ") != std::string::npos)
            column += " `ESC`";
        if (family.second != nullptr && std::string(family.second) == "disabled")
            column += " (disabled `ESC`)";
        shapes.emplace_back(family.name, CUIWinServiceLooks::look("census", column.c_str()));
    }
    return shapes;
}

} // namespace censustest

using namespace censustest;

class ServiceWindowCensus : public CServiceWindowTest
{
protected:
    // The census only reads the built tree, its pictures, the archives and the scripts.
    bool sharesBoot() const override { return true; }

    // The members of an archive of the data folder copy, as unzip lists them.
    std::set<std::string> archiveMembers(const std::string& archive)
    {
        const std::string listing =
            ziptest::run("unzip -Z1 " + ziptest::shellQuote((m_machine.data() / archive).string()));
        std::set<std::string> members;
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                members.insert(line);
        return members;
    }
    // The row of the whole table of each widget of the built tree, by the tree's order.
    bool treeIsTheTable()
    {
        return onWinGet<bool>([&] {
            return UICKR7::CWindowDump::widgets(window->getRoot()).size() ==
                   Layout::layout().widgets.size();
        });
    }
};

TEST_F(ServiceWindowCensus, TheWindowHasItsPagesWithTheirSubModes)
{
    ASSERT_TRUE(treeIsTheTable());
    size_t menuCards = 0;
    std::vector<int> subModes;
    onWin([&] {
        menuCards = window->getMenuDeck()->getCards().size();
        for (const UIF::CUIFCardDeck::CCard* card : window->getTestDeck()->getCards())
            subModes.push_back(static_cast<int>(card->getWidget()->getUserValue()));
    });
    EXPECT_EQ(menuCards + subModes.size(), 83U);
    EXPECT_EQ(menuCards, 13U);
    EXPECT_EQ(subModes.size(), 70U);
    std::sort(subModes.begin(), subModes.end());
    EXPECT_EQ(subModes, ListedSubModes);
}

// On a mismatch the report lists what each page holds, so the page that differs shows at once.
TEST_F(ServiceWindowCensus, TheLooksFollowTheFamiliesOfTheCatalogue)
{
    ASSERT_TRUE(treeIsTheTable());
    const bool embroidery = embroideryBuilt();
    const std::vector<std::pair<std::string, SLook>> shapes = familyShapes();
    CCensus census;
    for (const UICKR7::SWidget& row : Layout::layout().widgets)
    {
        if (!embroidery && inEmbroidery(row.number))
            continue;
        std::string kind = "own looks";
        for (const auto& [name, shape] : shapes)
            if (sameShape(row.looks, shape))
            {
                kind = name;
                break;
            }
        census.add(kind, row.number);
        census.add("widgets", row.number);
    }
    // Transcribed (above), not the family table's own counts: the widgets of the built window
    // are what is counted against them.
    Totals totals = {{"widgets", 1042},
                     {"own looks", 378},
                     {"plain", 155},
                     {"bitmap button", 96},
                     {"title bar", 90},
                     {"model bitmap button", 57},
                     {"value field", 37},
                     {"tile label", 31},
                     {"menu tile", 27},
                     {"model text", 25},
                     {"lit menu tile", 25},
                     {"lamp", 20},
                     {"note", 18},
                     {"plain menu tile", 14},
                     {"bitmap toggle", 14},
                     {"model bitmap key", 12},
                     {"selectable menu tile", 11},
                     {"picture", 11},
                     {"grey model bitmap key", 11},
                     {"value key", 10}};
    // The embroidery group, still to come while its pages are bare panels.
    const Totals embroideryShare = {
        {"widgets", 155},
        {"plain", 26},
        {"bitmap button", 15},
        {"title bar", 15},
        {"model bitmap button", 10},
        {"value field", 4},
        {"menu tile", 9},
        {"model text", 7},
        {"lit menu tile", 10},
        {"lamp", 20},
        {"note", 4},
        {"model bitmap key", 2},
        {"selectable menu tile", 6},
        {"own looks", 27},
    };
    if (!embroidery)
        totals = less(totals, embroideryShare);
    EXPECT_EQ(differences(census, totals), "")
        << (embroidery ? "" : "(the embroidery group still to come)\n") << "counted by page:\n"
        << census.report();
}

// Every picture of the catalogue is asked for by some look of the built tree, and the slots
// written "none" hold no provider.
TEST_F(ServiceWindowCensus, EveryPictureOfTheCatalogueIsAskedForAndNoneWhereTheLooksSayNone)
{
    ASSERT_TRUE(treeIsTheTable());
    std::set<std::string> asked;
    CCensus census;
    onWin([&] {
        const std::vector<UIF::CUIFWidget*> all = UICKR7::CWindowDump::widgets(window->getRoot());
        for (size_t i = 0; i < all.size(); ++i)
        {
            const int row = static_cast<int>(i) + 1;
            for (UIF::CUIFLoadableBitmapProvider* provider : providersOf(all[i]))
                asked.insert(provider->getName());
            int nones = 0;
            for (int state : {UIF::eVisualNormal, UIF::eVisualHighlighted, UIF::eVisualSelected})
                if (UIF::CUIFVisualAspect* aspect = all[i]->findVisualAspect(state))
                    for (UIF::CUIFBitmapDescriptor* slot :
                         {aspect->findFixedBitmap(), aspect->findModelBitmap()})
                        nones += slot != nullptr && slot->getProvider() == nullptr ? 1 : 0;
            if (nones > 0)
            {
                census.add("no-picture calls", row, nones);
                census.add("looks with no-picture calls", row);
            }
        }
    });
    EXPECT_EQ(differences(census, {{"no-picture calls", 27}, {"looks with no-picture calls", 10}}),
              "")
        << census.report();

    // The pictures only the embroidery group's pages show, while they are still to come.
    const std::set<std::string> embroideryOnly = {"USEREMBROIDERY",
                                                  "SRC_DETECTHOOP",
                                                  "SRC_EBYPOSITIONTESTX",
                                                  "SRC_EBYPOSITIONTESTY",
                                                  "SRC_BELTX",
                                                  "SRC_BELTY",
                                                  "AS5-L",
                                                  "AS6-A",
                                                  "AS6-C",
                                                  "AS6-D",
                                                  "AS6-E",
                                                  "AS6-F",
                                                  "AS6-G",
                                                  "AS6-H",
                                                  "AS6-H2",
                                                  "AS6-H3",
                                                  "AS6-H4",
                                                  "AS6-H5",
                                                  "AS6-H7",
                                                  "AS6-H8",
                                                  "AS6-H9",
                                                  "AS6-H10",
                                                  "AS6-I",
                                                  "SMALLHOOP_INFO",
                                                  "MIDDLEHOOP_INFO",
                                                  "OVALHOOP_INFO",
                                                  "VASTOHOOP_INFO",
                                                  "KOLOSHOOP_INFO"};
    std::set<std::string> unused;
    for (const UICKR7::SBitmapName& bitmap : UICKR7::CUIWinServiceBitmaps::getTable())
        if (asked.count(bitmap.name) == 0)
            unused.insert(bitmap.name);
    EXPECT_EQ(unused, embroideryBuilt() ? std::set<std::string>{} : embroideryOnly)
        << (embroideryBuilt() ? "" : "(the embroidery group still to come)");
}

// Every card of every deck shown once (the root deck and the test deck follow the sub-mode and
// are left out; a test page's own decks are shown all the same): nothing is traced of the
// pictures and pages, and then every picture of the tree is found in the data folder and fits
// the widget that draws it.
TEST_F(ServiceWindowCensus, EveryCardShowsAndEveryPictureIsFoundAndFitsItsWidget)
{
    ASSERT_TRUE(treeIsTheTable());
    {
        CMDITest::CZoneTraces traces({"UIF", "UICUtil"}, TCSI::eWarning);
        showEveryCard([&] { return window->getRoot(); },
                      {Layout::RootDeckRow, Layout::whole().testDeckRow});
        OXF::waitAllIdle();
        EXPECT_EQ(traces.take(), std::vector<std::string>{});
    }
    std::vector<std::string> missing, tooLarge;
    findEveryPicture(
        [&] { return window->getRoot(); },
        [](int row) { return "row " + std::to_string(row) + " (" + pageOfRow(row) + ")"; }, missing,
        tooLarge);
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(tooLarge, std::vector<std::string>{});
}

TEST_F(ServiceWindowCensus, EveryHelpNameHasItsPageInTheEnglishArchive)
{
    const std::set<std::string> pages = archiveMembers("ui_language_english.zip");
    ASSERT_FALSE(pages.empty());
    std::set<std::string> names;
    onWin([&] {
        for (UIF::CUIFWidget* widget : UICKR7::CWindowDump::widgets(window->getRoot()))
            if (widget->getOwnName() != nullptr)
                names.insert(widget->getOwnName());
    });
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        EXPECT_TRUE(name.size() == 5 && name[0] == 'w' &&
                    name.find_first_not_of("0123456789", 1) == std::string::npos)
            << "help name " << name;
        EXPECT_EQ(pages.count(name + ".htm"), 1U) << "help name " << name;
    }
}

// A test page starts a test when a widget of it is bound to the start/stop, start/step or step
// model, or when showing it sets the start/stop model. Its test is the member of
// "servicescriptsstandard.zip" named after its sub-mode, but where a subsystem answers the test
// itself (the stitch-regulator foot's sensor, 47; the buttonhole calibration, 90).
TEST_F(ServiceWindowCensus, EveryTestPageThatStartsATestFindsItsScript)
{
    const std::set<std::string> members = archiveMembers("servicescriptsstandard.zip");
    ASSERT_FALSE(members.empty());
    std::vector<int> starting;
    onWin([&] {
        const std::set<UIF::CUIFPresentationModel*> testModels = {
            window->getModelStartStop(), window->getModelStartStep(), window->getModelStep()};
        const std::vector<UIF::CUIFWidget*> all = UICKR7::CWindowDump::widgets(window->getRoot());
        for (const SPageRows& page : pageRows())
        {
            if (page.key.menu)
                continue;
            bool starts = false;
            for (int row = page.first; row < page.first + page.size; ++row)
            {
                UIF::CUIFWidget* widget = all.at(static_cast<size_t>(row - 1));
                starts = starts || testModels.count(widget->getModel()) != 0;
                for (UIF::IUIFActionCB* action : widget->getShowActions())
                    if (auto* select = dynamic_cast<UIF::CUIFActionSelectValue*>(action))
                        starts = starts || select->getModel() == window->getModelStartStop();
            }
            if (starts)
                starting.push_back(page.key.number);
        }
    });
    // Both ways are seen: the tile of 5a, the show of 3c, the start/step tile of 4g.
    for (int seen : {68, 56, 47})
        EXPECT_NE(std::find(starting.begin(), starting.end(), seen), starting.end()) << seen;
    std::vector<std::string> missing;
    for (int subMode : starting)
    {
        if (subMode == SYMI::SensorZLT || subMode == SYMI::CalibrationButtonhole)
            continue;
        const std::string name = MACI::modeText(SYMI::Service, subMode);
        const std::string member = name.substr(name.find("::") + 2) + ".xml";
        if (members.count(member) == 0)
            missing.push_back(member);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

} // namespace servicewindowtest
