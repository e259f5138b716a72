// The message boxes that the screens open, on the booted machine driven by touches only: each box
// is opened from its screen, closed by its own OK and by its ESC, and then the screen's own keys
// act and no box opens again. A key that opens a box does so on its press, so the release of that
// press goes to the box; a key left holding the pointer would open its box again at every later
// touch anywhere, which is the fault these roads catch.
//
// - The trash-can question of the sewing screen in combination mode: the combination overview's
//   remove-all key; OK empties the combination, ESC keeps it; afterwards the main page's
//   combination key and the overview's ESC page as they do without a box.
// - The keyboard of the clock popup: the alarm switched on, its alarm text opens the keyboard;
//   afterwards the popup's own ESC and OK close it.
// - The language choice that the initial user setup shows over the sewing screen on a machine
//   whose language is not yet chosen ("UNDEFINED" in its set): closed by a language's row (the
//   box's confirmation) or by its ESC; afterwards the sewing screen's keys page.
//
// Places are the screen's own, in the machine screen's coordinates: a box's dialog bar lies at
// (0, 192) with OK at (223, 4) and ESC at (273, 4), 40 x 35; the language list at (3, 9) with its
// rows 260 x 32 every 34 pixels. Keys of the screens are found by their names in the shown tree
// and touched at their centres. Headless: the screen is the machine's own frame buffer.
#include "tests/ShownWidgetTools.h"
#include "tests/T52UserInterfaceTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/peg/PegWindow.h"
#include "platform/win/WinFolders.h"
#include "ui_app/UICKR7/CUIWinClock.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFSimpleTextPresentationModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace messageboxroadtest
{

constexpr PegPoint kBoxOk{223 + 20, 192 + 4 + 17};
constexpr PegPoint kBoxEsc{273 + 20, 192 + 4 + 17};

class MessageBoxRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    // How many boxes run modally on the window thread.
    size_t boxesOpen()
    {
        size_t runs = 0;
        onWin([&] { runs = PegWindow::getModalRunCount(); });
        return runs;
    }
    // The shown card of the sewing window's page stack, or -1.
    int sewingPage()
    {
        int index = -1;
        onWin([&] { index = sewingPageHere(); });
        return index;
    }
    // The same, on the window thread (in a condition that settle reads).
    int sewingPageHere()
    {
        return t52process::shownCardIndex(mainApp->getSewing()->getWindow()->getPageStack());
    }
    // A touch at the centre of the key of that name on the screen.
    void touchNamed(const char* name, int settleMs = 100)
    {
        PegPoint at{-1, -1};
        onWin([&] { at = t52process::shownWidgetCentre(name); });
        ASSERT_GE(at.x, 0) << "no key \"" << name << "\" on the screen";
        touchScreen(at.x, at.y, settleMs);
    }
    // The widgets of the topmost dialog over the window root, in build order.
    static std::vector<UIF::CUIFWidget*> topDialogWidgets()
    {
        UIF::CUIFDialog* top = nullptr;
        for (PegThing* t = UICUtil::getWindowRoot()->getFirstChild(); t; t = t->getNext())
            if (auto* dialog = dynamic_cast<UIF::CUIFDialog*>(t))
                top = dialog;
        if (top == nullptr)
            return {};
        return UICKR7::CWindowDump::widgets(dynamic_cast<UIF::CUIFWidget*>(top->getFirstChild()));
    }
    // Boots the machine again with a card whose autorun script runs two branches side by side:
    // one asks for a box ("Under the flood") and, once the user has confirmed it, sets the
    // favourite function to 9; the other changes the parameter without end, the given number of
    // changes a run, to a and to b in turn.
    void bootWithFloodScript(const char* parameter, int a, int b, int changes)
    {
        const auto change = [](std::ostringstream& out, const char* name, int value) {
            out << "<Element TYPE=\"CCmdPARChangeParameter\"><ParamName>\"" << name
                << "\"</ParamName><ParamValue TYPE=\"VARIANT\"><VARIANT_TYPE>2</VARIANT_TYPE>"
                << "<VARIANT_VALUE>" << value << "</VARIANT_VALUE></ParamValue></Element>";
        };
        std::ostringstream script;
        script << "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
               << "<Element TYPE=\"CCmdParallel\"><Command1 TYPE=\"CCmdComposite\">"
               << "<Commands SIZE=\"2\"><Element TYPE=\"CCmdUICMessageBox\"><BoxType>1</BoxType>"
               << "<Text>\"Under the flood\"</Text><RequestedResult>1</RequestedResult></Element>";
        change(script, "TAV_FAVORITE_FUNCTION", 9);
        script << "</Commands></Command1><Command2 TYPE=\"CCmdRepeat\"><RepeatCount>0</RepeatCount>"
               << "<AbortOnFailure>0</AbortOnFailure><CommandRepeat TYPE=\"CCmdComposite\">"
               << "<Commands SIZE=\"" << changes << "\">";
        for (int i = 0; i < changes; ++i)
            change(script, parameter, i % 2 == 0 ? a : b);
        script << "</Commands></CommandRepeat></Command2></Element></Commands></CCmdComposite>\r\n"
               << "</OBJECT>\r\n";
        const std::filesystem::path data(WinFolders::getDataFolder());
        std::ofstream(data / "V" / "flood.xml", std::ios::trunc) << script.str();
        std::filesystem::create_directories(data / "PC_CARD" / "AppData");
        std::ofstream(data / "PC_CARD" / "AppData" / "autorun.xml", std::ios::trunc)
            << "<OBJECT>\n<autorunner ID=\"1 \" VERSION=\"0 \">\n<MainMode>\"\"</MainMode>\n"
               "<SubMode>\"\"</SubMode>\n<Script>\"flood.xml\"</Script>\n"
               "</autorunner>\n</OBJECT>\n";
        restartMachine();
    }
    static float lastValue(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return PARI::CParameter::hasValue(p, PARI::TEMP, true)
                   ? static_cast<float>(p->getValue(PARI::TEMP, true)->getDouble())
                   : -1000.0f;
    }
    static float favourite() { return lastValue(PARI::TAV_FAVORITE_FUNCTION); }
    static float speedLimitNow() { return lastValue(PARI::SEW_SPEED_LIMIT); }
    // The combination's highest pattern index, -1 when it is empty. Window thread.
    float combinationMaximum()
    {
        return mainApp->getSewing()->getWindow()->getStitchSnapshotCombination()->getMaximum();
    }
};

// The remove-all key of the combination overview asks its trash-can question on its press; OK
// removes the combination's patterns, ESC keeps them. Either way the main page shows after it
// (the key's own paging), and from there the combination key opens the overview again and the
// overview's ESC leads back, with no question opening again.
TEST_F(MessageBoxRoad, TheTrashCanQuestionClosesOnItsOkAndEscAndTheSewingKeysActAfterIt)
{
    ASSERT_TRUE(bootStitchShown());
    // The main page's combination mode key (w4588) shows the combination's keys.
    touchNamed("w4588");
    ASSERT_TRUE(settle([&] { return t52process::shownWidgetCentre("w0376").x >= 0; }))
        << "combination mode shows the combination key";
    // A touch on the grid's stitch 2 puts it into the combination.
    PegPoint cell{-1, -1};
    onWin([&] { cell = t52process::sewingGridCell(mainApp, "2"); });
    ASSERT_GE(cell.x, 0) << "no cell of stitch 2 on the main page";
    touchScreen(cell.x, cell.y);
    ASSERT_TRUE(settle([&] { return combinationMaximum() >= 0.0F; }, 5000))
        << "the combination takes the touched stitch";
    const struct
    {
        const char* name;
        PegPoint key;
        bool emptied;
    } rows[] = {
        {"question ESC", kBoxEsc, false},
        {"question OK", kBoxOk, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(sewingPage(), 0);
        ASSERT_TRUE(settle([&] { return combinationMaximum() >= 0.0F; }))
            << "the combination holds the touched stitch";
        // The main page's combination key (w0376), then the overview's remove all (w4652).
        touchNamed("w0376");
        ASSERT_TRUE(settle([&] { return sewingPageHere() == 2; }));
        touchNamed("w4652");
        ASSERT_TRUE(settle([&] { return PegWindow::getModalRunCount() == 1; }))
            << "remove all asks its question";
        onWin([&] {
            const auto widgets = topDialogWidgets();
            ASSERT_FALSE(widgets.empty());
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widgets.at(1));
            ASSERT_NE(deck, nullptr);
            EXPECT_EQ(deck->getShownCard()->getWidget()->getUserValue(), 7)
                << "the trash-can question";
        });
        touchScreen(row.key.x, row.key.y);
        ASSERT_TRUE(settle([&] { return PegWindow::getModalRunCount() == 0; }));
        EXPECT_TRUE(settle([&] { return (combinationMaximum() < 0.0F) == row.emptied; }))
            << "the combination's emptied: " << row.emptied;
        EXPECT_TRUE(settle([&] { return sewingPageHere() == 0; }));

        // The page's keys after the box: the combination key pages to the overview, its ESC back.
        if (!row.emptied)
        {
            touchNamed("w0376");
            EXPECT_EQ(boxesOpen(), 0u) << "a touch opened the question again";
            EXPECT_TRUE(settle([&] { return sewingPageHere() == 2; }));
            touchNamed("w0266");
            EXPECT_EQ(boxesOpen(), 0u) << "a touch opened the question again";
            EXPECT_TRUE(settle([&] { return sewingPageHere() == 0; }));
        }
        else
        {
            // An empty combination disables the combination key: the machine's key to Setup
            // acts, and its click opens no question again.
            pressPanelKey(508);
            EXPECT_TRUE(settle([&] { return lastMode().rfind("3/", 0) == 0; }, 5000))
                << "key 508 leads to Setup, mode " << lastMode();
            EXPECT_EQ(boxesOpen(), 0u);
        }
    }
}

// The clock popup's alarm text opens the keyboard on its press; closed by the keyboard's OK or
// ESC, the popup stays, and its own ESC or OK then closes it without the keyboard opening again.
// The keyboard's OK (238, 198) and ESC (279, 198), 39 x 35, lie at the bottom right of the box.
TEST_F(MessageBoxRoad, TheClockKeyboardClosesOnItsOkAndEscAndThePopupKeysActAfterIt)
{
    ASSERT_TRUE(bootStitchShown());
    const struct
    {
        const char* name;
        PegPoint boxKey;
        PegPoint popupKey;
    } rows[] = {
        {"keyboard OK, popup ESC", {238 + 19, 198 + 17}, kBoxEsc},
        {"keyboard ESC, popup OK", {279 + 19, 198 + 17}, kBoxOk},
        {"keyboard ESC, popup ESC", {279 + 19, 198 + 17}, kBoxEsc},
    };
    // Window thread: the popup's tree of 40 widgets is the topmost dialog.
    const auto clockOpen = [] { return topDialogWidgets().size() == 40; };
    const auto widgetCentre = [&](size_t index) {
        PegPoint at{-1, -1};
        onWin([&] {
            const auto widgets = topDialogWidgets();
            if (widgets.size() <= index)
                return;
            const PegRect root = UICUtil::getWindowRoot()->mReal;
            const PegRect r = widgets[index]->mReal;
            at = PegPoint{static_cast<int16_t>((r.left + r.right) / 2 - root.left),
                          static_cast<int16_t>((r.top + r.bottom) / 2 - root.top)};
        });
        return at;
    };
    const auto alarmOn = [] {
        const PARI::CParameterPtr last =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_CLOCK_ALARM_ACTIVE);
        const PARI::CVariant* value = last.isNull() ? nullptr : last->getValue(PARI::TEMP, true);
        return value != nullptr && value->isBool() && value->getBool();
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        touchScreen(kSewingClock.x, kSewingClock.y);
        ASSERT_TRUE(settle(clockOpen)) << "no clock popup";
        // The alarm switch (widget 19) on, unless an earlier row left it on; then the alarm
        // text (widget 38) shows.
        if (!alarmOn())
        {
            const PegPoint alarmSwitch = widgetCentre(18);
            touchScreen(alarmSwitch.x, alarmSwitch.y);
        }
        ASSERT_TRUE(settle([&] { return alarmOn(); })) << "the alarm switch turns the alarm on";
        const PegPoint alarmText = widgetCentre(37);
        ASSERT_GE(alarmText.x, 0);
        const size_t before = boxesOpen();
        touchScreen(alarmText.x, alarmText.y);
        ASSERT_TRUE(settle([&] { return PegWindow::getModalRunCount() == before + 1; }))
            << "the alarm text opens the keyboard";
        touchScreen(row.boxKey.x, row.boxKey.y);
        ASSERT_TRUE(settle([&] { return PegWindow::getModalRunCount() == before; }))
            << "the keyboard's key closes it";
        ASSERT_TRUE(settle(clockOpen)) << "the popup stays under the keyboard";
        touchScreen(row.popupKey.x, row.popupKey.y);
        EXPECT_TRUE(settle([&] { return topDialogWidgets().empty(); }))
            << "the popup's key closes it";
        EXPECT_EQ(boxesOpen(), 0u) << "the popup's key opened the keyboard again";
        // The sewing screen's keys after both: the foot key (w0239) pages to the presser foot page,
        // its ESC (w0266) back.
        touchNamed("w0239");
        EXPECT_TRUE(settle([&] { return sewingPageHere() == 14; }));
        EXPECT_EQ(boxesOpen(), 0u);
        touchNamed("w0266");
        EXPECT_TRUE(settle([&] { return sewingPageHere() == 0; }));
    }
}

// A card's autorun script under a flood of its own making. One branch changes the sewing speed
// limit without end, fifty changes a run (600 and 900 in turn), so every screen that shows it
// is told a thousand times a tick; the other asks for a message box and, once the user has
// confirmed it, sets the favourite function. The box shows, the user's OK reaches the script,
// and the script's next change arrives, while the window thread's late list refuses nothing and
// holds no more than its share for messages.
TEST_F(MessageBoxRoad, AScriptsBoxShowsAndIsAnsweredUnderAFloodOfParameterChanges)
{
    bootWithFloodScript("SEW_SPEED_LIMIT", 600, 900, 50);
    ASSERT_TRUE(settle([] { return PegWindow::getModalRunCount() == 1; }, 10000))
        << "the script's box shows";
    const float before = favourite();
    // The plain box's one button, at the bar's right end.
    touchScreen(kBoxEsc.x, kBoxEsc.y);
    EXPECT_TRUE(settle([&] { return favourite() == 9.0f; }, 10000))
        << "the OK reached the script, which went on (the favourite was " << before << ")";
    EXPECT_EQ(boxesOpen(), 0u);
    const float limit = speedLimitNow();
    EXPECT_TRUE(limit == 600.0f || limit == 900.0f) << limit;
    OMThread* window = getWinThread();
    EXPECT_EQ(window->getLateRefusedCount(), 0u);
    EXPECT_LE(window->getLateHighWaterMark(), window->getLateSize() - window->getLateSize() / 4);
}

// The window thread's queue full for real: a card's autorun script changes the clock's display
// format without end (0 and 1 in turn, 200 changes a run, 4,000 a tick), which the window thread
// formats the clock's text for at each change, slower than the script changes it; the script's
// other branch asks for a box. Under that flood the box shows with its text, the user's OK
// reaches the script, which goes on to set the favourite, and the user's own change of a
// parameter (the clock popup's alarm switch) arrives. The ring reached its size, the flood's
// changes waited merged behind it (each receiver's one state in one place), and nothing kept was
// refused.
// That many keep the ring full through the boot as well, where the start's own steps must wait
// behind it. Under the thread checker the window thread lags further still: a quarter of them
// fill its ring there, in a third of the time.
#if defined(__SANITIZE_THREAD__)
constexpr int kClockChangesARun = 50;
#else
constexpr int kClockChangesARun = 200;
#endif
TEST_F(MessageBoxRoad, TheBoxAndTheUsersChangeArriveWhileAScriptKeepsTheWindowQueueFull)
{
    bootWithFloodScript("TAV_CLOCK_DISPLAY_FORMAT", 0, 1, kClockChangesARun);
    OMThread* window = getWinThread();
    ASSERT_TRUE(settle([] { return PegWindow::getModalRunCount() == 1; }, 10000))
        << "the script's box shows";
    // The box's text is its panel's ("_box") model's.
    std::string text;
    onWin([&] {
        for (UIF::CUIFWidget* widget : topDialogWidgets())
            if (std::string(widget->getStyleClass() ? widget->getStyleClass() : "") == "_box")
                if (auto* model =
                        dynamic_cast<UIF::CUIFSimpleTextPresentationModel*>(widget->getModel()))
                    text = model->getTextProvider()->getText();
    });
    EXPECT_EQ(text, "Under the flood");
    touchScreen(kBoxEsc.x, kBoxEsc.y);
    EXPECT_TRUE(settle([&] { return favourite() == 9.0f; }, 10000))
        << "the OK reached the script, which went on";
    EXPECT_EQ(boxesOpen(), 0u);

    // The clock popup (40 widgets, the topmost dialog) and its alarm switch (widget 19).
    const auto alarmOn = [] {
        const PARI::CParameterPtr last =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_CLOCK_ALARM_ACTIVE);
        const PARI::CVariant* value = last.isNull() ? nullptr : last->getValue(PARI::TEMP, true);
        return value != nullptr && value->isBool() && value->getBool();
    };
    const bool wasOn = alarmOn();
    touchScreen(kSewingClock.x, kSewingClock.y);
    ASSERT_TRUE(settle([] { return topDialogWidgets().size() == 40; })) << "no clock popup";
    PegPoint alarmSwitch{-1, -1};
    onWin([&] {
        const PegRect root = UICUtil::getWindowRoot()->mReal;
        const PegRect r = topDialogWidgets().at(18)->mReal;
        alarmSwitch = PegPoint{static_cast<int16_t>((r.left + r.right) / 2 - root.left),
                               static_cast<int16_t>((r.top + r.bottom) / 2 - root.top)};
    });
    touchScreen(alarmSwitch.x, alarmSwitch.y);
    EXPECT_TRUE(settle([&] { return alarmOn() != wasOn; })) << "the alarm switch's change";
    touchScreen(kBoxEsc.x, kBoxEsc.y);
    EXPECT_TRUE(settle([] { return topDialogWidgets().empty(); })) << "the popup's ESC";

    EXPECT_EQ(window->getHighWaterMark(), window->getQueueSize()) << "the ring was never full";
    EXPECT_GT(window->getRefusedCount(), 0u);
    EXPECT_EQ(window->getLateRefusedCount(), 0u);
    EXPECT_LE(window->getLateHighWaterMark(), window->getLateSize() - window->getLateSize() / 4);
}

// A machine whose language is not chosen yet: the user interface's set holds "UNDEFINED" for it,
// as its file in the data folder says before the first boot imports it.
class LanguageChoiceRoad : public MessageBoxRoad
{
protected:
    void SetUp() override
    {
        const std::filesystem::path file = m_machine.dir / "AppData" / "V" / "UIISettings1.xml";
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string content = text.str();
        const std::string chosen = "<VARIANT_VALUE>\"English\"</VARIANT_VALUE>";
        const size_t at = content.find(chosen, content.find("<PARAM_ID>138 </PARAM_ID>"));
        ASSERT_NE(at, std::string::npos) << "no language in " << file;
        content.replace(at, chosen.size(), "<VARIANT_VALUE>\"UNDEFINED\"</VARIANT_VALUE>");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        MessageBoxRoad::SetUp();
    }
};

// The language choice shows over the sewing screen once Sewing is entered; a touch on the one
// language's row or on ESC closes it, and the sewing screen's keys page after it.
TEST_F(LanguageChoiceRoad, TheLanguageChoiceClosesOnItsRowAndEscAndTheSewingKeysActAfterIt)
{
    ASSERT_TRUE(settle([&] { return PegWindow::getModalRunCount() == 1; }))
        << "the language choice shows";
    onWin([&] {
        const auto widgets = topDialogWidgets();
        ASSERT_FALSE(widgets.empty());
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widgets.at(1));
        ASSERT_NE(deck, nullptr);
        EXPECT_EQ(deck->getShownCard()->getWidget()->getUserValue(), 10) << "the language choice";
    });
    // The first row of the list (3, 9; rows 260 x 32): the one language, English.
    touchScreen(3 + 130, 9 + 16);
    ASSERT_TRUE(settle([&] { return PegWindow::getModalRunCount() == 0; }))
        << "a language's row closes the choice";
    touchNamed("w0239");
    EXPECT_TRUE(settle([&] { return sewingPageHere() == 14; }));
    EXPECT_EQ(boxesOpen(), 0u) << "a touch opened the language choice again";
    touchNamed("w0266");
    EXPECT_TRUE(settle([&] { return sewingPageHere() == 0; }));
    EXPECT_EQ(boxesOpen(), 0u);
}

TEST_F(LanguageChoiceRoad, TheLanguageChoiceClosedByEscLeavesTheSewingKeysWorking)
{
    ASSERT_TRUE(settle([&] { return PegWindow::getModalRunCount() == 1; }))
        << "the language choice shows";
    touchScreen(kBoxEsc.x, kBoxEsc.y);
    ASSERT_TRUE(settle([&] { return PegWindow::getModalRunCount() == 0; }))
        << "ESC closes the choice";
    touchNamed("w0239");
    EXPECT_TRUE(settle([&] { return sewingPageHere() == 14; }));
    EXPECT_EQ(boxesOpen(), 0u) << "a touch opened the language choice again";
    touchNamed("w0266");
    EXPECT_TRUE(settle([&] { return sewingPageHere() == 0; }));
}

} // namespace messageboxroadtest
