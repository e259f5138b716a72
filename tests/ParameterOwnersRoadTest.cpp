// The whole-machine check of parameter owners. Every public parameter that something of the
// running machine subscribes to or reads must be published by an owner; the machine keeps which
// ids were asked for and lists those nothing published (on the boot log at its end, and through
// the parameter-changed cache for a test in its process).
//
// In this process the machine is booted and used as its user uses it: the zigzag touched and
// sewn with the pedal, the clock popup, the bobbin winder, the column keys, the help layer; the
// setup key and each page of the setup menu; the embroidery key; each presser foot of the panel
// (the stitch-regulator foot brings its screen); then, booted again with the card's autorun file
// asking for Service, every group of the service menu and every page its tiles open. Every id
// left without an owner by either run must be one of the README's table of the ids a run may
// leave unpublished, each with the reason it is left. The ids the user interface's own sets own
// are published with their factory values.
#include "cmake/TestSourceRoot.h"
#include "tests/ShownWidgetTools.h"
#include "tests/T52UserInterfaceTools.h"

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/peg/PegWindow.h"
#include "platform/win/WinFolders.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace parameterownersroadtest
{

// The README's table of the ids a run may leave without an owner: every "<id> `<KEY>`" in the
// rows of the table that follows the line naming it, by id, with the key's name.
std::map<int, std::string> readmeTable()
{
    std::map<int, std::string> table;
    const char* source = t52test::sourceRoot();
    std::ifstream in(std::filesystem::path(source != nullptr ? source : ".") / "README.md");
    std::string line;
    bool inTable = false;
    while (std::getline(in, line))
    {
        if (line.find("Ids a run may leave unpublished") != std::string::npos)
            inTable = true;
        else if (inTable && line.rfind("|", 0) != 0 && !table.empty())
            break;
        if (!inTable || line.rfind("|", 0) != 0)
            continue;
        // Each "<digits> `<KEY>`" of the row (read by hand: GCC's sanitizer build takes
        // std::regex's inlined state for uninitialised).
        for (std::size_t at = line.find(" `"); at != std::string::npos;
             at = line.find(" `", at + 2))
        {
            std::size_t digits = at;
            while (digits > 0 && std::isdigit(static_cast<unsigned char>(line[digits - 1])))
                --digits;
            const std::size_t close = line.find('`', at + 2);
            if (digits == at || close == std::string::npos)
                continue;
            const std::string key = line.substr(at + 2, close - at - 2);
            if (!key.empty() &&
                key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") == std::string::npos)
                table[std::stoi(line.substr(digits, at - digits))] = key;
        }
    }
    return table;
}

class ParameterOwnersRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    // The ids nothing published so far that the README's table does not give a reason for.
    std::set<int> unexplained()
    {
        static const std::map<int, std::string> table = readmeTable();
        std::set<int> ids;
        for (int id : PARI::CMsgPARParameterChanged::getUnpublishedWantedIds())
            if (table.count(id) == 0)
                ids.insert(id);
        return ids;
    }
    static std::string names(const std::set<int>& ids)
    {
        std::string text;
        for (int id : ids)
        {
            const char* name = PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(id));
            text += std::to_string(id) + " " + (name ? name : "?") + "\n";
        }
        return text;
    }

    // The card a deck shows, by index (-1: none).
    static int shownIndex(UIF::CUIFCardDeck* deck)
    {
        if (deck == nullptr)
            return -1;
        return t52process::shownCardIndex(deck);
    }
    // On the window thread: the setup page shown, the service menu card shown (-1: none, or a
    // test page), whether Sewing is the sub-application.
    int setupPage()
    {
        UICKR7::CUIWinSetup* window = mainApp->getSetup()->getWindow();
        return window != nullptr ? shownIndex(window->getPageDeck()) : -1;
    }
    UICKR7::CUIWinService* service() { return mainApp->getService()->getServiceWindow(); }
    int serviceMenu()
    {
        if (service() == nullptr || shownIndex(service()->getRootDeck()) != 0)
            return -1;
        return shownIndex(service()->getMenuDeck());
    }
    bool sewing() { return mainApp->getCurrentSubApp() == mainApp->getSewing(); }
    // The window-thread condition, read from the test's thread.
    bool holds(const std::function<bool()>& condition)
    {
        bool done = false;
        onWin([&] { done = condition(); });
        return done;
    }
    // The centres of the enabled, visible buttons shown on the menu card, in the machine screen's
    // coordinates, with the top-left corner of each.
    struct SButton
    {
        PegPoint centre;
        PegPoint corner;
    };
    std::vector<SButton> menuButtons(int card)
    {
        std::vector<SButton> buttons;
        onWin([&] {
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            UIF::CUIFCardDeck* deck = service()->getMenuDeck();
            for (UIF::CUIFWidget* widget :
                 UICKR7::CWindowDump::widgets(deck->getCards().at(card)->getWidget()))
            {
                auto* button = dynamic_cast<UIF::CUIFClickable*>(widget);
                if (button == nullptr || !button->isVisible() || !button->isEnabled())
                    continue;
                // Only what is on the screen: a card a deck does not show is not attached.
                bool shown = false;
                for (PegThing* up = button; up != nullptr && !shown; up = up->getParent())
                    shown = up == UICUtil::getWindowRoot();
                if (!shown)
                    continue;
                const PegRect r = button->mReal;
                buttons.push_back(
                    {PegPoint{static_cast<int16_t>((r.left + r.right) / 2 - screen.left),
                              static_cast<int16_t>((r.top + r.bottom) / 2 - screen.top)},
                     PegPoint{static_cast<int16_t>(r.left - screen.left),
                              static_cast<int16_t>(r.top - screen.top)}});
            }
        });
        return buttons;
    }
    // Touches until the condition, read on the window thread, holds (a touch the machine was
    // not ready for is repeated).
    bool touchUntil(PegPoint at, const std::function<bool()>& condition)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            touchScreen(at.x, at.y, 200);
            if (settle(condition, 1000))
                return true;
        }
        return false;
    }
};

// One run of the machine as its user goes through it; the ids left without an owner are only
// those the README's table gives a reason for. The card's autorun file then takes the machine,
// started again, into Service, whose every group and page is opened.
TEST_F(ParameterOwnersRoad, EveryParameterTheMachineReadsHasAnOwnerOrAReason)
{
    ASSERT_TRUE(bootStitchShown())
        << "the stitch loaded at Sewing's entry never reached the screen";
    // The zigzag touched and sewn with the pedal (pressed, then pressed again to release it).
    PegPoint cell{-1, -1};
    onWin([&] { cell = t52process::sewingGridCell(mainApp, "2"); });
    ASSERT_GE(cell.x, 0);
    touchScreen(cell.x, cell.y, 500);
    clickPanel(kPanelPedal, 2000);
    EXPECT_EQ(UMSI::CMsgUMSDriveState::getLastState(), 1) << "the pedal started the machine";
    clickPanel(kPanelPedal, 3000);
    // The clock popup opened and closed, a bobbin put on the winder and taken off, the stitch
    // categories and the history shown.
    touchScreen(kSewingClock.x, kSewingClock.y);
    touchScreen(kSewingClock.x, kSewingClock.y);
    clickPanel(kPanelBobbin, 500);
    clickPanel(kPanelBobbin, 500);
    for (int key : {501, 502, 503, 504, 505, 510, 522, 501})
        pressPanelKey(key, 0, 300);

    // The setup key, then each of the menu's eight page buttons (three rows of three, 90 x 50 at
    // x 20, 118 and 215 and y 13, 71 and 129, but for the test scripts' at the lower right, shown
    // only while the welcome text is the debug word) and back with the page's ESC or OK.
    pressPanelKey(508, 0, 500);
    ASSERT_TRUE(settle([&] { return setupPage() == 0; })) << "Setup's menu; mode " << lastMode();
    for (int16_t y : {38, 96, 154})
        for (int16_t x : {65, 163, 260})
        {
            if (x == 260 && y == 154)
                continue;
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            EXPECT_TRUE(touchUntil({x, y}, [&] { return setupPage() > 0; }));
            stepMs(300);
            const bool back = touchUntil({293, 213}, [&] { return setupPage() == 0; }) ||
                              touchUntil({243, 213}, [&] { return setupPage() == 0; });
            ASSERT_TRUE(back) << "no way back from the page; mode " << lastMode();
        }
    ASSERT_TRUE(touchUntil({293, 213}, [&] { return sewing(); })) << "Setup's ESC";

    // The embroidery key and back.
    pressPanelKey(507, 0, 1000);
    EXPECT_EQ(lastMode().substr(0, 2), "1/") << "the embroidery key";
    pressPanelKey(507, 0, 1000);
    EXPECT_TRUE(settle([&] { return sewing(); })) << "the embroidery key again; " << lastMode();

    // The panel's three presser feet: the stitch-regulator foot brings its screen, the 9 mm
    // foot takes the machine back to Sewing.
    clickPanel({157 + 36, 548 + 12}, 3000);
    EXPECT_TRUE(settle([&] { return lastMode().substr(0, 2) == "6/"; }, 5000))
        << "the stitch-regulator foot; " << lastMode();
    stepMs(1000);
    clickPanel({4 + 36, 548 + 12}, 2000);
    clickPanel({81 + 36, 548 + 12}, 2000);
    EXPECT_TRUE(settle([&] { return sewing(); }, 5000)) << "the 9 mm foot; " << lastMode();

    std::set<int> left = unexplained();

    // The user interface's own sets publish their parameters with the factory values, and so
    // does the lower-thread subsystem's set its monitor switch (89): all monitors off (until
    // Service, whose main menu switches the upper-thread monitor on). The machine controller's
    // set names the needle stepper's configured strategy (336), the sewing controller's shows
    // the tension as its value (418), and the 9 mm foot's set, the last foot mounted, gives the
    // machine's own top speed (352) and the constant pressure control (356).
    struct SOwned
    {
        int id;
        const char* value;
    };
    const SOwned owned[] = {{74, "35"},
                            {89, "0"},
                            {90, "0"},
                            {138, "\"English\""},
                            {142, "0"},
                            {181, "0"},
                            {212, "\"Universal\"\"Jeans\""},
                            {258, "70"},
                            {318, "100"},
                            {322, "1"},
                            {335, "-1"},
                            {336, "\"Default\""},
                            {340, "7"},
                            {341, "0"},
                            {342, "\"Alarm\""},
                            {343, "0"},
                            {344, "0"},
                            {345, "20"},
                            {352, "1200"},
                            {356, "0"},
                            {378, "\"Universal\""},
                            {379, "60 70 80"},
                            {380, "80"},
                            {396, "0"},
                            {418, "0"},
                            {425, "0"},
                            {500, "1.4"},
                            {501, "\"Polyester\"\"Cotton\""},
                            {502, "\"Polyester\""}};
    for (const SOwned& o : owned)
    {
        SCOPED_TRACE(o.id);
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(o.id);
        ASSERT_TRUE(PARI::CParameter::hasValue(p, PARI::TEMP, true));
        std::string text;
        p->getValue(PARI::TEMP, true)->toText(text);
        EXPECT_EQ(text.substr(0, std::string(o.value).size()), o.value);
    }

    // Service, from the card's autorun file at the next start.
    const std::filesystem::path data(WinFolders::getDataFolder());
    std::filesystem::create_directories(data / "PC_CARD" / "AppData");
    std::ofstream(data / "PC_CARD" / "AppData" / "autorun.xml", std::ios::trunc)
        << "<OBJECT>\n<autorunner ID=\"1 \" VERSION=\"0 \">\n<MainMode>\"Service\"</MainMode>\n"
           "<SubMode>\"Idle\"</SubMode>\n<Script>\"\"</Script>\n</autorunner>\n</OBJECT>\n";
    restartMachine([&] { return serviceMenu() == 0; });
    ASSERT_EQ(lastMode(), "2/1");

    // Every menu card the main menu's tiles open (the embroidery group's only on a machine with
    // an embroidery module, the service scripts' only in the debug state), the second sensors
    // menu and the test-sewing card; on each, every tile, and each page a tile opens left with
    // its OK or ESC.
    std::set<std::pair<int, int>> links;
    for (const auto& link : UICKR7::CUIWinServiceLayout::menuGraph())
        links.insert({link.from, link.x * 1000 + link.y});
    struct SVisit
    {
        std::vector<PegPoint> path; // from the main menu
        int card;
    };
    const std::vector<SVisit> visits = {
        {{{60, 59}}, 5},      {{{160, 59}}, 2},       {{{260, 59}}, 8},
        {{{260, 59}, {}}, 9}, {{{60, 107}}, 3},       {{{160, 107}}, 11},
        {{{260, 107}}, 4},    {{{260, 107}, {}}, 12}, {{{160, 155}}, 10}};
    std::set<int> pagesSeen;
    // From the main menu to the visit's card; a step without a point goes on with the menu
    // graph's button to the card.
    const auto goTo = [&](const SVisit& visit) {
        ASSERT_EQ(holds([&] { return serviceMenu() == 0; }), true);
        int at = 0;
        for (PegPoint step : visit.path)
        {
            if (step.x == 0 && step.y == 0)
                for (const auto& link : UICKR7::CUIWinServiceLayout::menuGraph())
                    if (link.from == at && link.to == visit.card)
                        for (const SButton& b : menuButtons(at))
                            // The adjustments' tiles stand in a deck 30 below the card's top.
                            if (b.corner.x == link.x &&
                                (b.corner.y == link.y || b.corner.y == link.y + 30))
                                step = b.centre;
            const int before = at;
            ASSERT_TRUE(touchUntil(step, [&] { return serviceMenu() != before; }));
            onWin([&] { at = serviceMenu(); });
        }
        ASSERT_EQ(at, visit.card);
    };
    for (const SVisit& visit : visits)
    {
        SCOPED_TRACE("menu card " + std::to_string(visit.card));
        goTo(visit);
        if (HasFatalFailure())
            return;
        const std::vector<SButton> tiles = menuButtons(visit.card);
        const auto corners = [](const std::vector<SButton>& buttons) {
            std::vector<std::pair<int, int>> list;
            for (const SButton& b : buttons)
                list.push_back({b.corner.x, b.corner.y});
            return list;
        };
        for (const SButton& tile : tiles)
        {
            if (links.count({visit.card, tile.corner.x * 1000 + tile.corner.y}) != 0)
                continue;
            // One touch: a second one could land on what the first brought up.
            touchScreen(tile.centre.x, tile.centre.y, 200);
            if (settle([&] { return lastMode() != "2/1"; }, 1000))
            {
                pagesSeen.insert(std::stoi(lastMode().substr(2)));
                stepMs(500);
                bool back = false;
                // The sewing pages of the service program show the sewing or stitch-regulator
                // screen, which the previous-mode key leaves; a service page its OK or ESC.
                if (!holds([&] { return mainApp->getCurrentSubApp() == mainApp->getService(); }))
                {
                    pressPanelKey(521, 0, 500);
                    back = settle([&] { return lastMode() == "2/1"; });
                }
                for (PegPoint out : {PegPoint{293, 213}, PegPoint{243, 213}, PegPoint{175, 213}})
                    if (!back)
                        back = touchUntil(out, [&] { return lastMode() == "2/1"; });
                if (!back)
                {
                    // A page the technician leaves only by switching the machine off (the
                    // stitch-regulator sewing of the adjustments without the foot): off and on.
                    for (int id : unexplained())
                        left.insert(id);
                    restartMachine([&] { return serviceMenu() == 0; });
                    goTo(visit);
                    if (HasFatalFailure())
                        return;
                    continue;
                }
                // A page may lead back to another menu card than the one it was opened from
                // (the test-sewing card's pages to the adjustments): the card again from there.
                if (!settle([&] { return serviceMenu() == visit.card; }))
                {
                    for (int card = -1, attempt = 0; attempt < 4; ++attempt)
                    {
                        onWin([&] { card = serviceMenu(); });
                        if (card == 0)
                            break;
                        touchScreen(293, 213, 300);
                    }
                    goTo(visit);
                    if (HasFatalFailure())
                        return;
                }
            }
            // A box the tile asked for is answered with its ESC; a card of the group's own deck
            // is left with the card's ESC, which shows the group's menu again.
            for (int attempt = 0; attempt < 3 && PegWindow::getModalRunCount() > 0; ++attempt)
                touchScreen(293, 213, 300);
            ASSERT_EQ(PegWindow::getModalRunCount(), 0) << "a box stays open";
            for (int attempt = 0; attempt < 3 && corners(menuButtons(visit.card)) != corners(tiles);
                 ++attempt)
                touchScreen(293, 213, 300);
            ASSERT_TRUE(corners(menuButtons(visit.card)) == corners(tiles))
                << "the group's menu does not come back";
        }
        // Back to the main menu, with each card's ESC (the second sensors menu's leads there
        // at once, the test-sewing card's to the adjustments).
        for (int card = visit.card; card != 0;)
        {
            ASSERT_TRUE(touchUntil({293, 213}, [&] { return serviceMenu() != card; }));
            onWin([&] { card = serviceMenu(); });
        }
    }
    EXPECT_GE(pagesSeen.size(), 40u) << "the service tiles opened few pages";

    for (int id : unexplained())
        left.insert(id);
    EXPECT_EQ(names(left), "") << "asked for and published by nothing, and not in the README";
}

// The customer's four records on Service page 1h (the service information menu's tile "h"):
// each row touched opens the keyboard box, the text typed on its keys and confirmed with its OK
// is the record, which the machine keeps: after a restart the page's rows show them again.
//
// The keyboard box (320 x 240): its first page of keys holds A to Z, eight to a row, each key 37
// x 37 at (4 + 39 column, 41 + 39 row); OK stands at 238, 198 (39 x 35). The page's rows are 311
// x 40 at (4, 22), (4, 65), (4, 108) and (4, 152).
TEST_F(ParameterOwnersRoad, TheCustomersFourRecordsAreEnteredOnPage1hAndKept)
{
    const std::filesystem::path data(WinFolders::getDataFolder());
    std::filesystem::create_directories(data / "PC_CARD" / "AppData");
    std::ofstream(data / "PC_CARD" / "AppData" / "autorun.xml", std::ios::trunc)
        << "<OBJECT>\n<autorunner ID=\"1 \" VERSION=\"0 \">\n<MainMode>\"Service\"</MainMode>\n"
           "<SubMode>\"Idle\"</SubMode>\n<Script>\"\"</Script>\n</autorunner>\n</OBJECT>\n";
    restartMachine([&] { return serviceMenu() == 0; });
    const char* const records[4] = {"ANNA", "MEIER", "BERN", "ZUG"};
    const PegPoint rows[4] = {{159, 42}, {159, 85}, {159, 128}, {159, 172}};
    const auto openPage = [&] {
        ASSERT_TRUE(touchUntil({60, 59}, [&] { return serviceMenu() == 5; }));
        PegPoint tile{-1, -1};
        for (const SButton& b : menuButtons(5))
            if (b.corner.x == 132 && b.corner.y == 85)
                tile = b.centre;
        ASSERT_GE(tile.x, 0) << "no tile h";
        touchScreen(tile.x, tile.y, 300);
    };
    const auto shownText = [&](int row) {
        std::string text;
        onWin([&] {
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            for (UIF::CUIFWidget* widget : UICKR7::CWindowDump::widgets(service()->getRoot()))
            {
                auto* button = dynamic_cast<UIF::CUIFClickable*>(widget);
                UIF::CUIFPresentationModel* model = button ? button->getModel() : nullptr;
                UIF::IUIFTextProvider* shown = model ? model->getTextProvider() : nullptr;
                if (shown != nullptr && shown->getText() != nullptr &&
                    button->mReal.left - screen.left == 4 &&
                    button->mReal.top - screen.top == rows[row].y - 20)
                    text = shown->getText();
            }
        });
        return text;
    };
    openPage();
    for (int row = 0; row < 4; ++row)
    {
        SCOPED_TRACE(records[row]);
        touchScreen(rows[row].x, rows[row].y, 300);
        ASSERT_TRUE(settle([] { return PegWindow::getModalRunCount() > 0; })) << "no keyboard";
        for (const char* letter = records[row]; *letter != '\0'; ++letter)
        {
            const int index = *letter - 'A';
            touchScreen(4 + 39 * (index % 8) + 18, 41 + 39 * (index / 8) + 18, 100);
        }
        touchScreen(238 + 19, 198 + 17, 300);
        ASSERT_TRUE(settle([] { return PegWindow::getModalRunCount() == 0; })) << "OK";
        const PARI::CParameterPtr p =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_CUSTOMER_DATA_1 + row);
        ASSERT_TRUE(PARI::CParameter::hasValue(p, PARI::TEMP, true));
        EXPECT_EQ(p->getValue(PARI::TEMP, true)->getString(), records[row]);
        EXPECT_EQ(shownText(row), records[row]);
    }

    restartMachine([&] { return serviceMenu() == 0; });
    openPage();
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(shownText(row), records[row]) << "after the restart";
}

// Every row of the README's table names the key of its id.
TEST(ParameterOwnersTable, EachRowNamesItsIdsKey)
{
    const std::map<int, std::string> table = readmeTable();
    ASSERT_FALSE(table.empty()) << "no table in the README";
    for (const auto& [id, name] : table)
    {
        const char* key = PARI::CParameterKeyTable::getNameById(static_cast<int16_t>(id));
        EXPECT_EQ(name, key != nullptr ? key : "?") << id;
    }
}

// The program itself lists, on its boot log before the closing line, what nothing published;
// the ids the user interface's sets own are never among them.
TEST(ParameterOwnersProgram, TheBootLogListsTheParametersNothingPublished)
{
    t52process::CMachineCopy machine;
    std::string log;
    ASSERT_EQ(machine.bootAndTerminate(log), 0) << log;
    const std::string prefix = "boot: parameters never published: ";
    const size_t at = log.find(prefix);
    ASSERT_NE(at, std::string::npos) << log;
    const std::string listed =
        log.substr(at + prefix.size(), log.find('\n', at) - at - prefix.size());
    EXPECT_LT(at, log.find("boot: SYM terminated")) << "before the closing line";
    for (const char* owned :
         {"TAV_CLOCK_ALARM_ACTIVE", "TAV_SEWING_LIGHT_IS_ON", "TAV_BOBBIN_WINDER_IS_ACTIVATED",
          "TAV_CURRENT_LANGUAGE", "TAV_GUI_STYLE", "TAV_DISPLAY_CONTRAST",
          "SEW_MAX_HISTORY_STITCHES", "TAV_NEEDLE_TYPE_CURRENT"})
        EXPECT_EQ(listed.find(owned), std::string::npos) << owned << " in " << listed;
}

} // namespace parameterownersroadtest
