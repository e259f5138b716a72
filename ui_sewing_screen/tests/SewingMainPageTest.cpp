// The main sewing page on the booted machine: its tree against golden text, the utility deck and
// the pattern-selection deck following their models, the combination view with its knob mapping
// and end indicators, the four list cards paging over the fixture's devices, touches handing
// nodes to the sewing control, the mode buttons, the alphabet card's layers and case filter, its
// combination strip, and the number entry card's keys.
//
// golden/sewing_main_page.txt is written by golden/sewing_main_page.py, transcribed by hand from
// the page's description (its header says how); widget and action lines only, each list cell's
// model read "(item)" and every model without its value and range.
//
// Expected pages: a list of n cells over m nodes from position p shows nodes p .. p + n - 1 that
// exist, the rest hidden; scroll buttons both hidden when m <= n, else up enabled while p > 0 and
// down while m - 1 >= p + n. A value v moves the position by whole steps until v is visible.
#include "SewingWindowFixture.h"
#include "cmake/TestSourceRoot.h"

#include "parameters/PARI/CReadParamSet.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CSewCombinationStitches.h"
#include "runtime/MSBI/CSewPatternStitches.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/CUIModelText.h"
#include "upper_shaft/USSI/CMsgUSSSet.h"

#include <filesystem>
#include <set>

namespace sewingwindowtest
{

using UICKR7::CWindowDump;
using UICSew::CUICSewControl;

namespace
{

// The cards of the pattern-selection deck.
enum ECard
{
    eStitchGrid = 0,
    eFolderGrid = 1,
    eAlphabet = 2,
    eNumberEntry = 3,
    eCombinationView = 4,
    eWideList = 5,
    eHistory = 6,
};

// The widget and action lines of a dump, list cells' models as "(item)", models without values,
// enable models kept.
std::string structure(const std::string& dump)
{
    std::istringstream lines(dump);
    std::string line, out;
    std::vector<std::pair<size_t, bool>> stack; // indentation, is a list
    while (std::getline(lines, line))
    {
        const size_t indent = line.find_first_not_of(' ');
        const std::string body = line.substr(indent);
        if (body[0] == '#')
        {
            while (!stack.empty() && stack.back().first >= indent)
                stack.pop_back();
            const bool inList = !stack.empty() && stack.back().second;
            std::string text = line;
            const size_t model = text.find(" model ");
            const size_t enable = text.find(" enable ", model);
            const std::string enabledBy = enable == std::string::npos ? "" : text.substr(enable);
            if (inList)
                text = text.substr(0, model) + " model (item)" + enabledBy;
            else
            {
                const size_t value = text.find(" value ", model);
                if (value != std::string::npos)
                    text = text.substr(0, value) + enabledBy;
            }
            stack.emplace_back(indent, body.find(" CUIFList ") != std::string::npos);
            out += text + "\n";
        }
        else if (body.rfind("click:", 0) == 0 || body.rfind("show:", 0) == 0 ||
                 body.rfind("hide:", 0) == 0)
            out += line + "\n";
    }
    return out;
}

} // namespace

class SewingPageMain : public CSewingMainPageTest
{
protected:
    // Window thread.
    UIF::CUIFCardDeck* utilityDeck() { return dynamic_cast<UIF::CUIFCardDeck*>(pageRow(0, 3)); }
    UIF::CUIFCardDeck* selectionDeck() { return dynamic_cast<UIF::CUIFCardDeck*>(pageRow(0, 5)); }
    UIF::CUIFWidget* card(int index) { return selectionDeck()->getCards().at(index)->getWidget(); }
    // A card's list and its scroll buttons, by the card's child order.
    UIF::CUIFList* listOf(int cardIndex)
    {
        return dynamic_cast<UIF::CUIFList*>(child(card(cardIndex), cardIndex == 1 ? 2 : 0));
    }
    UIF::CUIFWidget* scrollUp(int cardIndex)
    {
        return child(card(cardIndex), cardIndex == 1 ? 0 : 1);
    }
    UIF::CUIFWidget* scrollDown(int cardIndex)
    {
        return child(card(cardIndex), cardIndex == 1 ? 1 : 2);
    }
    UIF::CUIFWidget* modeButton(int cardIndex) { return child(card(cardIndex), 3); }

    int selectionCard()
    {
        int index = -1;
        onWin([&] { index = shownIndex(selectionDeck()); });
        return index;
    }

    // The cells of a list as the names of the nodes they show ("-" hidden), then the scroll
    // buttons: "^" enabled, "x" disabled, "." hidden.
    std::string page(UIF::CUIFList* list, UIF::CUIFWidget* up, UIF::CUIFWidget* down)
    {
        std::string text;
        for (UIF::CUIFWidget* cell : CWindowDump::children(list))
        {
            std::string name = "-";
            if (cell->isVisible())
            {
                name = "?";
                if (auto* node =
                        dynamic_cast<UICUtil::CUIStorageDeviceCatalog::CNodePresentationModel*>(
                            cell->getModel()))
                    name = node->getNode().isNull() ? "?" : node->getNode()->getName();
                if (cell->isHighlighted())
                    name += "*";
            }
            text += name + " ";
        }
        auto button = [](UIF::CUIFWidget* b) {
            return !b->isVisible() ? "." : b->isEnabled() ? "^" : "x";
        };
        if (up != nullptr)
            text += std::string("| ") + button(up) + button(down);
        return text;
    }
    std::string listPage(int cardIndex)
    {
        std::string text;
        onWin([&] { text = page(listOf(cardIndex), scrollUp(cardIndex), scrollDown(cardIndex)); });
        return text;
    }
    void touchWidget(const std::function<UIF::CUIFWidget*()>& which)
    {
        PegRect at{};
        onWin([&] { at = which()->mReal; });
        int x = 0, y = 0;
        onWin([&] {
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            x = (at.left + at.right) / 2 - screen.left;
            y = (at.top + at.bottom) / 2 - screen.top;
        });
        touch(x, y);
    }
    std::string requestsOf(const std::string& device)
    {
        std::string text;
        for (const std::string& line : deviceNamed(device).take())
            text += (text.empty() ? "" : "; ") + line;
        return text;
    }
};

TEST_F(SewingPageMain, ThePageDumpsAsItsGolden)
{
    std::string text;
    onWin([&] { text = structure(CWindowDump::dump(pageRow(0, 1))); });
    windowtest::expectGoldenText(text, "sewing_main_page", GoldenFolder);
}

// Every help name the page sets has an English help page.
TEST_F(SewingPageMain, EveryHelpNameOfThePageHasAPage)
{
    std::set<std::string> names;
    onWin([&] {
        for (UIF::CUIFWidget* widget : CWindowDump::widgets(pageRow(0, 1)))
            if (widget->getOwnName() != nullptr)
                names.insert(widget->getOwnName());
    });
    EXPECT_EQ(names,
              (std::set<std::string>{
                  "w0200", "w0219", "w0226", "w0227", "w0229", "w0230", "w0234", "w0266", "w0321",
                  "w0326", "w0344", "w0423", "w0425", "w4570", "w4571", "w4588", "w4604", "w4618",
                  "w4619", "w4620", "w4621", "w4622",
                  // The stitch view.
                  "w0228", "w0232", "w0236", "w0238", "w0239", "w0240", "w0241", "w0245", "w0251",
                  "w0257", "w0260", "w0286", "w0316", "w0336", "w0376", "w0426", "w0427", "w0428",
                  "w0453", "w4589", "w4590", "w4592", "w4593", "w4594", "w4605", "w4784"}));
    const std::filesystem::path folder =
        std::filesystem::path(t52test::sourceRoot()) / "data/ui_language/english";
    for (const std::string& name : names)
        EXPECT_TRUE(std::filesystem::exists(folder / (name + ".htm"))) << name;
}

// The utility deck's region (142, 0, 178 x 162) of the screen, drawn on the first run and checked
// by eye: the stitch grid's two pages (12 numbered cells with the scroll buttons, then cell 12
// alone), the folder grid of "Quilt", the wide list of the banner folder, the empty history, the
// alphabet in upper and lower case with the case toggle, the number entry showing "???" and the
// combination view while the selection is locked.
TEST_F(SewingPageMain, TheUtilityDeckDrawsAsItsGoldenPictures)
{
    auto region = [&](const std::string& name) { expectRegion(name, 142, 0, 178, 162); };
    region("sewing_main_grid_first");
    touchWidget([&] { return scrollDown(eStitchGrid); });
    region("sewing_main_grid_second");
    openCategory(CUICSewControl::eQuilt);
    region("sewing_main_folders");
    openCategory(CUICSewControl::eButtonhole);
    touchWidget([&] { return child(listOf(eFolderGrid), 0); });
    region("sewing_main_wide");
    onWin([&] { control()->setPatternSelectionType(7); });
    region("sewing_main_history");
    // Over the history a new type is only remembered; 0 returns to it.
    openCategory(CUICSewControl::eSewAlphabets);
    onWin([&] { control()->setPatternSelectionType(0); });
    ASSERT_EQ(selectionCard(), eAlphabet);
    region("sewing_main_alphabet_upper");
    touchWidget([&] { return child(child(child(child(card(eAlphabet), 1), 4), 0), 0); });
    region("sewing_main_alphabet_lower");
    onWin([&] { control()->setPatternSelectionType(4); });
    for (int key : {10, 10, 12}) // 9, 9, OK
        touchWidget([&] { return child(card(eNumberEntry), static_cast<size_t>(key)); });
    region("sewing_main_number_entry");
    onWin([&] { control()->receive(USSI::CMsgUSSSet(true)); });
    stepMs(700);
    region("sewing_main_combination_view");
}

TEST_F(SewingPageMain, TheDecksShowTheCardOfTheSelectionTypeAndTheUtilityDeckItsFirstCard)
{
    // Built while the type is 1: the stitch grid at once; both segment parameters off.
    EXPECT_EQ(selectionType(), 1);
    EXPECT_EQ(selectionCard(), eStitchGrid);
    onWin([&] { EXPECT_EQ(shownIndex(utilityDeck()), 0); });

    // The card whose user value is the type; 8 none. 4 is shown over the card before, which 0
    // brings back.
    const std::pair<int, int> cases[] = {{2, eFolderGrid}, {3, eAlphabet},   {6, eWideList},
                                         {8, -1},          {1, eStitchGrid}, {4, eNumberEntry},
                                         {0, eStitchGrid}, {7, eHistory}};
    for (const auto& [type, shown] : cases)
    {
        onWin([&] { control()->setPatternSelectionType(type); });
        EXPECT_EQ(selectionCard(), shown) << "type " << type;
    }
}

TEST_F(SewingPageMain, ALockedSelectionShowsTheCombinationViewWithKnob1OnScaleX)
{
    UICUtil::CUIManualIncrementEncoder* knob = nullptr;
    size_t before = 0;
    onWin([&] {
        knob = window->getMIEMapAction()->findEncoder(1);
        ASSERT_NE(knob, nullptr);
        before = knob->getItemCount();
    });
    // The security's request goes to the control itself: on the bus the machine's own security
    // frees the selection again before 600 ms have passed.
    onWin([&] { control()->receive(USSI::CMsgUSSSet(true)); });
    stepMs(500);
    EXPECT_EQ(selectionCard(), eStitchGrid);
    stepMs(200);
    EXPECT_EQ(selectionType(), 5);
    EXPECT_EQ(selectionCard(), eCombinationView);
    onWin([&] {
        EXPECT_EQ(knob->getItemCount(), before + 1);
        auto* item = dynamic_cast<UICUtil::CUIManualIncrementEncoder::CActionIncrementParam*>(
            knob->getTopItem());
        ASSERT_NE(item, nullptr);
        // Half a turn sweeps the range: the factor is (max - min) * 360 / 180.
        UICI::CUIParamAdapter* scale = window->getParameter(PARI::SEW_SCALE_X);
        EXPECT_FLOAT_EQ(item->getFactor(), (scale->getMaximum() - scale->getMinimum()) * 2.0F);
    });

    onWin([&] { control()->receive(USSI::CMsgUSSSet(false)); });
    stepMs(50);
    EXPECT_EQ(selectionCard(), eStitchGrid);
    onWin([&] { EXPECT_EQ(knob->getItemCount(), before); });
}

TEST_F(SewingPageMain, AnEndIndicatorShowsOnlyWhileItsParameterIsOffItsDefault)
{
    for (int id :
         {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END})
    {
        onWin([&] {
            UIF::CUIFWidget* box = child(card(eCombinationView), 0);
            UIF::CUIFWidget* indicator =
                child(box, id == PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END ? 0 : 1);
            EXPECT_FALSE(indicator->isHighlighted()) << id;
            EXPECT_EQ(indicator->getVisualState(), 0) << id;
        });
        publish(id, 1.0F);
        onWin([&] {
            UIF::CUIFWidget* box = child(card(eCombinationView), 0);
            UIF::CUIFWidget* indicator =
                child(box, id == PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END ? 0 : 1);
            EXPECT_TRUE(indicator->isHighlighted()) << id;
            EXPECT_EQ(indicator->getVisualState(), 2) << id;
        });
        publish(id, 0.0F);
    }
}

TEST_F(SewingPageMain, ListsPageOverTheirModels)
{
    // 13 patterns: the first page with up disabled, the second with pattern 12 alone.
    EXPECT_EQ(listPage(eStitchGrid), "P00 P01 P02 P03 P04 P05 P06 P07 P08 P09 P10 P11 | x^");
    touchWidget([&] { return scrollDown(eStitchGrid); });
    EXPECT_EQ(listPage(eStitchGrid), "P12 - - - - - - - - - - - | ^x");
    touchWidget([&] { return scrollUp(eStitchGrid); });
    EXPECT_EQ(listPage(eStitchGrid), "P00 P01 P02 P03 P04 P05 P06 P07 P08 P09 P10 P11 | x^");

    // 30 patterns: the value 25 moves the grid to the page from 24.
    openCategory(CUICSewControl::eDecorative);
    EXPECT_EQ(listed(), 30);
    onWin([&] { catalog()->setValue(25.0F); });
    stepMs(50);
    EXPECT_EQ(listPage(eStitchGrid), "D24 D25* D26 D27 D28 D29 - - - - - - | ^x");

    // 7 sub-folders: pages 0-5 and 6.
    openCategory(CUICSewControl::eQuilt);
    EXPECT_EQ(selectionType(), 2);
    EXPECT_EQ(selectionCard(), eFolderGrid);
    EXPECT_EQ(listPage(eFolderGrid), "Q0 Q1 Q2 Q3 Q4 Q5 | x^");
    touchWidget([&] { return scrollDown(eFolderGrid); });
    EXPECT_EQ(listPage(eFolderGrid), "Q6 - - - - - | ^x");

    // The banner folder of 4, opened by a touch on its folder cell: pages 0-2 and 3.
    openCategory(CUICSewControl::eButtonhole);
    EXPECT_EQ(listPage(eFolderGrid), "23_BannerStitches - - - - - | ..");
    touchWidget([&] { return child(listOf(eFolderGrid), 0); });
    stepMs(100);
    EXPECT_EQ(selectionType(), 6);
    EXPECT_EQ(selectionCard(), eWideList);
    EXPECT_EQ(listPage(eWideList), "B0 B1 B2 | x^");
    touchWidget([&] { return scrollDown(eWideList); });
    EXPECT_EQ(listPage(eWideList), "B3 - - | ^x");
}

TEST_F(SewingPageMain, TwelvePatternsFillTheGridAndHideBothScrollButtons)
{
    onWin([&] {
        PCC::CCatalogFolderHandle root = deviceNamed("Practical").root;
        ASSERT_TRUE(root->getChildNodeFactory()->deleteEntry("P12"));
    });
    openCategory(CUICSewControl::eDecorative);
    openCategory(CUICSewControl::ePractical);
    EXPECT_EQ(listed(), 12);
    EXPECT_EQ(listPage(eStitchGrid), "P00 P01 P02 P03 P04 P05 P06 P07 P08 P09 P10 P11 | ..");
}

TEST_F(SewingPageMain, TouchingACellHandsItsNodeToTheSewingControl)
{
    requestsOf("Practical");
    recordControlEvents();
    touchWidget([&] { return scrollDown(eStitchGrid); });
    // Cell 0 of the page from 12 is node 12.
    touchWidget([&] { return child(listOf(eStitchGrid), 0); });
    stepMs(50);
    onWin([&] { EXPECT_EQ(catalog()->getValue(), 12.0F); });
    EXPECT_EQ(controlEvents.take(), std::vector<std::string>{"select P12"});
    EXPECT_EQ(requestsOf("Practical"), "openReader P12");

    // A folder cell opens the folder: cell 3 of the first page.
    openCategory(CUICSewControl::eQuilt);
    touchWidget([&] { return child(listOf(eFolderGrid), 3); });
    stepMs(100);
    EXPECT_EQ(selectionCard(), eStitchGrid);
    EXPECT_EQ(listPage(eStitchGrid), "q3 - - - - - - - - - - - | ..");
    // A folder is opened by the catalogue itself: nothing is selected at the control.
    for (const std::string& line : controlEvents.take())
        EXPECT_EQ(line.rfind("select", 0), std::string::npos) << line;
}

TEST_F(SewingPageMain, TheModeButtonsSwitchCombinationSewingAndOnlyTheStitchGridsHasAHelpName)
{
    EXPECT_EQ(value(PARI::SEW_MODE_IS_COMBINATION), 0.0F);
    touchWidget([&] { return modeButton(eStitchGrid); });
    stepMs(100);
    EXPECT_EQ(value(PARI::SEW_MODE_IS_COMBINATION), 1.0F);
    touchWidget([&] { return modeButton(eStitchGrid); });
    stepMs(100);
    EXPECT_EQ(value(PARI::SEW_MODE_IS_COMBINATION), 0.0F);

    onWin([&] {
        for (int c : {eStitchGrid, eFolderGrid, eWideList, eHistory})
        {
            UIF::CUIFWidget* button = modeButton(c);
            ASSERT_NE(dynamic_cast<UIF::CUIFValueButton*>(button), nullptr) << c;
            const char* name = button->getOwnName();
            EXPECT_EQ(std::string(name ? name : ""), c == eStitchGrid ? "w4588" : "") << c;
        }
    });
}

// The fresh machine has sewn nothing: its history is empty.
TEST_F(SewingPageMain, AnEmptyHistoryHidesEveryCellAndBothButtons)
{
    onWin([&] { ASSERT_EQ(control()->getModelHistory()->getItemCount(), 0); });
    onWin([&] { control()->setPatternSelectionType(7); });
    EXPECT_EQ(selectionCard(), eHistory);
    EXPECT_EQ(listPage(eHistory), "- - - - - - - - - - - - | ..");
}

// A history of 13 patterns, the newest first: Practical's P00 to P05, then Decorative's D20
// (numbered 50), then P06 to P11, added as the sewing control adds the pattern it stopped
// sewing. The grid pages as 12 and 1 over the items' combination numbers, the newest selected;
// touching D20's cell while Practical is open selects that item and has the sewing control open
// Decorative on D20 and ask its device for the pattern. The first page's picture, drawn on the
// first run and checked by eye: twelve blue cells in rows of four with the numbers (the fixture's
// patterns have no thumbnails), the first cyan, the mode button and the two scroll buttons, up
// disabled.
TEST_F(SewingPageMain, TheHistoryShowsItsPatternsAndATouchedCellLoadsItsPatternAgain)
{
    onWin([&] {
        UICSew::CUICSewModelHistory* history = control()->getModelHistory();
        // What the sub-application sets from SEW_MAX_HISTORY_STITCHES when Sewing is entered;
        // no owner of this machine publishes that parameter yet, so the capacity is 0.
        control()->setMaxHistoryItems(24);
        auto add = [&](const std::string& device, const std::string& name) {
            PCC::CCatalogNode* node = deviceNamed(device).root->findChild(name);
            ASSERT_NE(node, nullptr) << name;
            history->addEntry(SDDI::CEntryHandle(static_cast<PCC::CCatalogEntry*>(node)));
        };
        for (const char* name : {"P00", "P01", "P02", "P03", "P04", "P05"})
            add("Practical", name);
        add("Decorative", "D20");
        for (const char* name : {"P06", "P07", "P08", "P09", "P10", "P11"})
            add("Practical", name);
        ASSERT_EQ(history->getItemCount(), 13);
    });
    onWin([&] { control()->setPatternSelectionType(7); });
    stepMs(50);
    ASSERT_EQ(selectionCard(), eHistory);
    auto historyPage = [&] {
        std::string text;
        onWin([&] {
            for (UIF::CUIFWidget* cell : CWindowDump::children(listOf(eHistory)))
            {
                std::string name = "-";
                if (cell->isVisible())
                {
                    UIF::IUIFTextProvider* provider = cell->getModel()->getTextProvider();
                    name = provider && provider->getText() ? provider->getText() : "?";
                    if (cell->isHighlighted())
                        name += "*";
                }
                text += name + " ";
            }
            UIF::CUIFWidget* up = scrollUp(eHistory);
            UIF::CUIFWidget* down = scrollDown(eHistory);
            auto button = [](UIF::CUIFWidget* b) {
                return !b->isVisible() ? "." : b->isEnabled() ? "^" : "x";
            };
            text += std::string("| ") + button(up) + button(down);
        });
        return text;
    };
    EXPECT_EQ(historyPage(), "12* 11 10 9 8 7 50 6 5 4 3 2 | x^");
    expectRegion("sewing_main_history_entries", 142, 0, 178, 162);
    touchWidget([&] { return scrollDown(eHistory); });
    EXPECT_EQ(historyPage(), "1 - - - - - - - - - - - | ^x");
    touchWidget([&] { return scrollUp(eHistory); });

    requestsOf("Practical");
    requestsOf("Decorative");
    touchWidget([&] { return child(listOf(eHistory), 6); });
    stepMs(100);
    onWin([&] { EXPECT_EQ(control()->getModelHistory()->getValue(), 6.0F); });
    EXPECT_EQ(historyPage(), "12 11 10 9 8 7 50* 6 5 4 3 2 | x^");
    EXPECT_EQ(requestsOf("Decorative"), "openReader D20");
    EXPECT_EQ(requestsOf("Practical"), "");
    EXPECT_EQ(listed(), 30);
    onWin([&] { EXPECT_EQ(catalog()->getValue(), 20.0F); });
}

// ---- the alphabet card

class SewingPageMainAlphabet : public SewingPageMain
{
protected:
    UIF::CUIFWidget* layer(int index) { return child(card(eAlphabet), index); }
    UIF::CUIFList* letters(int layerIndex)
    {
        return dynamic_cast<UIF::CUIFList*>(child(layer(layerIndex), 0));
    }
    std::string lettersPage(int layerIndex)
    {
        std::string text;
        onWin([&] {
            text =
                page(letters(layerIndex), child(layer(layerIndex), 1), child(layer(layerIndex), 2));
        });
        return text;
    }
    UIF::CUIFCardDeck* caseDeck()
    {
        return dynamic_cast<UIF::CUIFCardDeck*>(child(child(layer(1), 4), 0));
    }
    UIF::CUIFWidget* caseButton() { return child(caseDeck()->getShownCard()->getWidget(), 0); }
    bool secondLayerShows()
    {
        bool shows = false;
        onWin([&] { shows = layer(1)->isVisible(); });
        return shows;
    }
    // Whether the listing is filtered to one case: 26 of the 52 letters listed.
    bool filtered() { return listed() == 26; }
};

TEST_F(SewingPageMainAlphabet, UpperCaseOnlyLeavesTheSecondLayerHiddenAndSetsNoFilter)
{
    onWin([&] {
        PCC::CCatalogFolderHandle root = deviceNamed("SewAlphabets").root;
        for (char c = 'a'; c <= 'z'; ++c)
            ASSERT_TRUE(root->getChildNodeFactory()->deleteEntry(std::string(1, c)));
    });
    openCategory(CUICSewControl::eSewAlphabets);
    EXPECT_EQ(selectionCard(), eAlphabet);
    // The case toggle never showed, so no filter: the whole folder is listed.
    EXPECT_FALSE(secondLayerShows());
    onWin([&] { EXPECT_FALSE(caseButton()->isVisible()); });
    EXPECT_EQ(listed(), 26);
    EXPECT_EQ(lettersPage(0), "A B C D E F G H I J K L | x^");
    touchWidget([&] { return child(layer(0), 2); });
    EXPECT_EQ(lettersPage(0), "I J K L M N O P Q R S T | ^^");
}

TEST_F(SewingPageMainAlphabet, BothCasesListTheUpperCaseAndTheCaseButtonSwitches)
{
    openCategory(CUICSewControl::eSewAlphabets);
    EXPECT_EQ(selectionCard(), eAlphabet);
    EXPECT_TRUE(secondLayerShows());
    EXPECT_TRUE(filtered());
    EXPECT_EQ(lettersPage(1), "A B C D E F G H I J K | x^");

    touchWidget([&] { return caseButton(); });
    stepMs(100);
    onWin([&] { EXPECT_EQ(shownIndex(caseDeck()), 1); });
    onWin([&] {
        const std::string dump = CWindowDump::dump(caseButton());
        EXPECT_NE(dump.find("\"LOWERUPPERCASE\""), std::string::npos) << dump;
    });
    EXPECT_TRUE(filtered());
    EXPECT_EQ(lettersPage(1), "a b c d e f g h i j k | x^");
    touchWidget([&] { return caseButton(); });
    stepMs(100);
    onWin([&] { EXPECT_EQ(shownIndex(caseDeck()), 0); });
    EXPECT_EQ(lettersPage(1), "A B C D E F G H I J K | x^");

    // Pages of 11 from 0, 8 and 16; the list keeps its place when the case changes.
    touchWidget([&] { return child(layer(1), 2); });
    EXPECT_EQ(lettersPage(1), "I J K L M N O P Q R S | ^^");
    touchWidget([&] { return child(layer(1), 2); });
    EXPECT_EQ(lettersPage(1), "Q R S T U V W X Y Z - | ^x");
    touchWidget([&] { return caseButton(); });
    stepMs(100);
    EXPECT_EQ(lettersPage(1), "q r s t u v w x y z - | ^x");
}

TEST_F(SewingPageMainAlphabet, AnotherCategoryClearsTheFilter)
{
    openCategory(CUICSewControl::eSewAlphabets);
    touchWidget([&] { return caseButton(); });
    stepMs(100);
    EXPECT_TRUE(filtered());
    openCategory(CUICSewControl::eDecorative);
    EXPECT_EQ(selectionCard(), eStitchGrid);
    EXPECT_FALSE(filtered());
    EXPECT_EQ(listed(), 30);
}

TEST_F(SewingPageMainAlphabet, TheStripShowsTheLastFiveOfSevenCombinedWithTheSelectedHighlighted)
{
    openCategory(CUICSewControl::eSewAlphabets);
    touchWidget([&] { return child(layer(1), 5); });
    stepMs(100);
    EXPECT_EQ(value(PARI::SEW_MODE_IS_COMBINATION), 1.0F);
    // A snapshot of 7 patterns, then the last one selected; the strip follows at once (the
    // controller's answer to the selection comes later).
    onWin([&] {
        MSBI::CSewCombinationStitchesPtr stitches(new MSBI::CSewCombinationStitches());
        for (int16_t index = 0; index < 7; ++index)
            stitches->addPattern(index, 1, PARI::CReadParamSet())
                ->addSegment(0, 1)
                ->addStitch(10, 10, 0, 0, 0);
        UICSew::CUICSewStitchSnapshotCombination* combination =
            window->getStitchSnapshotCombination();
        combination->onStitchSnapshot(stitches, true);
        combination->setValue(6.0F);

        auto* strip = dynamic_cast<UIF::CUIFCardDeck*>(child(layer(1), 3));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(shownIndex(strip), 1);
        auto* list = dynamic_cast<UIF::CUIFList*>(child(strip->getCards()[1]->getWidget(), 0));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getFirstValue(), 2);
        const auto cells = CWindowDump::children(list);
        ASSERT_EQ(cells.size(), 5u);
        for (size_t k = 0; k < cells.size(); ++k)
        {
            EXPECT_TRUE(cells[k]->isVisible()) << k;
            EXPECT_EQ(cells[k]->isHighlighted(), k == 4) << k;
        }
    });
}

// ---- the number entry card

class SewingPageMainNumberEntry : public SewingPageMain
{
protected:
    void SetUp() override
    {
        SewingPageMain::SetUp();
        if (HasFatalFailure())
            return;
        onWin([&] { control()->setPatternSelectionType(4); });
        ASSERT_EQ(selectionCard(), eNumberEntry);
    }
    // The keys by their child order: field, backspace, 1..9, 0, OK, ESC.
    void key(const std::string& which)
    {
        size_t index = 0;
        if (which == "field")
            index = 0;
        else if (which == "<")
            index = 1;
        else if (which == "OK")
            index = 12;
        else if (which == "ESC")
            index = 13;
        else
            index = which == "0" ? 11 : 1 + static_cast<size_t>(std::stoi(which));
        touchWidget([&, index] { return child(card(eNumberEntry), index); });
    }
    std::string field()
    {
        std::string text;
        onWin([&] { text = window->getModelText()->getText(); });
        return text;
    }
    int category()
    {
        int value = -1;
        onWin([&] { value = control()->getStitchCategory(); });
        return value;
    }
};

TEST_F(SewingPageMainNumberEntry, DigitsAndBackspaceMakeTheNumberThatOkLooksUp)
{
    // From "Decorative": 13 is in "Practical" and "Decorative", and "Practical" opens on P12.
    key("ESC");
    openCategory(CUICSewControl::eDecorative);
    onWin([&] { control()->setPatternSelectionType(4); });
    ASSERT_EQ(selectionCard(), eNumberEntry);
    EXPECT_EQ(field(), "");
    for (const char* k : {"1", "2", "<", "3"})
        key(k);
    EXPECT_EQ(field(), "13");
    key("OK");
    stepMs(100);
    EXPECT_EQ(category(), CUICSewControl::ePractical);
    EXPECT_EQ(field(), "");
    EXPECT_EQ(selectionCard(), eNumberEntry);
    onWin([&] { EXPECT_EQ(catalog()->getValue(), 12.0F); });
}

TEST_F(SewingPageMainNumberEntry, ANumberOnlyQuiltHoldsOpensQuilt)
{
    for (const char* k : {"6", "3", "OK"})
        key(k);
    stepMs(100);
    EXPECT_EQ(category(), CUICSewControl::eQuilt);
    EXPECT_EQ(field(), "");
}

TEST_F(SewingPageMainNumberEntry, AFailedLookupShowsQuestionMarksThatTheNextDigitReplaces)
{
    for (const char* k : {"9", "9", "OK"})
        key(k);
    stepMs(100);
    EXPECT_EQ(field(), "???");
    EXPECT_EQ(category(), CUICSewControl::ePractical);
    // OK on "???" changes nothing.
    key("OK");
    EXPECT_EQ(field(), "???");
    EXPECT_EQ(category(), CUICSewControl::ePractical);
    key("5");
    EXPECT_EQ(field(), "5");
    key("field");
    EXPECT_EQ(field(), "");
    // OK on an empty field changes nothing.
    key("OK");
    EXPECT_EQ(field(), "");
    EXPECT_EQ(category(), CUICSewControl::ePractical);
}

TEST_F(SewingPageMainNumberEntry, EscReturnsToTheCardBeforeAndTheFieldIsEmptyOnTheNextVisit)
{
    key("4");
    EXPECT_EQ(field(), "4");
    key("ESC");
    EXPECT_EQ(selectionType(), 1);
    EXPECT_EQ(selectionCard(), eStitchGrid);
    onWin([&] { control()->setPatternSelectionType(4); });
    stepMs(50);
    EXPECT_EQ(selectionCard(), eNumberEntry);
    EXPECT_EQ(field(), "");
}

} // namespace sewingwindowtest
