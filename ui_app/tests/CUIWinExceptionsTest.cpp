// The exceptions window on the real window thread (headless), opened by its model as exceptions
// arrive: its tree dumped and compared with golden text, what the exceptions and log pages show
// as the user scrolls, switches pages and confirms, and the pictures it names against the
// shipped archive. Exceptions are handed to the model as its bus handler would; the trace log's
// snapshot comes from a fake trace controller.
//
// golden/exceptions_window.txt is transcribed from the window's table, row by row in build
// order: the root's yellow 0xFFE0 face of kind 1; the page deck (maximum minimum plus 1, two
// cards) selecting its minimum plus 0 when shown; the exceptions page with the list at 3, 57
// (314 x 122, scroll step 2) and its two lines 0, 0 and 0, 64 (314 x 55) of kind 7 (chamfered)
// in grey 0xC618 framed (98, 98, 98) 0x630C with the model's text in bold red 0xF800, centred
// and shrinking; "OK" at 273, 196 and "ESC" on the log page, grey (164, 164, 164) 0xA534,
// pressed kind 6 (128, 255, 255); the arrows at 76 and 125, 196 (40 x 35), named "w0326" and
// "w0219", repeating, their pictures in the model slot 12 pixels from the top or the bottom and
// the disabled pictures in state 1; "Log" at 185, 196 (56 x 35) in bold black, font 2 when
// pressed, selecting the deck's minimum plus 1; the error picture panel at 5, 5 (310 x 45) white
// with "TAV_FATAL_ERROR" centred; the log page in yellow taking a snapshot when shown, its list
// at 3, 3 (314 x 187, scroll step 6) of six lines 31 apart (314 x 32), kind 2 framed black,
// grey, orange (255, 128, 0) 0xFC00 when highlighted and red when selected, the text black in
// font 2 at the left, 2 pixels in. Every picture keyed white 0xFFFF.
//
// golden/exceptions_entry_cut.png was drawn on the first run and checked by eye: the exceptions
// page on yellow, the error picture's white panel, the first entry's grey chamfered line with the
// damaged archive's report in red, its first 96 characters ending in "..." inside the line's
// frame; the second entry "short" whole, centred; the dialog bar's keys below.
// golden/exceptions_entry_wide_word.png likewise, scrolled by two: the entry of 90 "W"s alone
// at the top, in the smallest font, its one line cut to end in "..." inside the frame.
//
// golden/exceptions_log_long_line.png was drawn on the first run and checked by eye: the log
// page on yellow with its six grey rows framed black, "Z/T>before" in the first, the error's
// words in the next three on red, each row's text whole inside its row and none over another,
// "Z/T>after" in the fifth, the sixth (the empty row after the last line) orange; no arrows, as
// everything fits, and ESC's grey key (its picture is not loaded here).
#include "WindowTestSupport.h"

#include "ui_framework/tests/GoldenPicture.h"
#include "ui_framework/tests/WindowThreadSupport.h"

#include "platform/peg/PegFont.h"
#include "serialisation/TCS/CLogEntry.h"
#include "serialisation/TCSI/ITraceController.h"
#include "serialisation/tests/EXMTestSupport.h"
#include "ui_app/UICKR7/CUIWinExceptions.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/UIFFonts.h"
#include "ui_utilities/UICUtil/CUIModelExceptions.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace exceptionswindowtest
{

using UICKR7::CUIWinExceptions;
using UICKR7::CWindowDump;

// The rows of the table the tests look at.
enum ERow
{
    eDeck = 2,
    eExceptionsPage = 3,
    eExceptionsList = 4,
    eFirstLine = 5,
    eSecondLine = 6,
    eConfirm = 7,
    eScrollUp = 8,
    eScrollDown = 9,
    eLogKey = 10,
    eLogPage = 12,
    eBack = 13,
    eLogList = 14,
    eFirstLogLine = 15,
    eLogScrollUp = 21,
    eLogScrollDown = 22,
};

class CSnapshotController : public EXMTest::CDrainCounter
{
public:
    void logSnapshot(std::vector<TCS::CLogEntry*>& entries) override
    {
        ++snapshots;
        for (const TCS::CLogEntry& entry : log)
            entries.push_back(new TCS::CLogEntry(entry));
    }
    std::vector<TCS::CLogEntry> log;
    int snapshots = 0;
};

class CUIWinExceptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry = windowthread::useFreshRegistry("exceptions-window");
        ASSERT_NO_FATAL_FAILURE(windowthread::startFramework(true));
        TCSI::ITraceController::setInstance(&controller);
        win = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
        win->runAndWait([this] {
            model = new UICUtil::CUIModelExceptions(nullptr);
            model->createThings();
            window = new CUIWinExceptions(model);
        });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        win->runAndWait([this] {
            delete window;
            model->terminate();
        });
        windowthread::stopWindowLoop();
        win.reset();
        TCSI::ITraceController::setInstance(nullptr);
        windowthread::endFramework();
        windowthread::dropRegistry(registry);
    }

    void raise(const std::string& text, int id = 5)
    {
        win->runAndWait([&] { model->onMsgException(1, id, text.c_str()); });
    }
    bool isOpen()
    {
        bool open = false;
        win->runAndWait([&] { open = window->isOpen(); });
        return open;
    }
    // Runs on the window thread against the open tree's widgets (row numbers of the table).
    void onTree(const std::function<void(const windowtest::Widgets&)>& fn)
    {
        windowtest::onOpenTree(*win, window, fn);
    }
    void click(int row)
    {
        onTree([row](const windowtest::Widgets& widgets) { windowtest::clickRow(widgets, row); });
    }
    // The row of the page the deck shows.
    int shownPage()
    {
        int row = 0;
        onTree([&](const std::vector<UIF::CUIFWidget*>& widgets) {
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widgets.at(eDeck - 1));
            ASSERT_NE(deck, nullptr);
            ASSERT_NE(deck->getShownCard(), nullptr);
            for (size_t i = 0; i < widgets.size(); ++i)
                if (widgets[i] == deck->getShownCard()->getWidget())
                    row = static_cast<int>(i) + 1;
        });
        return row;
    }
    // The texts of count list lines from the row; "-" for a line without a model.
    std::vector<std::string> lines(int firstRow, int count)
    {
        std::vector<std::string> texts;
        onTree([&](const std::vector<UIF::CUIFWidget*>& widgets) {
            for (int row = firstRow; row < firstRow + count; ++row)
            {
                UIF::CUIFPresentationModel* item = widgets.at(row - 1)->getModel();
                UIF::IUIFTextProvider* text = item ? item->getTextProvider() : nullptr;
                texts.push_back(text != nullptr && text->getText() ? text->getText() : "-");
            }
        });
        return texts;
    }
    // "hidden", "enabled" or "disabled".
    std::string arrow(int row)
    {
        std::string state;
        onTree([&](const std::vector<UIF::CUIFWidget*>& widgets) {
            UIF::CUIFPresentationModel* key = widgets.at(row - 1)->getModel();
            ASSERT_NE(key, nullptr);
            if (!key->isVisible())
                state = "hidden";
            else
                state = key->isEnabled() ? "enabled" : "disabled";
        });
        return state;
    }

    std::string registry;
    CSnapshotController controller;
    std::unique_ptr<windowthread::WindowRunner> win;
    UICUtil::CUIModelExceptions* model = nullptr;
    CUIWinExceptions* window = nullptr;
};

TEST_F(CUIWinExceptionsTest, TreeDumpEqualsItsGolden)
{
    std::string text;
    win->runAndWait([&] {
        std::unique_ptr<UIF::CUIFWidget> root(window->createLayout());
        text = CWindowDump::dump(root.get());
    });
    windowtest::expectGoldenText(text, "exceptions_window");
}

TEST_F(CUIWinExceptionsTest, NamesOnlyShippedPictures)
{
    raise("shown");
    std::vector<std::string> missing;
    win->runAndWait([&] { missing = windowtest::unshippedPictures(window->getContent()); });
    EXPECT_TRUE(missing.empty()) << missing.front();
}

// Three entries: the first two show; down shows the third alone at the top; confirming removes
// all and closes the window.
TEST_F(CUIWinExceptionsTest, ThreeEntriesScrollByTwoAndConfirmClosesTheWindow)
{
    raise("one");
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(shownPage(), eExceptionsPage);
    EXPECT_EQ(lines(eFirstLine, 2), (std::vector<std::string>{"one", "-"}));
    EXPECT_EQ(arrow(eScrollDown), "hidden");
    raise("two");
    raise("three");
    EXPECT_EQ(lines(eFirstLine, 2), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(arrow(eScrollUp), "disabled");
    EXPECT_EQ(arrow(eScrollDown), "enabled");

    click(eScrollDown);
    EXPECT_EQ(lines(eFirstLine, 2), (std::vector<std::string>{"three", "-"}));
    EXPECT_EQ(arrow(eScrollUp), "enabled");
    EXPECT_EQ(arrow(eScrollDown), "disabled");
    click(eScrollUp);
    EXPECT_EQ(lines(eFirstLine, 2), (std::vector<std::string>{"one", "two"}));

    click(eConfirm);
    EXPECT_FALSE(isOpen());
    win->runAndWait([this] { EXPECT_EQ(model->getEntryCount(), 0u); });
}

// "Log" shows the snapshot taken as the page shows, six lines at a time at the end of the log;
// an exception meanwhile keeps the page; "ESC" goes back; the next opening starts on the
// exceptions page.
TEST_F(CUIWinExceptionsTest, TheLogPageShowsTheSnapshotAndEachOpeningStartsOnTheExceptions)
{
    for (int i = 1; i <= 8; ++i)
        controller.log.push_back({"Z", i % 4 + 1, "line " + std::to_string(i), "T", 0});
    raise("first");
    EXPECT_EQ(controller.snapshots, 0);
    click(eLogKey);
    EXPECT_EQ(shownPage(), eLogPage);
    EXPECT_EQ(controller.snapshots, 1);
    // Positions 0..7, the value on the last: the list keeps it in view, six from position 6.
    EXPECT_EQ(lines(eFirstLogLine, 6),
              (std::vector<std::string>{"Z/T>line 7", "Z/T>line 8", "-", "-", "-", "-"}));
    click(eLogScrollUp);
    EXPECT_EQ(lines(eFirstLogLine, 2), (std::vector<std::string>{"Z/T>line 1", "Z/T>line 2"}));
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        // line 1 is level 2 (red, selected), line 2 level 3 (orange, highlighted), line 3
        // level 4 (grey).
        EXPECT_EQ(widgets.at(eFirstLogLine - 1)->getVisualState(), UIF::eVisualSelected);
        EXPECT_EQ(widgets.at(eFirstLogLine)->getVisualState(), UIF::eVisualHighlighted);
        EXPECT_EQ(widgets.at(eFirstLogLine + 1)->getVisualState(), UIF::eVisualNormal);
    });

    raise("second");
    EXPECT_EQ(shownPage(), eLogPage);
    EXPECT_EQ(controller.snapshots, 1);
    click(eBack);
    EXPECT_EQ(shownPage(), eExceptionsPage);
    EXPECT_EQ(lines(eFirstLine, 2), (std::vector<std::string>{"first", "second"}));

    click(eLogKey);
    EXPECT_EQ(controller.snapshots, 2);
    win->runAndWait([this] { model->clearAll(); });
    EXPECT_FALSE(isOpen());
    raise("third");
    ASSERT_TRUE(isOpen());
    EXPECT_EQ(shownPage(), eExceptionsPage);
}

// A traced line three rows long on the log page: its rows follow each other, each no wider than
// a row's text (314 less 2 pixels in and 3 before the frame) in the rows' font 2, all of the
// line's words kept in order, and the lines before and after keep rows of their own; the rows
// of an error are all red.
TEST_F(CUIWinExceptionsTest, ALongTracedLineTakesAsManyLogRowsAsItNeedsWhole)
{
    // Short words until the line is wider than two rows (618 pixels) by a little: it cannot fit
    // two rows, and three hold it, as no row loses more than a word (under 40 pixels) at its end.
    std::string words;
    win->runAndWait([&] {
        for (int i = 1; UIF::getFont(2)->textWidth(("PAR/T>" + words).c_str()) < 650; ++i)
            words += (i > 1 ? " " : "") + std::string("word") + std::to_string(i);
    });
    controller.log.push_back({"Z", 4, "before", "T", 0});
    controller.log.push_back({"PAR", 2, words, "T", 0});
    controller.log.push_back({"Z", 4, "after", "T", 0});
    raise("first");
    click(eLogKey);
    ASSERT_EQ(shownPage(), eLogPage);
    const std::vector<std::string> rows = lines(eFirstLogLine, 6);
    ASSERT_EQ(rows.front(), "Z/T>before");
    size_t last = 1;
    while (last < rows.size() && rows[last] != "Z/T>after")
        ++last;
    ASSERT_LT(last, rows.size()) << "the line after the long one has a row of its own";
    EXPECT_EQ(last - 1, 3u) << "the long line takes three rows";
    std::string joined;
    for (size_t row = 1; row < last; ++row)
    {
        win->runAndWait([&] {
            EXPECT_LE(UIF::getFont(2)->textWidth(rows[row].c_str()), 314 - 2 - 3) << rows[row];
        });
        joined += (row > 1 ? " " : "") + rows[row];
    }
    auto squeezed = [](std::string text) {
        std::erase(text, ' ');
        return text;
    };
    EXPECT_EQ(squeezed(joined), squeezed("PAR/T>" + words));
    onTree([](const std::vector<UIF::CUIFWidget*>& widgets) {
        for (int row = eFirstLogLine + 1; row <= eFirstLogLine + 3; ++row)
            EXPECT_EQ(widgets.at(row - 1)->getVisualState(), UIF::eVisualSelected) << row;
    });
    std::vector<uint16_t> pixels;
    win->runAndWait([&] { pixels = windowtest::drawnScreenRows(234); });
    goldenpicture::expectGoldenPicture(pixels.data(), "exceptions_log_long_line",
                                       "ui_app/tests/golden", 320, 234);
}

// The boxes asked for, answered as cancelled (the user's ESC).
class CRecordingBoxes : public UICUtil::IUIWinMsgBox::IFactory
{
public:
    explicit CRecordingBoxes(std::vector<std::pair<int, std::string>>& shown) : m_shown(shown) {}
    int create(int boxType, const char* text, const PARI::CParameterHandle&,
               UICUtil::IUIWinMsgBox**) override
    {
        m_shown.emplace_back(boxType, text != nullptr ? text : "");
        return UICUtil::IUIWinMsgBox::kCancelled;
    }

private:
    std::vector<std::pair<int, std::string>>& m_shown;
};

// An entry cut to the model's limit (the report of a damaged archive, as a garbled "Params.oba"
// gives it) ends in "...", and so does one whose one word is wider than its line; a touch on
// either shows its whole text in the dismissible message box, and an entry that shows whole
// takes the touch without a box.
TEST_F(CUIWinExceptionsTest, AnEntryShownCutEndsInAnEllipsisThatATouchShowsWhole)
{
    // 100 characters: past the model's limit of 99.
    const std::string report = "Params.oba cannot be read: kept as Params.oba.damaged, "
                               "USC 1 is made again from v:\\USC1.xml.imported";
    // Within the limit, but no break in it: wider than the line in the smallest font.
    const std::string word(90, 'W');
    std::vector<std::pair<int, std::string>> shown;
    win->runAndWait([&] { UICUtil::IUIWinMsgBox::setFactory(new CRecordingBoxes(shown)); });
    raise(report);
    raise("short");
    raise(word);
    ASSERT_TRUE(isOpen());
    std::vector<uint16_t> pixels;
    win->runAndWait([&] { pixels = windowtest::drawnScreenRows(234); });
    goldenpicture::expectGoldenPicture(pixels.data(), "exceptions_entry_cut", "ui_app/tests/golden",
                                       320, 234);
    click(eFirstLine);
    click(eSecondLine);
    click(eScrollDown);
    EXPECT_EQ(lines(eFirstLine, 1), std::vector<std::string>{word});
    win->runAndWait([&] { pixels = windowtest::drawnScreenRows(234); });
    goldenpicture::expectGoldenPicture(pixels.data(), "exceptions_entry_wide_word",
                                       "ui_app/tests/golden", 320, 234);
    click(eFirstLine);
    win->runAndWait([&] { UICUtil::IUIWinMsgBox::deleteFactory(); });
    const std::vector<std::pair<int, std::string>> expected = {{1, report}, {1, word}};
    EXPECT_EQ(shown, expected) << "the dismissible message with the whole text, for the cut only";
    EXPECT_TRUE(isOpen()) << "the box's ESC leaves the entries waiting";
}

} // namespace exceptionswindowtest
