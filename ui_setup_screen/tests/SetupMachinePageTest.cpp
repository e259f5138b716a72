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
// the seven labelled lines, "Memory KB:" with the test's 524288 (the host's own figure differs
// from host to host; drawn again when the line first showed the host's memory: only its
// figure changed, from "0"), the stitch-regulator foot's application version empty (no foot has
// told it); setup_machine_dealer the four dealer buttons. With the files of
// SetupPageMachineFiles: setup_machine_needles_picture as the needles but the "Jeans" item showing
// the needle picture (12 x 36) in its middle and no text, setup_machine_languages_two "English"
// lit (cyan, blue text) over "French" (silver, black text). The trace card is drawn on a fixed
// log of seven entries (levels 4 1 4 2 3 2 3): setup_machine_trace_last shows the sixth (red) and
// seventh (orange) entries, the empty current row one past them (orange), then two empty places;
// setup_machine_trace_first the first five: silver, red, silver, red, orange. The machine's own log
// is not compared (it varies).
#include "SetupWindowFixture.h"

#include "serialisation/TCS/CLogEntry.h"
#include "serialisation/TCSI/ITraceController.h"
#include "tests/FixedLogController.h"
#include "ui_app/UICKR7/CUIWinMsgBox.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
constexpr int FirstSize = 19;
constexpr int FirstLanguage = 31;
constexpr int InformationLine = 53;
constexpr int StitchesLine = 58;
constexpr int FirstDealer = 68;
constexpr int TraceList = 73;
constexpr int FirstTrace = 74;
constexpr int TraceUp = 83;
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

// The boxes the dealer buttons open: each one recorded as "<type> '<value shown>'", then answered
// with the result, a confirmed edit box taking the entered text first.
class CAnsweringBoxes : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    CAnsweringBoxes(Requests& shown, std::string entered, int result)
        : m_shown(shown), m_entered(std::move(entered)), m_result(result)
    {
    }
    int create(int boxType, const char*, const PARI::CParameterHandle& parameter,
               UICUtil::IUIWinMsgBox**) override
    {
        const PARI::CVariant* value =
            parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
        m_shown.push_back(std::to_string(boxType) + " '" +
                          (value != nullptr && value->isString() ? value->getString() : "?") + "'");
        if (boxType == UICUtil::IUIWinMsgBox::kEditParameter && !parameter.isNull() &&
            m_result == UICUtil::IUIWinMsgBox::kConfirmed)
            parameter->setTempValue(new PARI::CVariant(m_entered));
        return m_result;
    }

private:
    Requests& m_shown;
    std::string m_entered;
    int m_result;
};

using t52process::CFixedLogController;

class SetupPageMachine : public CSetupWindowTest
{
protected:
    void TearDown() override
    {
        if (m_fixedLog)
            TCSI::ITraceController::setInstance(m_machineLog);
        CSetupWindowTest::TearDown();
    }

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
    // The visual states of a run of rows (0 normal, 2 highlighted, 3 selected).
    std::vector<int> states(int first, int count)
    {
        std::vector<int> out;
        onWin([&] {
            for (int number = first; number < first + count; ++number)
                out.push_back(at(number)->getVisualState());
        });
        return out;
    }
    // The text a widget's model gives ("(none)" without one); window thread.
    static std::string modelText(UIF::CUIFWidget* widget)
    {
        UIF::CUIFPresentationModel* model = widget->getModel();
        UIF::IUIFTextProvider* text = model != nullptr ? model->getTextProvider() : nullptr;
        return text != nullptr && text->getText() != nullptr ? text->getText() : "(none)";
    }
    std::string textOf(int number)
    {
        return onWinGet<std::string>([&] { return modelText(at(number)); });
    }
    // Whether a list's scroll key is shown (its model visible) and enabled.
    std::pair<bool, bool> keyShown(int number)
    {
        return onWinGet<std::pair<bool, bool>>([&] {
            UIF::CUIFPresentationModel* model = at(number)->getModel();
            return std::make_pair(model != nullptr && model->isVisible(),
                                  model != nullptr && model->isEnabled());
        });
    }
    // A change request of a list parameter, as a settings editor sends it; its owner answers.
    template <class Element> void requestList(int id, const std::vector<Element>& elements)
    {
        onPeer([&] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            PARI::CParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(elements)));
            parameter->setTempValue(new PARI::CVariant(elements));
            sender.send(parameter);
        });
        stepMs(50);
    }
    // The trace log's snapshots read these entries (level, text) from now on.
    void traceLog(const std::vector<std::pair<int, std::string>>& entries)
    {
        if (!m_fixedLog)
        {
            m_machineLog = TCSI::ITraceController::getInstance();
            ASSERT_NE(m_machineLog, nullptr);
            m_fixedLog = std::make_unique<CFixedLogController>(m_machineLog);
            TCSI::ITraceController::setInstance(m_fixedLog.get());
        }
        std::vector<TCS::CLogEntry> log;
        for (const auto& [level, text] : entries)
            log.emplace_back("UI", level, text, "WinThread", 0);
        onWin([&] { m_fixedLog->log = log; });
    }
    void showMachineCard(int card)
    {
        selectCard([&] { return dynamic_cast<UIF::CUIFCardDeck*>(at(MachineDeck)); }, card);
    }

private:
    TCSI::ITraceController* m_machineLog = nullptr;
    std::unique_ptr<CFixedLogController> m_fixedLog;
};

// The machine's data folder with a second language archive, "ui_language_french.zip" packed by
// zip, holding a French help page of the language list and a picture of the needle type
// "Stretch"; and a picture of the type "Jeans" on the memory card. Both pictures are copies of
// the graphics archive's NEEDLE (12 x 36).
class SetupPageMachineFiles : public SetupPageMachine
{
protected:
    void SetUp() override
    {
        const std::filesystem::path data = m_machine.data();
        const std::filesystem::path french = data / "french";
        std::filesystem::create_directories(french);
        std::filesystem::create_directories(data / "PC_CARD" / "AppData");
        std::ofstream(french / "w4704.htm") << "<p>Choisissez la langue.</p>";
        const std::string needle =
            "unzip -p '" + (data / "ui_graphics.zip").string() + "' NEEDLE.png > ";
        ASSERT_EQ(std::system(
                      (needle + "'" + (french / "needle_type_Stretch.png").string() + "'").c_str()),
                  0);
        ASSERT_EQ(
            std::system((needle + "'" +
                         (data / "PC_CARD" / "AppData" / "needle_type_Jeans.png").string() + "'")
                            .c_str()),
            0);
        const std::string pack = "cd '" + french.string() +
                                 "' && zip -q -X ../ui_language_french.zip w4704.htm "
                                 "needle_type_Stretch.png";
        ASSERT_EQ(std::system(pack.c_str()), 0) << pack;
        std::filesystem::remove_all(french);
        SetupPageMachine::SetUp();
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

    // The list shows the page of five that holds the log's value, one past its last entry.
    EXPECT_EQ(firstShown(TraceList), entries() / 5 * 5);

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
    // The memory line shows the host's memory: the picture takes a fixed figure, 512 MB.
    onPeer([&] {
        owner->own({PARI::TAV_RAM_SIZE_KB, SParameterRow::eInt, 524288.0F, 0.0F, 1.0e9F}, true);
    });
    openPage(Card);
    expectScreen("setup_machine_needles");
    pressRow(Keys[0].next);
    expectScreen("setup_machine_languages");
    pressRow(Keys[1].next);
    expectScreen("setup_machine_dealer");
    pressRow(Keys[3].next);
    expectScreen("setup_machine_information");
}

// The lists follow their parameters: with one type the type list cannot scroll and both arrows
// are hidden; with three the down arrow moves two types on once (then it is disabled) and the up
// arrow back. A current size twelfth in its list brings the size list on by five, so that the
// two columns show the sixth to the fifteenth place with the current size lit.
TEST_F(SetupPageMachine, TheNeedleListsFollowTheirParameters)
{
    openPage(Card);
    requestList<std::string>(PARI::TAV_NEEDLE_TYPES, {"Universal"});
    EXPECT_EQ(textOf(FirstType), "Universal");
    EXPECT_FALSE(keyShown(TypeUp).first);
    EXPECT_FALSE(keyShown(TypeDown).first);

    requestList<std::string>(PARI::TAV_NEEDLE_TYPES, {"Universal", "Jeans", "Stretch"});
    EXPECT_EQ(keyShown(TypeUp), std::make_pair(true, false));
    EXPECT_EQ(keyShown(TypeDown), std::make_pair(true, true));
    pressRow(TypeDown);
    EXPECT_EQ(firstShown(TypeList), 2);
    EXPECT_EQ(textOf(FirstType), "Stretch");
    EXPECT_EQ(keyShown(TypeDown), std::make_pair(true, false));
    pressRow(TypeDown);
    EXPECT_EQ(firstShown(TypeList), 2);
    pressRow(TypeUp);
    EXPECT_EQ(firstShown(TypeList), 0);
    EXPECT_EQ(textOf(FirstType + 1), "Jeans");

    EXPECT_EQ(firstShown(SizeList), 0);
    requestList<int32_t>(PARI::TAV_NEEDLE_TYPE_SIZES,
                         {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 80});
    EXPECT_EQ(firstShown(SizeList), 5);
    EXPECT_EQ(textOf(FirstSize + 6), "80");
    EXPECT_EQ(states(FirstSize, 10), (std::vector<int>{0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
}

// A type whose picture "needle_type_<type>" the pictures have shows the picture and no text; the
// others their text.
TEST_F(SetupPageMachineFiles, ANeedleTypeWithAPictureShowsItInsteadOfItsText)
{
    openPage(Card);
    EXPECT_EQ(textOf(FirstType), "Universal");
    EXPECT_EQ(textOf(FirstType + 1), "(none)");
    onWin([&] {
        EXPECT_EQ(at(FirstType)->getModel()->getBitmapProvider(), nullptr);
        UIF::IUIFBitmapProvider* picture = at(FirstType + 1)->getModel()->getBitmapProvider();
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(picture->getBitmap(), nullptr);
        EXPECT_EQ(picture->getBitmap()->width, 12);
    });
    expectScreen("setup_machine_needles_picture");
}

// Two archives give two languages, English lit. Choosing French asks once for the language and
// drops what the factory holds: a picture only the French archive has is decoded at its next
// use, and help pages come from the French archive. Choosing the current language asks nothing.
TEST_F(SetupPageMachineFiles, ChoosingALanguageAsksOnceAndLoadsItsPictures)
{
    openPage(Card);
    pressRow(Keys[0].next);
    EXPECT_EQ(textOf(FirstLanguage), "English");
    EXPECT_EQ(textOf(FirstLanguage + 1), "French");
    EXPECT_EQ(states(FirstLanguage, 2), (std::vector<int>{2, 0}));
    expectScreen("setup_machine_languages_two");

    UIF::TUIFRef<UIF::CUIFLoadableBitmapProvider> stretch;
    onWin([&] {
        stretch = new UIF::CUIFLoadableBitmapProvider("needle_type_Stretch", nullptr);
        ASSERT_NE(stretch->getBitmap(), nullptr);
        EXPECT_EQ(stretch->getBitmap()->width, UICUtil::CUIBitmapStreamFactory::MISSING_WIDTH);
    });
    recordRequests();
    pressRow(FirstLanguage);
    EXPECT_EQ(requests(), Requests{});
    pressRow(FirstLanguage + 1);
    EXPECT_EQ(requests(), Requests{"change 138 'French'"});
    EXPECT_EQ(states(FirstLanguage, 2), (std::vector<int>{0, 2}));
    onWin([&] {
        ASSERT_NE(stretch->getBitmap(), nullptr);
        EXPECT_EQ(stretch->getBitmap()->width, 12);
        UIF::TUIFRef<UIF::IUIFTextProvider> page(
            UIF::getBitmapStreamFactory()->getPageText("w4704.htm"));
        ASSERT_NE(page.get(), nullptr);
        EXPECT_NE(std::string(page->getText()).find("Choisissez"), std::string::npos);
        stretch = nullptr;
    });
    pressRow(FirstLanguage + 1);
    EXPECT_EQ(requests(), Requests{});
}

// The information lines follow their parameters: a new stitch count shows and is drawn.
TEST_F(SetupPageMachine, TheInformationLinesFollowTheirParameters)
{
    onPeer([&] {
        owner->own({PARI::TAV_STITCHES_TOTAL, SParameterRow::eInt, 1234.0F, 0.0F, 1.0e9F}, true);
    });
    openPage(Card);
    showMachineCard(2);
    EXPECT_EQ(textOf(StitchesLine), "1234");
    stepMs(100);
    const std::vector<uint16_t> before = screenPixels();
    publish(PARI::TAV_STITCHES_TOTAL, 98765.0F);
    EXPECT_EQ(textOf(StitchesLine), "98765");
    stepMs(100);
    EXPECT_FALSE(screenPixels() == before);
}

// A dealer button opens the edit box (type 5) on its parameter's value; a confirmed entry asks
// the owner for it and the button shows it; a cancelled box asks nothing.
TEST_F(SetupPageMachine, ADealerButtonEditsItsTextInTheBox)
{
    openPage(Card);
    showMachineCard(3);
    Requests shown;
    onWin([&] {
        UICUtil::IUIWinMsgBox::setFactory(
            new CAnsweringBoxes(shown, "Anna Muster", UICUtil::IUIWinMsgBox::kConfirmed));
    });
    recordRequests();
    pressRow(FirstDealer);
    EXPECT_EQ(requests(), Requests{"change 284 'Anna Muster'"});
    EXPECT_TRUE(settle([&] { return modelText(at(FirstDealer)) == "Anna Muster"; }));

    onWin([&] {
        UICUtil::IUIWinMsgBox::setFactory(
            new CAnsweringBoxes(shown, "Bruno", UICUtil::IUIWinMsgBox::kCancelled));
    });
    pressRow(FirstDealer + 3);
    EXPECT_EQ(requests(), Requests{});
    EXPECT_EQ(shown, (Requests{"5 ''", "5 ''"}));
    onWin([&] { UICUtil::IUIWinMsgBox::setFactory(new UICKR7::CUIWinMsgBox::CFactory()); });
}

// Seven entries: the list shows the last page (the sixth, the seventh and the empty current row
// after them), errors red and warnings orange; up shows the first five. Writing with an emptied
// list takes a snapshot first and writes every entry with its level's prefix.
TEST_F(SetupPageMachine, TheTraceEntriesDrawByLevelAndAnEmptyListIsTakenBeforeWriting)
{
    const std::vector<std::pair<int, std::string>> seven = {
        {4, "boot done"},  {1, "fatal stop"},   {4, "pattern loaded"}, {2, "drive error"},
        {3, "bobbin low"}, {2, "sensor error"}, {3, "thread low"}};
    traceLog(seven);
    openPage(Card);
    showMachineCard(4);
    EXPECT_EQ(firstShown(TraceList), 5);
    EXPECT_EQ(textOf(FirstTrace), "UI/WinThread>sensor error");
    EXPECT_EQ(states(FirstTrace, 3), (std::vector<int>{3, 2, 2}));
    expectScreen("setup_machine_trace_last");
    pressRow(TraceUp);
    EXPECT_EQ(firstShown(TraceList), 0);
    EXPECT_EQ(states(FirstTrace, 5), (std::vector<int>{0, 3, 0, 3, 2}));
    expectScreen("setup_machine_trace_first");

    // The card shown again with no entries, then the write button with seven to be had.
    traceLog({});
    showMachineCard(2);
    showMachineCard(4);
    EXPECT_EQ(
        onWinGet<int>([&] { return static_cast<int>(window->getTraceLog()->getEntryCount()); }), 0);
    traceLog(seven);
    const std::filesystem::path log = m_machine.data() / "PC_CARD" / "log.txt";
    std::filesystem::remove(log);
    pressRow(WriteLog);
    OXF::waitAllIdle();
    ASSERT_TRUE(std::filesystem::exists(log)) << log;
    const std::string check =
        "python3 -c \"import sys; d = open(sys.argv[1], 'rb').read(); "
        "lines = d.split(b'\\r\\n')[:-1]; "
        "tail = lines[lines.index(b'*** Params End ***') + 1:]; "
        "want = [b'Info:     UI/WinThread>boot done', b'!!Fatal:  UI/WinThread>fatal stop', "
        "b'Info:     UI/WinThread>pattern loaded', b'!!Error:  UI/WinThread>drive error', "
        "b'!Warning: UI/WinThread>bobbin low', b'!!Error:  UI/WinThread>sensor error', "
        "b'!Warning: UI/WinThread>thread low']; "
        "sys.exit(0 if tail == want else print(tail) or 1)\" '" +
        log.string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
}

} // namespace setupwindowtest::machinepage
