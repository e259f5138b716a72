// The setup window's machine page (card 4) on the booted machine in Setup: the machine deck's
// arrows, ESC and OK, the needle type list and its arrows, the information lines, and the trace
// log card's snapshot, its last page and its file (CR LF lines, the parameter block between its
// marks, one line per entry; checked with python3).
//
// The machine's own owners answer the page's parameters: "UIISettings" the needle types
// ("Universal", "Jeans", "Stretch", "Leather", "Quilting", "Embroidery", "Universal" in use) and
// sizes (60 to 110, 80 in use).
//
// golden/setup_machine_page.txt is the page's tree as CWindowDump writes it, transcribed from the
// page's description (its five cards; colours as RGB565: silver 0xC618, the frames' grey
// (128, 128, 128) 0x8410, (98, 98, 98) 0x630C, the light blue of the needle arrows (145, 205,
// 229) 0x967C, the pink of the language arrows (255, 153, 187) 0xFCD7, the information lines'
// (218, 218, 218) 0xDEDB, orange (255, 128, 0) 0xFC00, red 0xF800, blue 0x001F; (128, 255, 255)
// and (0, 255, 255) shown as 0xA79E by the colour setter). The page is hidden when it is taken.
//
// The golden pictures were drawn on their first run and looked at: setup_machine_needles the
// needle types (two shown, "Universal" highlighted, the arrows beside) and the sizes (ten places,
// 60 to 110, 80 highlighted), the bar with the needle picture, the inactive previous arrow,
// next, OK and ESC; setup_machine_languages "English" highlighted; setup_machine_information
// the seven labelled lines; setup_machine_dealer the four dealer buttons; the trace log card's
// picture is not compared (its entries are the machine's own).
#include "SetupWindowFixture.h"

#include "ui_framework/UIF/CUIFList.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"

#include <cstdlib>
#include <filesystem>

namespace setupwindowtest::machinepage
{

namespace
{

constexpr int Card = 4;
constexpr int MachineDeck = 2;
constexpr int TypeList = 12;
constexpr int FirstType = 13;
constexpr int TypeUp = 15;
constexpr int TypeDown = 16;
constexpr int SizeList = 18;
constexpr int InformationLine = 53;
constexpr int TraceList = 73;
constexpr int WriteLog = 85;

using Requests = std::vector<std::string>;

// ESC, OK, previous and next of each card of the machine deck (0: none).
struct SKeys
{
    int esc;
    int ok;
    int previous;
    int next;
};
constexpr SKeys Keys[] = {
    {6, 7, 0, 10}, {40, 41, 44, 43}, {48, 0, 49, 50}, {63, 0, 64, 65}, {81, 0, 82, 0}};

} // namespace

class SetupPageMachine : public CSetupWindowTest
{
protected:
    UIF::CUIFWidget* at(int number) { return pageRow(Card, number); }
    void pressRow(int number)
    {
        press([&] { return at(number); });
    }
    int machineCard()
    {
        return onWinGet<int>(
            [&] { return shownIndex(dynamic_cast<UIF::CUIFCardDeck*>(at(MachineDeck))); });
    }
    int firstShown(int list)
    {
        return onWinGet<int>([&] {
            auto* l = dynamic_cast<UIF::CUIFList*>(at(list));
            return l != nullptr ? l->getFirstValue() : -2;
        });
    }
};

TEST_F(SetupPageMachine, TheTreeDumpsAsItsGolden)
{
    expectPageDump(Card, "setup_machine_page");
}

// Next walks 0, 1, 3, 2, 4 and previous back; card 0's previous arrow is an inactive panel; the
// page keeps its card while hidden. ESC of cards 0 and 1 clears TEMP and OK saves, each before
// the menu; ESC of cards 2 to 4 asks for nothing.
TEST_F(SetupPageMachine, TheArrowsWalkTheCardsAndOnlyTheSettingsCardsClearOrSave)
{
    openPage(Card);
    EXPECT_EQ(machineCard(), 0);
    onWin([&] { EXPECT_EQ(dynamic_cast<UIF::CUIFClickable*>(at(9)), nullptr); });
    std::vector<int> walked{machineCard()};
    while (Keys[machineCard()].next != 0)
    {
        pressRow(Keys[machineCard()].next);
        walked.push_back(machineCard());
    }
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 3, 2, 4}));
    std::vector<int> back{machineCard()};
    while (Keys[machineCard()].previous != 0)
    {
        pressRow(Keys[machineCard()].previous);
        back.push_back(machineCard());
    }
    EXPECT_EQ(back, (std::vector<int>{4, 2, 3, 1, 0}));

    recordRequests();
    for (int card = 0; card < 5; ++card)
    {
        SCOPED_TRACE(card);
        onWin([&] {
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(at(MachineDeck));
            deck->getValueModel()->setValue(deck->getValueModel()->getMinimum() +
                                            static_cast<float>(card));
        });
        stepMs(50);
        showPage(0);
        openPage(Card);
        EXPECT_EQ(machineCard(), card);
        requests();
        pressRow(Keys[card].esc);
        EXPECT_EQ(pageShown(), 0);
        EXPECT_EQ(requests(), card < 2 ? (Requests{"clear 2", "MsgEnterSetupMode 1"})
                                       : Requests{"MsgEnterSetupMode 1"});
        if (Keys[card].ok != 0)
        {
            openPage(Card);
            requests();
            pressRow(Keys[card].ok);
            EXPECT_EQ(requests(), (Requests{"save", "MsgEnterSetupMode 1"}));
        }
    }
}

// A type touched asks for its text; the current type is highlighted, one outside the list none;
// the down arrow moves the list by two types and the up arrow back.
TEST_F(SetupPageMachine, TheNeedleTypesAskForTheirTextAndScrollByTwo)
{
    openPage(Card);
    auto lit = [&] {
        std::vector<bool> on;
        for (int item = FirstType; item < FirstType + 2; ++item)
            on.push_back(onWinGet<bool>([&] { return at(item)->isHighlighted(); }));
        return on;
    };
    EXPECT_EQ(lit(), (std::vector<bool>{true, false}));
    recordRequests();
    pressRow(FirstType + 1);
    EXPECT_EQ(requests(), Requests{"change 378 'Jeans'"});
    EXPECT_EQ(lit(), (std::vector<bool>{false, true}));

    requestText(PARI::TAV_NEEDLE_TYPE_CURRENT, "Titanium");
    EXPECT_EQ(lit(), (std::vector<bool>{false, false}));
    EXPECT_EQ(firstShown(TypeList), 0);
    pressRow(TypeDown);
    EXPECT_EQ(firstShown(TypeList), 2);
    pressRow(TypeUp);
    EXPECT_EQ(firstShown(TypeList), 0);
    EXPECT_EQ(firstShown(SizeList), 0);
}

// The first information line shows the software version's text beside its label; the trace log
// card takes a new snapshot each time it shows (replacing, not appending), and the write button
// leaves the log file in the card folder.
TEST_F(SetupPageMachine, TheTraceLogIsTakenAfreshAndWrittenToTheCard)
{
    openPage(Card);
    onWin([&] {
        UIF::IUIFTextProvider* text = at(InformationLine)->getModel()->getTextProvider();
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->getText(), nullptr);
    });
    auto entries = [&] {
        return onWinGet<int>(
            [&] { return static_cast<int>(window->getTraceLog()->getEntryCount()); });
    };
    auto showTraceCard = [&] {
        onWin([&] {
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(at(MachineDeck));
            deck->getValueModel()->setValue(deck->getValueModel()->getMinimum() + 4.0F);
        });
        stepMs(50);
    };
    showTraceCard();
    const int first = entries();
    EXPECT_GT(first, 0);
    pressRow(Keys[4].previous);
    showTraceCard();
    EXPECT_GE(entries(), first);
    EXPECT_LT(entries(), 2 * first);

    // The list shows the page of five that holds the log's value, its last entry.
    EXPECT_EQ(firstShown(TraceList), (entries() - 1) / 5 * 5);

    const std::filesystem::path log = m_machine.data() / "PC_CARD" / "log.txt";
    std::filesystem::remove(log);
    pressRow(WriteLog);
    OXF::waitAllIdle();
    ASSERT_TRUE(std::filesystem::exists(log)) << log;
    // CR LF lines: the parameter block between its two marks, then one line per entry.
    const std::string check =
        "python3 -c \"import sys; d = open(sys.argv[1], 'rb').read(); "
        "assert d.endswith(b'\\r\\n') and b'\\n' not in d.replace(b'\\r\\n', b''); "
        "lines = d.split(b'\\r\\n')[:-1]; "
        "assert lines[0] == b'*** Params Begin ***'; "
        "end = lines.index(b'*** Params End ***'); "
        "sys.exit(0 if len(lines) - end - 1 == int(sys.argv[2]) else 1)\" '" +
        log.string() + "' " + std::to_string(entries());
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

TEST_F(SetupPageMachine, TheCardsDrawAsTheirGoldenPictures)
{
    openPage(Card);
    expectScreen("setup_machine_needles");
    pressRow(Keys[0].next);
    expectScreen("setup_machine_languages");
    pressRow(Keys[1].next);
    expectScreen("setup_machine_dealer");
    pressRow(Keys[3].next);
    expectScreen("setup_machine_information");
}

} // namespace setupwindowtest::machinepage
