// The census of the sewing window on the booted machine: the built tree, its looks and the
// pictures one build makes, each against the totals the window's description states, with what
// was counted listed page by page when a total differs, so a page that is still missing widgets
// shows at once. Then what the whole tree asks of the data folder: every picture a widget draws
// with a provider of its own is found and fits the widget once every card of every deck has
// been shown, every help name has its page in the English archive, and every link and picture of
// "sewing_feed.htm" and of the pages it links is found.
//
// The totals (transcribed from the window's description, not from the code):
// - widgets: 818 = 358 panels (152 transparent) + 263 action buttons (25) + 83 value buttons (10)
//   + 72 card decks (72) + 21 lists (21) + 20 bar graphs + 1 HTML panel; 95 page-switching
//   clicks;
// - looks: 657 follow the 36 templates (each template's count is its catalogue row) and 161 are
//   custom; state 0 is of kind 1 in 428 looks, 4 in 328, 2 in 41, 7 in 17, 6 in 2 and 8 in 2;
//   state 2 of kind 6 in 319; the states fetched are 0 only (432 looks), 0 and 2 (247), 0, 1
//   and 2 (102), 0, 2 and 3 (28), 0 and 3 (9);
// - pictures per build: the providers of the description's table of bitmaps used by three or
//   more looks ("FORBIDDEN" 72, "ESC" 30 ...), of which "SECURINGFUNCTION" is made once by the
//   build itself and "SUBDIVIDER" twice and "SUBDIVISION" once (the stitch snapshot's icons, held
//   outside the tree); the factory for no picture is called 104 times in 54 looks; every picture
//   of the window's table at least once.
#include "SewingWindowFixture.h"
#include "cmake/TestSourceRoot.h"

#include "persistence/tests/ZIPTestTools.h"
#include "tests/WindowCensusTools.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_framework/UIF/CUIFBarGraph.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/CUIFVisualLook.h"
#include "ui_framework/UIF/IUIFBitmapStreamFactory.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingBitmaps.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace sewingwindowtest
{

// Named, not anonymous: the test sources are compiled together.
namespace censustest
{

using UICKR7::CUIWinSewingLayout;
using UICKR7::CUIWinSewingLooks;
using UICKR7::SAspect;
using UICKR7::SLook;

// The page a row of the whole table belongs to: "top" above the pages and for the empty page,
// "page N" for a card of the page stack, "help" for the help page.
std::string pageOfRow(int row)
{
    static const std::vector<int> first = [] {
        std::vector<int> rows;
        for (int page = 0; page <= CUIWinSewingLayout::HelpPage; ++page)
            rows.push_back(CUIWinSewingLayout::firstRow(page));
        rows.push_back(CUIWinSewingLayout::emptyPageRow());
        return rows;
    }();
    for (int page = CUIWinSewingLayout::HelpPage; page >= 0; --page)
        if (row >= first[static_cast<size_t>(page)] && row < first[static_cast<size_t>(page) + 1])
            return page == CUIWinSewingLayout::HelpPage ? "help" : "page " + std::to_string(page);
    return "top";
}

using CCensus = t52census::TCensus<pageOfRow>;
using t52census::differences;
using t52census::sameBitmap;
using t52census::sameColour;
using t52census::sameText;
using t52census::Totals;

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
            !sameBitmap(x.modelBitmapSlot, y.modelBitmapSlot))
            return false;
    }
    return true;
}

// Each template with placeholder pictures and text, in catalogue order.
std::vector<std::pair<std::string, SLook>> templateShapes()
{
    std::vector<std::pair<std::string, SLook>> shapes;
    for (const CUIWinSewingLooks::STemplate& entry : CUIWinSewingLooks::getTemplates())
    {
        const std::string notation = entry.notation;
        std::set<std::string> pictures;
        // Each "bmp:B(", "bmp:B1(" ... names one picture argument.
        for (size_t at = notation.find("bmp:B"); at != std::string::npos;
             at = notation.find("bmp:B", at + 1))
        {
            size_t end = at + 5;
            if (end < notation.size() && std::isdigit(static_cast<unsigned char>(notation[end])))
                ++end;
            if (end < notation.size() && notation[end] == '(')
                pictures.insert(notation.substr(at + 4, end - (at + 4)));
        }
        const bool text = notation.find("'T'") != std::string::npos;
        SLook look;
        switch (pictures.size())
        {
        case 0:
            look = CUIWinSewingLooks::look(entry.name, {}, text ? "T" : nullptr);
            break;
        case 1:
            look = CUIWinSewingLooks::look(entry.name, {"ESC"}, text ? "T" : nullptr);
            break;
        case 2:
            look = CUIWinSewingLooks::look(entry.name, {"ESC", "ESC"}, text ? "T" : nullptr);
            break;
        default:
            look = CUIWinSewingLooks::look(entry.name, {"ESC", "ESC", "ESC"}, text ? "T" : nullptr);
            break;
        }
        shapes.emplace_back(entry.name, look);
    }
    return shapes;
}

std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The values of an attribute in a page's text ("href", "src").
std::vector<std::string> attributeValues(const std::string& page, const std::string& name)
{
    std::vector<std::string> values;
    const std::string opening = name + "=\"";
    for (size_t at = page.find(opening); at != std::string::npos; at = page.find(opening, at + 1))
    {
        const size_t begin = at + opening.size();
        const size_t end = page.find('"', begin);
        if (end == std::string::npos)
            break;
        values.push_back(page.substr(begin, end - begin));
    }
    return values;
}

} // namespace censustest

using namespace censustest;

class SewingWindowCensus : public CSewingWindowTest
{
protected:
    // The census only reads the built tree, its pictures and the archives.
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
};

// On a mismatch the report lists what each page holds, so the page that differs shows at once.
TEST_F(SewingWindowCensus, TheTreeHasItsWidgetsByClassAndTransparency)
{
    CCensus census;
    onWin([&] {
        const std::vector<UIF::CUIFWidget*> all = UICKR7::CWindowDump::widgets(window->getRoot());
        for (size_t i = 0; i < all.size(); ++i)
        {
            UIF::CUIFWidget* widget = all[i];
            const int row = static_cast<int>(i) + 1;
            std::string cls = "panels";
            if (dynamic_cast<UIF::CUIFHTMLPanel*>(widget))
                cls = "HTML panels";
            else if (dynamic_cast<UIF::CUIFCardDeck*>(widget))
                cls = "card decks";
            else if (dynamic_cast<UIF::CUIFList*>(widget))
                cls = "lists";
            else if (dynamic_cast<UIF::CUIFBarGraph*>(widget))
                cls = "bar graphs";
            else if (dynamic_cast<UIF::CUIFActionButton*>(widget))
                cls = "action buttons";
            else if (dynamic_cast<UIF::CUIFValueButton*>(widget))
                cls = "value buttons";
            census.add("widgets", row);
            census.add(cls, row);
            if (widget->getStatusFlags() & UIF::CUIFWidget::kPaintsUnderlay)
                census.add(cls + " transparent", row);
        }
    });
    const std::vector<std::pair<std::string, int>> totals = {
        {"widgets", 818},
        {"panels", 358},
        {"panels transparent", 152},
        {"action buttons", 263},
        {"action buttons transparent", 25},
        {"value buttons", 83},
        {"value buttons transparent", 10},
        {"card decks", 72},
        {"card decks transparent", 72},
        {"lists", 21},
        {"lists transparent", 21},
        {"bar graphs", 20},
        {"bar graphs transparent", 0},
        {"HTML panels", 1},
        {"HTML panels transparent", 0},
    };
    EXPECT_EQ(differences(census, totals), "") << "counted by page:\n" << census.report();

    CCensus switches;
    const UICKR7::CWindowLayout& layout = CUIWinSewingLayout::layout();
    for (const UICKR7::SWidget& row : layout.widgets)
        for (const UICKR7::SAction& action : row.actions)
            if (action.kind == UICKR7::SAction::eSelectPage)
                switches.add("page switches", row.number);
    EXPECT_EQ(switches.total("page switches"), 95) << switches.report();
}

TEST_F(SewingWindowCensus, TheLooksFollowTheirCatalogue)
{
    const std::vector<std::pair<std::string, SLook>> shapes = templateShapes();
    CCensus census;
    for (const UICKR7::SWidget& row : CUIWinSewingLayout::layout().widgets)
    {
        const SLook& look = row.looks;
        std::string kind = "custom looks";
        for (const auto& [name, shape] : shapes)
            if (sameShape(look, shape))
            {
                kind = name;
                break;
            }
        census.add(kind, row.number);
        census.add("looks", row.number);
        std::string fetched = "states";
        for (const SAspect& aspect : look)
        {
            fetched += " " + std::to_string(aspect.state);
            if (aspect.state == 0 || aspect.state == 2)
                census.add("state " + std::to_string(aspect.state) + " kind " +
                               std::to_string(aspect.kind),
                           row.number);
        }
        census.add(fetched, row.number);
        int nulls = 0;
        for (const SAspect& aspect : look)
            for (const UICKR7::SBitmap* slot : {&aspect.fixedBitmap, &aspect.modelBitmapSlot})
                nulls += slot->set && slot->name == nullptr ? 1 : 0;
        if (nulls > 0)
        {
            census.add("no-picture calls", row.number, nulls);
            census.add("looks with no-picture calls", row.number);
        }
    }
    std::vector<std::pair<std::string, int>> totals = {
        {"looks", 818},
        {"custom looks", 161},
        {"state 0 kind 1", 428},
        {"state 0 kind 4", 328},
        {"state 0 kind 2", 41},
        {"state 0 kind 7", 17},
        {"state 0 kind 6", 2},
        {"state 0 kind 8", 2},
        {"state 2 kind 6", 319},
        {"states 0", 432},
        {"states 0 2", 247},
        {"states 0 1 2", 102},
        {"states 0 2 3", 28},
        {"states 0 3", 9},
        {"no-picture calls", 104},
        {"looks with no-picture calls", 54},
    };
    for (const CUIWinSewingLooks::STemplate& entry : CUIWinSewingLooks::getTemplates())
        totals.emplace_back(entry.name, entry.looks);
    EXPECT_EQ(differences(census, totals), "") << "counted by page:\n" << census.report();
}

TEST_F(SewingWindowCensus, OneBuildMakesThePicturesOfItsTable)
{
    CCensus census;
    size_t made = 0;
    size_t inTree = 0;
    onWin([&] {
        // A second tree, built as the window builds its own and never attached. Its cards and
        // looks are made as they are asked for: the count is taken once every one was.
        const size_t before = UIF::CUIFLoadableBitmapProvider::getRegisteredCount();
        UIF::CUIFWidget* root =
            UICKR7::CWindowBuilder::build(CUIWinSewingLayout::layout(), *window);
        const std::vector<UIF::CUIFWidget*> all = UICKR7::CWindowDump::widgets(root);
        for (size_t i = 0; i < all.size(); ++i)
            for (UIF::CUIFLoadableBitmapProvider* provider : providersOf(all[i]))
            {
                census.add(provider->getName(), static_cast<int>(i) + 1);
                ++inTree;
            }
        made = UIF::CUIFLoadableBitmapProvider::getRegisteredCount() - before;
        delete root;
    });
    // The stitch snapshot's icons are made by the build and held outside the tree.
    constexpr size_t SnapshotIcons = 4;
    EXPECT_EQ(made, inTree + SnapshotIcons);
    std::vector<std::pair<std::string, int>> totals = {
        {"FORBIDDEN", 72},
        {"ESC", 30},
        {"DELETE", 21},
        {"PRESSERFOOT", 22},
        {"OK", 14},
        {"SCROLLUP", 28},
        {"SCROLLDOWN", 28},
        {"SCROLL_UP_DISABLED", 14},
        {"SCROLL_DOWN_DISABLED", 14},
        {"SW_KNOB_SL_KNOB", 13},
        {"TAV_RESET", 18},
        {"STORE", 8},
        {"ARROW_SMALL_RIGHT", 7},
        {"PREVIOUS_PAGE_ENABLED", 12},
        {"NEXT_PAGE_ENABLED", 12},
        {"SINGLEMODE", 6},
        {"COMBIMODE", 6},
        {"FOLDER", 6},
        {"BACKSTEPPING", 7},
        {"LMSBUTTON", 4},
        {"UFY_FOOT", 4},
        {"MEMORYSEWING", 4},
        {"PRESSERFOOTUP", 4},
        {"SELECTIONBYNUMBER", 7},
        {"LMSINDICATOR", 3},
        {"BACKSTEPPING_RESTORING", 3},
        {"LOWER_THREAD", 6},
        {"MANUALBUTTONHOLE", 6},
        {"PATTERNBEGIN", 6},
        {"LONGSTITCH", 6},
        {"MIRRORLEFT-RIGHT", 6},
        {"PRESSERFOOTPRESSURE", 6},
        {"SWG_PERMANENT_REVERSE", 4},
        {"SWG_CUTTING_SPACE_WIDTH", 4},
        {"FEEDDOGUP", 5},
        {"FEEDDOGDOWN", 5},
        {"TENSION", 5},
        // 6 per build, one of them the snapshot's icon.
        {"SECURINGFUNCTION", 5},
    };
    std::string unused;
    // Every picture of the table at least once; the snapshot's icons are outside the tree.
    for (const UICKR7::SBitmapName& bitmap : UICKR7::CUIWinSewingBitmaps::getTable())
    {
        const std::string name = bitmap.name;
        if (name != "SUBDIVIDER" && name != "SUBDIVISION" && census.total(name) == 0)
            unused += name + " ";
    }
    EXPECT_EQ(differences(census, totals), "") << "counted by page:\n" << census.report();
    EXPECT_EQ(unused, "");
}

// Every card of every deck shown once: then every picture of the tree is found in the data
// folder and fits the widget that draws it.
TEST_F(SewingWindowCensus, EveryCardShowsAndEveryPictureIsFoundAndFitsItsWidget)
{
    // Every deck but the outer one, whose card 1 is the hourglass.
    showEveryCard([&] { return window->getRoot(); }, {CUIWinSewingLayout::OuterDeckRow});
    ASSERT_EQ(outerCard(), 0);
    std::vector<std::string> missing, tooLarge;
    findEveryPicture(
        [&] { return window->getRoot(); },
        [](int row) { return "row " + std::to_string(row) + " (" + pageOfRow(row) + ")"; }, missing,
        tooLarge);
    EXPECT_EQ(missing, std::vector<std::string>{});
    EXPECT_EQ(tooLarge, std::vector<std::string>{});
}

TEST_F(SewingWindowCensus, EveryHelpNameAndEveryLinkOfTheSewingHelpHasItsPage)
{
    const std::set<std::string> pages = archiveMembers("ui_language_english.zip");
    const std::set<std::string> pictures = archiveMembers("ui_graphics.zip");
    ASSERT_FALSE(pages.empty());

    std::set<std::string> names;
    onWin([&] {
        for (UIF::CUIFWidget* widget : UICKR7::CWindowDump::widgets(window->getRoot()))
            if (widget->getOwnName() != nullptr)
                names.insert(widget->getOwnName());
    });
    for (const std::string& name : names)
        EXPECT_EQ(pages.count(name + ".htm"), 1U) << "help name " << name;

    // The help page's "sewing_feed.htm" and the pages it links, each page's links and pictures.
    const std::filesystem::path folder =
        std::filesystem::path(t52test::sourceRoot()) / "data/ui_language/english";
    std::set<std::string> read{"sewing_feed.htm"};
    for (const std::string& link : attributeValues(readText(folder / "sewing_feed.htm"), "href"))
        read.insert(link);
    for (const std::string& page : read)
    {
        ASSERT_EQ(pages.count(page), 1U) << page;
        const std::string text = readText(folder / page);
        for (const std::string& link : attributeValues(text, "href"))
            EXPECT_EQ(pages.count(link), 1U) << page << " links " << link;
        for (const std::string& source : attributeValues(text, "src"))
            EXPECT_TRUE(pages.count(source) + pictures.count(source) == 1U)
                << page << " shows " << source;
    }
}

} // namespace sewingwindowtest
