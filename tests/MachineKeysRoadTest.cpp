// The machine's keys and the panel's controls on the machine booted in this process on the
// virtual clock, with its user interface headless: everything is done as the user does it, by
// clicks on the simulator panel (its keys, pedal and bobbin winder) and touches of the screen,
// which travel as pointing messages into the window host. The panel's keys reach the machine
// functions through the key code map the project's tool writes (tools/keymap): the column
// beside the screen selects the stitch categories (501 Practical, 502 Decorative, 503 the
// alphabets, 504 Buttonhole, 505 Quilt, 510 Personal, 522 the history), key 1 is the
// favourite-function key, key 2 steps the needle to the right (function 7, released 9).
#include "tests/ShownWidgetTools.h"
#include "tests/T52UserInterfaceTools.h"

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CUIWinBobbinWinderSpeed.h"
#include "ui_app/UICKR7/CUIWinClock.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewModelHistory.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace machinekeysroadtest
{

using Names = std::vector<std::string>;

class MachineKeysRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void SetUp() override
    {
        t52process::CBootedUserInterfaceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(bootStitchShown());
    }
    UICSew::CUICSewControl* control() const { return mainApp->getSewing()->getControl(); }
    // The names the stitch catalog lists, once it shows the category's device.
    Names listing()
    {
        Names names;
        onWin([&] {
            UICUtil::CUIStorageDeviceCatalog* catalog = control()->getCatalogStitches();
            for (int i = 0;; ++i)
            {
                const UICUtil::CUIStorageDeviceCatalog::CNodeHandle node = catalog->getNodeAt(i);
                if (node.isNull())
                    break;
                names.push_back(node->getName());
            }
        });
        return names;
    }
    bool showsCategory(int category, const char* device)
    {
        return settle([&] {
            const char* shown = control()->getCatalogStitches()->getDeviceName();
            return control()->getStitchCategory() == category && shown != nullptr &&
                   std::string(shown) == device && control()->getCatalogStitches()->hasEntries();
        });
    }
    int pageShown()
    {
        int index = -1;
        onWin([&] {
            UIF::CUIFCardDeck* stack = mainApp->getSewing()->getWindow()->getPageStack();
            index = t52process::shownCardIndex(stack);
        });
        return index;
    }
    // The widgets of the dialog open on the window root (none when none is open).
    static std::vector<UIF::CUIFWidget*> dialogWidgets()
    {
        for (PegThing* t = UICUtil::getWindowRoot()->getFirstChild(); t; t = t->getNext())
            if (dynamic_cast<UIF::CUIFDialog*>(t) != nullptr)
                return UICKR7::CWindowDump::widgets(
                    dynamic_cast<UIF::CUIFWidget*>(t->getFirstChild()));
        return {};
    }
    static float lastValue(int id)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return PARI::CParameter::hasValue(p, PARI::TEMP, true)
                   ? static_cast<float>(p->getValue(PARI::TEMP, true)->getDouble())
                   : -1000.0f;
    }
};

// Each key of the column beside the screen shows its category's stitches; Buttonhole lists the
// six buttonholes the machine ships.
TEST_F(MachineKeysRoad, TheColumnKeysListTheirCategories)
{
    struct SCase
    {
        int key;
        int category;
        const char* device;
    };
    const SCase cases[] = {{504, 4, "Buttonhole"},
                           {502, 2, "Decorative"},
                           {503, 3, "SewAlphabets"},
                           {505, 5, "Quilt"},
                           {501, 1, "Practical"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        pressPanelKey(c.key);
        ASSERT_TRUE(showsCategory(c.category, c.device));
        if (c.category == UICSew::CUICSewControl::eButtonhole)
        {
            EXPECT_EQ(listing(), (Names{"1.xml", "2.xml", "3.xml", "4.xml", "5.xml", "6.xml"}));
        }
    }
}

// No screen of the machine chooses the favourite. A technician sets it as the machine lets
// one script it: a script in the machine's own folder that sets it to 9, the function bar's
// feed balance button, and the card's autorun file naming that script. After a restart with
// the card, the favourite key opens the balance page.
TEST_F(MachineKeysRoad, TheFavouriteKeyRunsTheRegisteredFunction)
{
    const std::filesystem::path data(WinFolders::getDataFolder());
    std::ofstream(data / "V" / "favourite.xml", std::ios::trunc)
        << "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
           "<Element TYPE=\"CCmdPARChangeParameter\"><ParamName>\"TAV_FAVORITE_FUNCTION\""
           "</ParamName><ParamValue TYPE=\"VARIANT\"><VARIANT_TYPE>2</VARIANT_TYPE>"
           "<VARIANT_VALUE>9</VARIANT_VALUE></ParamValue></Element></Commands>"
           "</CCmdComposite>\r\n</OBJECT>\r\n";
    std::filesystem::create_directories(data / "PC_CARD" / "AppData");
    std::ofstream(data / "PC_CARD" / "AppData" / "autorun.xml", std::ios::trunc)
        << "<OBJECT>\n<autorunner ID=\"1 \" VERSION=\"0 \">\n<MainMode>\"\"</MainMode>\n"
           "<SubMode>\"\"</SubMode>\n<Script>\"favourite.xml\"</Script>\n"
           "</autorunner>\n</OBJECT>\n";
    restartMachine();
    ASSERT_TRUE(bootStitchShown());
    ASSERT_EQ(lastValue(PARI::TAV_FAVORITE_FUNCTION), 9.0f) << "the autorun's script ran";
    ASSERT_EQ(pageShown(), 0);
    pressPanelKey(1);
    EXPECT_TRUE(settle([&] {
        UIF::CUIFCardDeck* stack = mainApp->getSewing()->getWindow()->getPageStack();
        return stack->getShownCard() == stack->getCards().at(1);
    })) << "page "
        << pageShown();
}

// The card's autorun file naming a script of the machine's own folder, written as a technician
// writes them; the machine finds them at its next start.
void writeAutorun(const std::string& script, const std::string& commands)
{
    const std::filesystem::path data(WinFolders::getDataFolder());
    std::ofstream(data / "V" / script, std::ios::trunc)
        << "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">" << commands
        << "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
    std::filesystem::create_directories(data / "PC_CARD" / "AppData");
    std::ofstream(data / "PC_CARD" / "AppData" / "autorun.xml", std::ios::trunc)
        << "<OBJECT>\n<autorunner ID=\"1 \" VERSION=\"0 \">\n<MainMode>\"\"</MainMode>\n"
           "<SubMode>\"\"</SubMode>\n<Script>\""
        << script << "\"</Script>\n</autorunner>\n</OBJECT>\n";
}

// A favourite number that no button of the machine registers (a card's customer settings can
// store any): the favourite key does nothing, no page and no popup opens, and the other keys go
// on working.
TEST_F(MachineKeysRoad, AFavouriteNumberWithoutAButtonLeavesTheKeyDoingNothing)
{
    writeAutorun("favourite.xml",
                 "<Element TYPE=\"CCmdPARChangeParameter\"><ParamName>\"TAV_FAVORITE_FUNCTION\""
                 "</ParamName><ParamValue TYPE=\"VARIANT\"><VARIANT_TYPE>2</VARIANT_TYPE>"
                 "<VARIANT_VALUE>99999</VARIANT_VALUE></ParamValue></Element>");
    restartMachine();
    ASSERT_TRUE(bootStitchShown());
    ASSERT_EQ(lastValue(PARI::TAV_FAVORITE_FUNCTION), 99999.0f) << "the autorun's script ran";
    const int children = rootChildren();
    pressPanelKey(1, 0, 500);
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(rootChildren(), children);
    EXPECT_TRUE(isSewing());
    pressPanelKey(502);
    EXPECT_TRUE(showsCategory(UICSew::CUICSewControl::eDecorative, "Decorative"));
}

// A card's autorun script that loops and never waits, until stopped or counted far beyond what
// the user would sit through, runs on the machine controller's thread: the machine still boots,
// the setup key still takes it to Setup, and it ends in order (the fixture's termination).
TEST_F(MachineKeysRoad, AnAutorunLoopThatNeverWaitsLeavesTheMachineAnswering)
{
    for (const char* count : {"0", "100000000"})
    {
        SCOPED_TRACE(count);
        writeAutorun("busyloop.xml",
                     std::string("<Element TYPE=\"CCmdRepeat\"><RepeatCount>") + count +
                         "</RepeatCount><AbortOnFailure>0</AbortOnFailure><CommandRepeat "
                         "TYPE=\"CCmdComposite\"><Commands SIZE=\"0\"></Commands>"
                         "</CommandRepeat></Element>");
        restartMachine();
        ASSERT_TRUE(bootStitchShown());
        pressPanelKey(508, 0, 500);
        EXPECT_TRUE(settle([&] { return mainApp->getCurrentSubApp() == mainApp->getSetup(); }))
            << "the setup key; mode " << lastMode();
    }
}

// The clock button opens the clock popup, whose alarm switch shows the alarm's state: the
// user interface's set "UIIClock" publishes it (off).
TEST_F(MachineKeysRoad, TheClockPopupShowsTheAlarmSwitch)
{
    touchScreen(kSewingClock.x, kSewingClock.y);
    ASSERT_TRUE(settle([] { return !dialogWidgets().empty(); })) << "no clock popup";
    onWin([&] {
        const auto widgets = dialogWidgets();
        ASSERT_GE(widgets.size(), 19u);
        UIF::CUIFPresentationModel* alarmSwitch = widgets[18]->getModel();
        EXPECT_TRUE(alarmSwitch->isVisible());
        EXPECT_FALSE(alarmSwitch->isHighlighted()) << "the alarm is off on a new machine";
    });
    touchScreen(kSewingClock.x, kSewingClock.y);
}

// A bobbin pushed onto the winder closes its switch: the speed window opens; taken off, it
// closes.
TEST_F(MachineKeysRoad, TheWinderSwitchOpensTheSpeedWindow)
{
    auto speedWindowOpen = [&] { return mainApp->getBobbinWinderSpeedWindow()->isOpen(); };
    onWin([&] { EXPECT_FALSE(speedWindowOpen()); });
    clickPanel(kPanelBobbin);
    EXPECT_TRUE(settle(speedWindowOpen));
    EXPECT_EQ(lastValue(PARI::TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR), 20.0f);
    clickPanel(kPanelBobbin);
    EXPECT_TRUE(settle([&] { return !speedWindowOpen(); }));
}

// The zigzag touched in the stitch grid and sewn with the pedal goes into the sewing history
// when the machine stops: the history key lists it, "sewhistory.bin" holds it, and after a
// restart the history key lists it again.
TEST_F(MachineKeysRoad, TheHistoryKeyShowsTheZigzagJustSewn)
{
    // The grid's cell showing stitch 2, "Practical" 2.xml.
    PegPoint cell{-1, -1};
    onWin([&] { cell = t52process::sewingGridCell(mainApp, "2"); });
    ASSERT_GE(cell.x, 0) << "no cell of stitch 2 on the main page";
    touchScreen(cell.x, cell.y, 500);

    // The pedal pressed: the machine sews; pressed again: released, the machine stops.
    clickPanel(kPanelPedal);
    for (int ms = 0; ms < 3000 && UMSI::CMsgUMSDriveState::getLastState() != 1; ms += 10)
        stepMs(10);
    ASSERT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 1) << "the pedal started the machine";
    stepMs(2000);
    clickPanel(kPanelPedal);
    for (int ms = 0; ms < 5000 && UMSI::CMsgUMSDriveState::getLastState() != 0; ms += 10)
        stepMs(10);
    ASSERT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 0) << "the release stopped the machine";
    stepMs(200);

    auto historyShowsTheZigzag = [&] {
        pressPanelKey(522);
        return settle([&] {
            UICSew::CUICSewModelHistory* history = control()->getModelHistory();
            if (control()->getPatternSelectionType() != 7 || history->getMaximum() < 0.0f)
                return false;
            UIF::CUIFPresentationModel* first = history->getItem(0.0f);
            UIF::IUIFTextProvider* text = first ? first->getTextProvider() : nullptr;
            return text != nullptr && text->getText() != nullptr &&
                   std::string(text->getText()) == "2";
        });
    };
    EXPECT_TRUE(historyShowsTheZigzag());
    const std::filesystem::path file =
        std::filesystem::path(WinFolders::getDataFolder()) / "sewhistory.bin";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);

    restartMachine();
    ASSERT_TRUE(bootStitchShown());
    EXPECT_TRUE(historyShowsTheZigzag()) << "after the restart";
}

} // namespace machinekeysroadtest
