// The memory page (card 7) and the personal program page (card 13) on the booted machine in
// Sewing: their trees against golden text, the memory's file action deck under the tabs and the
// sewing control's file modes, the personal program page's inner deck kept while hidden and its
// store sign blinking every 18 ticks, and the locked selection.
//
// golden/sewing_memory_page.txt was transcribed from the page's description: the file action deck
// (0,50,320,190) on the file action model (0 to 2), select mode 0, with its open, store and delete
// cards, each showing its mode action; the open and delete lists (5,9,266,174 and 5,9,266,173) by
// 4 with four beige entries 266 x 40 at y 0, 44, 88, 132 carrying their icon ("FOLDER" at 235,7
// 28 x 27; "DELETE" at 239,6 23 x 29), the store list (5,53,266,130) by 3 with three entries and
// "STORE" at 243,10 20 x 20; on each card the pink scroll buttons at 275,53 and 275,97 ("w0326",
// "w0219", press mode 1) and the grey escape at 275,141 clicking the escape action then page 0;
// the open and store entries clicking page 0 and every entry enabled by the selection type; the
// store card's strip (6,14,236,34) style 0x8000 on the combination, the modified deck on the
// modified model with its empty card and the blink deck (22 ticks, looping) of the store sign card
// ("STORE" 30 x 22 and "LOWERPRESSERFOOT" 13 x 13 at 8,17) and the blank card; the memory icon,
// the tab list (34,7,153,40) by 1 on the file action model with its three tabs 42 x 40 at x 4, 55
// and 106 ("w4636" "FOLDER", "w4635" "STORE", "w4637" "DELETE"), each enabled by the selection
// type and selecting its file action; the capacity panel with the red used-space field
// (255,24,0) = 0xF8C0 and the free-space bar on the catalogue's free-space model.
// golden/sewing_personal_program_page.txt likewise: the dialog bar with its delimiter, ESC
// clicking page 0 and the title panel with the selected stitch; the inner deck (0,0,320,191)
// select mode 0 on its own model (0 to 1); card 0 showing the open action of "Personal", its frame
// with the blue arrows (160,40 and 160,95; 35 x 32) and the program list (12,2,145,160) by 6 on the
// personal catalogue with six cells 69 x 50 "w0425" each selecting card 1; card 1 with the back
// button "w0116" selecting card 0, the pattern list (85,35,154,156) by 11 holding the add cell
// frame first as its plain child with the add button "self" on the selected stitch, enabled by the
// selection type, clicking the add action then page 0, and its blinker (8,15,22,22, 18 ticks) of a
// blank card and "STORE"; the eleven pattern cells 35 x 49 clicking the remove action; the arrows
// at 242,74 and 242,123 and the program header (87,3,151,32) on the selected folder model clicking
// the rename action.
// The golden pictures (over the test's devices: 7 combinations M0..M6, 7 programs, 1e6 bytes free)
// were drawn on their first run and checked by eye against the same rows: the memory page's open
// card with M0..M3 left on beige with their folder icons, the grey scroll-up (nothing before), the
// pink scroll-down and the escape; the open tab pressed (cyan), the free-space bar full and green
// with "100 %"; the store card with its three entries below the (empty) strip and the store tab
// pressed; the delete card with the delete icons; the bar of a full device red with a grey frame
// and "0 %". The personal program page's card 0 with six blue program cells labelled at their
// top right by their name, SEW_PATTERN_ID ("Program1" .. "Program6", the property the header
// renames), the arrows beside them, the dialog bar's picture and ESC; card 1 of Program1 with the
// header showing "Program1" centred, the back button, the add cell first (the selected stitch,
// blinker still blank) and p01..p11 with their delete icons. (The two pictures of this page were
// drawn again when the programs came to be labelled by their name, and checked the same way.)
#include "SewingWindowFixture.h"

#include "runtime/MSBI/CMsgUIMessageBox.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

namespace sewingwindowtest
{

namespace
{

// Rows of the memory page.
constexpr int FileActionDeckRow = 2;
constexpr int OpenEntryRow = 5;
constexpr int OpenEscapeRow = 15;
constexpr int StoreScrollDownRow = 25;
constexpr int StoreEscapeRow = 26;
constexpr int DeleteEntryRow = 38;
constexpr int OpenTabRow = 51;
constexpr int StoreTabRow = 52;
constexpr int DeleteTabRow = 53;

// Rows of the personal program page.
constexpr int InnerDeckRow = 7;
constexpr int BackRow = 20;
constexpr int PatternListRow = 21;
constexpr int AddButtonRow = 23;
constexpr int BlinkerRow = 24;
constexpr int PatternCellRow = 27;
constexpr int PatternScrollUpRow = 38;
constexpr int HeaderRow = 40;

} // namespace

class SewingPageStorage : public CSewingWindowTest
{
protected:
    std::string pageDump(int page)
    {
        std::string text;
        onWin([&] { text = UICKR7::CWindowDump::dump(pageRow(page, 1)); });
        return text;
    }

    int cardOf(int page, int row)
    {
        int card = -2;
        onWin([&] { card = shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(pageRow(page, row))); });
        return card;
    }

    bool enabled(int page, int row)
    {
        bool on = false;
        onWin([&] { on = pageRow(page, row)->isEnabled(); });
        return on;
    }
};

TEST_F(SewingPageStorage, TheTwoPagesDumpAsTheirGoldens)
{
    // The free space follows the device the test runs on: its value is left out.
    std::string memory = pageDump(7);
    const std::string bar = "CModelDeviceFreeSpacePercentage value ";
    const size_t at = memory.find(bar);
    ASSERT_NE(at, std::string::npos);
    const size_t end = memory.find(' ', at + bar.size());
    memory.replace(at + bar.size(), end - at - bar.size(), "-");
    windowtest::expectGoldenText(memory, "sewing_memory_page", GoldenFolder);
    windowtest::expectGoldenText(pageDump(13), "sewing_personal_program_page", GoldenFolder);
}

// The page opens on the file action's card; a tab sets the file action and shows its card, and
// the page stays; escape returns to the main page, and the page reopens on the last card.
TEST_F(SewingPageStorage, TheTabsChooseTheFileActionCard)
{
    showPage(7);
    EXPECT_EQ(cardOf(7, FileActionDeckRow), 0);
    const struct
    {
        int tab;
        int card;
    } tabs[] = {{StoreTabRow, 1}, {DeleteTabRow, 2}, {OpenTabRow, 0}, {StoreTabRow, 1}};
    for (const auto& t : tabs)
    {
        pressWidget(pageRow(7, t.tab));
        EXPECT_EQ(cardOf(7, FileActionDeckRow), t.card) << t.tab;
        float action = -1;
        onWin([&] { action = window->getModelFileAction()->getValue(); });
        EXPECT_EQ(action, static_cast<float>(t.card));
        EXPECT_EQ(pageShown(), 7);
    }
    pressWidget(pageRow(7, StoreEscapeRow));
    EXPECT_EQ(pageShown(), 0);
    showPage(7);
    EXPECT_EQ(cardOf(7, FileActionDeckRow), 1);
}

// While the selection is locked the tabs, the entries and the add button take no touch; the
// scroll and escape buttons, the back button and the header stay enabled.
TEST_F(SewingPageStorage, ALockedSelectionDisablesTabsEntriesAndTheAddButton)
{
    setSecurity(true);
    for (int row : {OpenTabRow, StoreTabRow, DeleteTabRow, OpenEntryRow, DeleteEntryRow})
        EXPECT_FALSE(enabled(7, row)) << row;
    for (int row : {OpenEscapeRow, StoreScrollDownRow})
        EXPECT_TRUE(enabled(7, row)) << row;
    EXPECT_FALSE(enabled(13, AddButtonRow));
    for (int row : {BackRow, PatternScrollUpRow, HeaderRow})
        EXPECT_TRUE(enabled(13, row)) << row;

    showPage(7);
    pressWidget(pageRow(7, StoreTabRow));
    EXPECT_EQ(cardOf(7, FileActionDeckRow), 0);

    setSecurity(false);
    EXPECT_TRUE(enabled(7, StoreTabRow));
    EXPECT_TRUE(enabled(13, AddButtonRow));
}

// The inner deck keeps its card while the page is hidden; the back button returns to the list.
TEST_F(SewingPageStorage, ThePersonalProgramPageReopensOnTheCardLastShown)
{
    showPage(13);
    EXPECT_EQ(cardOf(13, InnerDeckRow), 0);
    onWin([&] {
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(pageRow(13, InnerDeckRow));
        deck->getValueModel()->setValue(deck->getValueModel()->getMinimum() + 1);
    });
    showPage(0);
    showPage(13);
    EXPECT_EQ(cardOf(13, InnerDeckRow), 1);
    pressWidget(pageRow(13, BackRow));
    EXPECT_EQ(cardOf(13, InnerDeckRow), 0);
    EXPECT_EQ(pageShown(), 13);
}

// Each showing of card 1 starts the blinker on its blank card for 18 ticks of 50 ms, then
// "STORE" for 18, then blank again.
TEST_F(SewingPageStorage, TheStoreSignOverTheAddButtonIsBlankForTheFirstEighteenTicks)
{
    onWin([&] {
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(pageRow(13, InnerDeckRow));
        deck->getValueModel()->setValue(deck->getValueModel()->getMinimum() + 1);
    });
    showPage(13); // one tick
    EXPECT_EQ(cardOf(13, BlinkerRow), 0);
    stepMs(16 * 50);
    EXPECT_EQ(cardOf(13, BlinkerRow), 0);
    stepMs(50);
    EXPECT_EQ(cardOf(13, BlinkerRow), 1);
    stepMs(17 * 50);
    EXPECT_EQ(cardOf(13, BlinkerRow), 1);
    stepMs(50);
    EXPECT_EQ(cardOf(13, BlinkerRow), 0);
}

// The add cell stays a plain child of the pattern list: the list's items are the eleven cells.
TEST_F(SewingPageStorage, TheAddCellIsNoItemOfThePatternList)
{
    int items = 0;
    bool frameInList = false;
    onWin([&] {
        auto* list = dynamic_cast<UIF::CUIFList*>(pageRow(13, PatternListRow));
        ASSERT_NE(list, nullptr);
        items = list->getItemCount();
        frameInList = pageRow(13, AddButtonRow - 1)->getParent() == list &&
                      pageRow(13, PatternCellRow)->getParent() == list;
    });
    EXPECT_EQ(items, 11);
    EXPECT_TRUE(frameInList);
}

// ---- The pages over the test's devices: the "MyCombination" catalogue of 7 entries, the
// "Personal" device of 7 programs (Program1 holding 12 patterns), "Practical" listed.

namespace
{

// Rows of the memory page's cards: per card its entry buttons (each followed by its icon) and
// its scroll buttons.
constexpr int OpenEntries[] = {5, 7, 9, 11};
constexpr int StoreEntries[] = {18, 20, 22};
constexpr int DeleteEntries[] = {38, 40, 42, 44};
constexpr int OpenScrollUpRow = 13;
constexpr int StoreScrollUpRow = 24;
constexpr int ModifiedDeckRow = 28;
constexpr int BlinkDeckRow = 31;
constexpr int FreeSpaceBarRow = 56;

// Rows of the personal program page.
constexpr int ProgramScrollUpRow = 10;
constexpr int ProgramCellRow = 13;
constexpr int PatternScrollDownRow = 39;

} // namespace

class SewingPageStorageDevices : public CSewingStoragePageTest
{
protected:
    std::vector<SParameterRow> pageParameters() const override
    {
        std::vector<SParameterRow> rows = CSewingStoragePageTest::pageParameters();
        rows.push_back(
            {PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, SParameterRow::eBool, 0.0F, 0.0F, 1.0F});
        return rows;
    }

    // The nodes the buttons show, by name ("-" a hidden button), then the scroll buttons as
    // "up down": "-" hidden, "on" or "off".
    std::string shown(int page, std::initializer_list<int> buttons, int scrollUpRow)
    {
        std::string text;
        onWin([&] {
            for (int row : buttons)
            {
                UIF::CUIFWidget* button = pageRow(page, row);
                auto* node =
                    dynamic_cast<UICUtil::CUIStorageDeviceCatalog::CNodePresentationModel*>(
                        button->getModel());
                text += !button->isVisible() || node == nullptr || node->getNode().isNull()
                            ? std::string("-")
                            : node->getNode()->getName();
                text += " ";
            }
            text += "|";
            for (int row : {scrollUpRow, scrollUpRow + 1})
            {
                UIF::CUIFWidget* w = pageRow(page, row);
                text += !w->isVisible() ? " -" : (w->isEnabled() ? " on" : " off");
            }
        });
        return text;
    }
    std::string openShown()
    {
        return shown(7, {OpenEntries[0], OpenEntries[1], OpenEntries[2], OpenEntries[3]},
                     OpenScrollUpRow);
    }

    // The "MyCombination" device with entries M0.. of that number only.
    void keepCombinations(int count)
    {
        CStoragePageDevice& device = storage("MyCombination");
        SDDI::IDeviceMGR::getInstance()->unregisterDevice(&device);
        OXF::waitAllIdle(); // no request reads the old tree any more
        device.root = pcctest::makeRoot("MyCombination");
        for (int i = 0; i < count; ++i)
            pcctest::addEntry(device.root, "M" + std::to_string(i))
                ->setProperty(pcctest::makeLong(PARI::TAV_CATALOG_NODE_INDEX, i + 1));
        rebind(device);
        ASSERT_EQ(nodes(window->getCatalogMyCombination()), count);
    }

    float catalogueValue(UICUtil::CUIStorageDeviceCatalog* catalog)
    {
        float v = -2;
        onWin([&] { v = catalog->getValue(); });
        return v;
    }
    int cardOf(int page, int row)
    {
        int card = -2;
        onWin([&] { card = shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(pageRow(page, row))); });
        return card;
    }
    // The text a widget of the page shows from its model.
    std::string textOf(int page, int row)
    {
        std::string text;
        onWin([&] {
            UIF::CUIFPresentationModel* model = pageRow(page, row)->getModel();
            UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
            text = provider != nullptr && provider->getText() != nullptr ? provider->getText() : "";
        });
        return text;
    }
    // The name of the folder the personal catalogue lists.
    std::string openedProgram()
    {
        std::string name;
        onWin([&] {
            const SDDI::CFolderHandle folder = window->getCatalogPersonal()->getCurrentFolder();
            name = folder.isNull() ? "" : folder->getName();
        });
        return name;
    }
};

// Each card's showing puts the sewing control into its file mode; escape leaves it for page 0.
TEST_F(SewingPageStorageDevices, EachCardEntersItsFileModeAndEscapeLeavesIt)
{
    setCombinationMode(true);
    EXPECT_EQ(controlState(), "CUICSewControl_selectOrRemovePattern");
    showPage(7);
    EXPECT_EQ(controlState(), "CUICSewControl_loadNewCombination");
    pressWidget(pageRow(7, StoreTabRow));
    EXPECT_EQ(controlState(), "CUICSewControl_overwriteCombination");
    pressWidget(pageRow(7, DeleteTabRow));
    EXPECT_EQ(controlState(), "CUICSewControl_deleteCombination");
    pressWidget(pageRow(7, OpenTabRow));
    EXPECT_EQ(controlState(), "CUICSewControl_loadNewCombination");
    pressWidget(pageRow(7, OpenEscapeRow));
    EXPECT_EQ(controlState(), "CUICSewControl_selectOrRemovePattern");
    EXPECT_EQ(pageShown(), 0);
}

// A change of the combination while the file action is 0 makes it 1: the page opens on the
// store card, whose modified deck shows the store sign, blinking every 22 ticks.
TEST_F(SewingPageStorageDevices, AModifiedCombinationOpensTheStoreCardWithTheBlinkingSign)
{
    setCombinationMode(true);
    showPage(7);
    EXPECT_EQ(cardOf(7, FileActionDeckRow), 0);
    pressWidget(pageRow(7, OpenEscapeRow));
    request(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, 1.0F);

    showPage(7); // one tick
    EXPECT_EQ(cardOf(7, FileActionDeckRow), 1);
    EXPECT_EQ(controlState(), "CUICSewControl_overwriteCombination");
    EXPECT_EQ(cardOf(7, ModifiedDeckRow), 1);
    EXPECT_EQ(cardOf(7, BlinkDeckRow), 0);
    stepMs(20 * 50);
    EXPECT_EQ(cardOf(7, BlinkDeckRow), 0);
    stepMs(50);
    EXPECT_EQ(cardOf(7, BlinkDeckRow), 1);
    stepMs(22 * 50);
    EXPECT_EQ(cardOf(7, BlinkDeckRow), 0);
}

// The open list pages by 4 (4 entries hide the scroll buttons), the store list by 3.
TEST_F(SewingPageStorageDevices, TheEntryListsPageByTheirSteps)
{
    showPage(7);
    EXPECT_EQ(openShown(), "M0 M1 M2 M3 | off on");
    pressWidget(pageRow(7, OpenScrollUpRow + 1));
    EXPECT_EQ(openShown(), "M4 M5 M6 - | on off");
    pressWidget(pageRow(7, OpenScrollUpRow));
    EXPECT_EQ(openShown(), "M0 M1 M2 M3 | off on");

    pressWidget(pageRow(7, StoreTabRow));
    const auto store = [&] {
        return shown(7, {StoreEntries[0], StoreEntries[1], StoreEntries[2]}, StoreScrollUpRow);
    };
    EXPECT_EQ(store(), "M0 M1 M2 | off on");
    pressWidget(pageRow(7, StoreScrollDownRow));
    EXPECT_EQ(store(), "M3 M4 M5 | on on");
    pressWidget(pageRow(7, StoreScrollDownRow));
    EXPECT_EQ(store(), "M6 - - | on off");
    pressWidget(pageRow(7, OpenTabRow));

    keepCombinations(5);
    EXPECT_EQ(openShown(), "M0 M1 M2 M3 | off on");
    pressWidget(pageRow(7, OpenScrollUpRow + 1));
    EXPECT_EQ(openShown(), "M4 - - - | on off");
    keepCombinations(4);
    EXPECT_EQ(openShown(), "M0 M1 M2 M3 | - -");
}

// An open entry hands its entry to the control, which opens its reader, and shows page 0.
TEST_F(SewingPageStorageDevices, AnOpenEntryHandsItsEntryToTheControlAndShowsTheMainPage)
{
    setCombinationMode(true);
    showPage(7);
    pressWidget(pageRow(7, OpenEntries[2]));
    EXPECT_EQ(storage("MyCombination").take(), (std::vector<std::string>{"openReader M2"}));
    EXPECT_EQ(pageShown(), 0);
}

// A delete entry has the control change the entry and unselect it; the page and the mode stay.
TEST_F(SewingPageStorageDevices, ADeleteEntryLeavesThePageShownWithNothingSelected)
{
    setCombinationMode(true);
    showPage(7);
    pressWidget(pageRow(7, DeleteTabRow));
    EXPECT_EQ(controlState(), "CUICSewControl_deleteCombination");
    pressWidget(pageRow(7, DeleteEntries[1]));
    EXPECT_EQ(storage("MyCombination").take(), (std::vector<std::string>{"changeCatalogEntry M1"}));
    EXPECT_EQ(catalogueValue(window->getCatalogMyCombination()), -1.0F);
    EXPECT_EQ(pageShown(), 7);
    EXPECT_EQ(controlState(), "CUICSewControl_deleteCombination");
}

// Free space in per cent: a full device reads 0 (the bar's model selected, so its field red
// with a grey frame), 95 per cent or more read 100.
TEST_F(SewingPageStorageDevices, TheFreeSpaceBarReadsTheDevicesFreeSpace)
{
    const struct
    {
        float bytes;
        float percent;
        bool selected;
    } cases[] = {{0.0F, 0.0F, true}, {5.0e5F, 50.0F, false}, {9.5e5F, 100.0F, false}};
    for (const auto& c : cases)
    {
        setFreeSpace("MyCombination", c.bytes);
        onWin([&] {
            UIF::CUIFPresentationModel* model = pageRow(7, FreeSpaceBarRow)->getModel();
            auto* value = dynamic_cast<UIF::CUIFValueModel*>(model);
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->getValue(), c.percent) << c.bytes;
            EXPECT_EQ(model->isSelected(), c.selected) << c.bytes;
        });
    }
}

// Seven programs page by 6; a program of 12 patterns pages by 11, the add cell staying first.
TEST_F(SewingPageStorageDevices, ProgramsPageBySixAndPatternsByEleven)
{
    showPage(13);
    const auto programs = [&] {
        return shown(13,
                     {ProgramCellRow, ProgramCellRow + 1, ProgramCellRow + 2, ProgramCellRow + 3,
                      ProgramCellRow + 4, ProgramCellRow + 5},
                     ProgramScrollUpRow);
    };
    EXPECT_EQ(programs(), "Program1 Program2 Program3 Program4 Program5 Program6 | off on");
    pressWidget(pageRow(13, ProgramScrollUpRow + 1));
    EXPECT_EQ(programs(), "Program7 - - - - - | on off");
    pressWidget(pageRow(13, ProgramScrollUpRow));
    EXPECT_EQ(programs(), "Program1 Program2 Program3 Program4 Program5 Program6 | off on");

    pressWidget(pageRow(13, ProgramCellRow));
    EXPECT_EQ(cardOf(13, InnerDeckRow), 1);
    EXPECT_EQ(nodes(window->getCatalogPersonal()), 12);
    const auto patterns = [&] {
        return shown(13,
                     {PatternCellRow, PatternCellRow + 1, PatternCellRow + 2, PatternCellRow + 10},
                     PatternScrollUpRow);
    };
    EXPECT_EQ(patterns(), "p01 p02 p03 p11 | off on");
    pressWidget(pageRow(13, PatternScrollDownRow));
    EXPECT_EQ(patterns(), "p12 - - - | on off");
    bool addCellShown = false;
    onWin([&] { addCellShown = pageRow(13, AddButtonRow)->isVisible(); });
    EXPECT_TRUE(addCellShown);
}

// Reopening the page on card 0 while the catalogue lists the top folder of "Personal" leaves the
// listing and the list's page as they were.
TEST_F(SewingPageStorageDevices, ReopeningTheProgramListKeepsItsPage)
{
    showPage(13);
    pressWidget(pageRow(13, ProgramScrollUpRow + 1));
    const std::string second = shown(13, {ProgramCellRow, ProgramCellRow + 1}, ProgramScrollUpRow);
    EXPECT_EQ(second, "Program7 - | on off");
    showPage(0);
    showPage(13);
    EXPECT_EQ(shown(13, {ProgramCellRow, ProgramCellRow + 1}, ProgramScrollUpRow), second);
    EXPECT_EQ(openedProgram(), "Personal");
}

// The fifth pattern cell removes the fifth shown pattern: the remove event is taken after the
// list selected the touched pattern.
TEST_F(SewingPageStorageDevices, TheFifthPatternCellRemovesTheFifthPattern)
{
    showPage(13);
    pressWidget(pageRow(13, ProgramCellRow));
    ASSERT_EQ(nodes(window->getCatalogPersonal()), 12);
    pressWidget(pageRow(13, PatternCellRow + 4));
    EXPECT_EQ(storage("Personal").take(), (std::vector<std::string>{"deleteEntry p05"}));
    EXPECT_EQ(pageShown(), 13);
}

// Adding on a full device sends the message box with its two texts, adds nothing and still
// shows page 0; the page then reopens on card 1 with the program last opened.
TEST_F(SewingPageStorageDevices, AddingOnAFullDeviceSendsTheMessageBoxAndShowsTheMainPage)
{
    keepBus({MSBI::CMsgUIMessageBox::ID});
    CAnsweringBoxFactory* factory = answerBoxes("");
    setFreeSpace("Practical", 0.0F);
    showPage(13);
    pressWidget(pageRow(13, ProgramCellRow + 2));
    pressWidget(pageRow(13, AddButtonRow));
    EXPECT_EQ(pageShown(), 0);
    stepMs(100);
    const auto boxes = kept.kept<MSBI::CMsgUIMessageBox>();
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0]->getText(), "Not enough free Storage-Space! Can NOT save Design!");
    EXPECT_EQ(boxes[0]->getSecondText(), "TAV_ERROR_NOT_ENOUGH_FREE_STORAGE_SPACE");
    EXPECT_EQ(boxesOf(factory).size(), 1U);
    EXPECT_EQ(storage("Personal").take(), (std::vector<std::string>{}));

    showPage(13);
    EXPECT_EQ(cardOf(13, InnerDeckRow), 1);
    EXPECT_EQ(openedProgram(), "Program3");
}

// A confirmed rename of the opened program writes its new SEW_PATTERN_ID to the folder on the
// device, and the program is shown by it: the header at once, the program list when the page
// goes back to it. The device's news of the change names the top folder, the rename's own the
// program: the page goes on listing the program, whichever comes first.
TEST_F(SewingPageStorageDevices, AConfirmedRenameIsSeenInTheHeaderAndTheProgramList)
{
    showPage(13);
    pressWidget(pageRow(13, ProgramCellRow + 1));
    ASSERT_EQ(openedProgram(), "Program2");
    EXPECT_EQ(textOf(13, HeaderRow), "Program2");
    CAnsweringBoxFactory* factory = answerBoxes("Hems");
    pressWidget(pageRow(13, HeaderRow));
    EXPECT_EQ(boxesOf(factory), (std::vector<std::string>{"5 "}));
    std::string written;
    onWin([&] {
        const PCC::CCatalogNode* program = storage("Personal").root->findChild("Program2");
        ASSERT_NE(program, nullptr);
        const PARI::CParameterPtr id = program->getProperty(PARI::SEW_PATTERN_ID);
        ASSERT_FALSE(id.isNull());
        written = id->getValue(PARI::TEMP, true)->getString();
    });
    EXPECT_EQ(written, "Hems");
    // Every thread idle: both news are in.
    OXF::waitAllIdle();
    EXPECT_EQ(openedProgram(), "Program2");
    EXPECT_EQ(nodes(window->getCatalogPersonal()), 1);
    EXPECT_EQ(textOf(13, HeaderRow), "Hems");

    pressWidget(pageRow(13, BackRow));
    EXPECT_EQ(openedProgram(), "Personal");
    EXPECT_EQ(textOf(13, ProgramCellRow), "Program1");
    EXPECT_EQ(textOf(13, ProgramCellRow + 1), "Hems");
}

// The pages' pictures (see the note at the top): the memory page's three cards, the bar of a
// full device, and the personal program page's two cards.
TEST_F(SewingPageStorageDevices, ThePagesDrawAsTheirGoldens)
{
    showPage(7);
    expectScreen("sewing_memory_open");
    pressWidget(pageRow(7, StoreTabRow));
    expectScreen("sewing_memory_store");
    pressWidget(pageRow(7, DeleteTabRow));
    expectScreen("sewing_memory_delete");
    setFreeSpace("MyCombination", 0.0F);
    expectRegion("sewing_memory_full_bar", 213, 12, 100, 32);

    showPage(13);
    expectScreen("sewing_personal_programs");
    pressWidget(pageRow(13, ProgramCellRow));
    expectScreen("sewing_personal_program_content");
}

} // namespace sewingwindowtest
