// The whole-machine check of parameter owners. Every public parameter that something of the
// running machine subscribes to or reads must be published by an owner; the machine keeps which
// ids were asked for and lists those nothing published (on the boot log at its end, and through
// the parameter-changed cache for a test in its process).
//
// In this process the machine is booted and used as its user uses it, with each presser foot the
// panel mounts (5 mm, 9 mm and the stitch-regulator foot): in Sewing the zigzag touched and sewn
// with the pedal, the clock popup, the bobbin winder, the column keys, the setup key and each page
// of the setup menu, the embroidery key; the stitch-regulator foot brings its screen, sewn with
// the pedal, its pages, its sub-mode keys and its help key. Then, booted again with the Control
// key held, Service with each foot: every group of the service menu and every tile, each leading
// where the service program's menu structure says (the table below); then the production test,
// booted from its configuration file on the card. Every id left without an owner by any run must
// be one of the README's table of the ids a run may leave unpublished, each with the reason it is
// left. The ids the user interface's own sets own are published with their factory values.
//
// The road touches once and waits for the screen the touch leads to: a touch the machine ignores
// fails, naming the screen it should have shown.
#include "cmake/TestSourceRoot.h"
#include "tests/RoadTestSupport.h"
#include "tests/ShownWidgetTools.h"
#include "tests/T52UserInterfaceTools.h"

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CParameterKeyTable.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EParameterLayer.h"
#include "platform/peg/PegWindow.h"
#include "platform/win/WinFolders.h"
#include "platform/win/WinKeyState.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CUISubAppZLT.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"
#include "ui_subapps/UICKR7/CUIWinZLT.h"
#include "ui_subapps/UICSew/CUICSewControl.h"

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

// The panel's three presser-foot buttons (4, 81 and 157, 548, each 72 x 24), in the order the
// service tour mounts them: the stitch-regulator foot first, as the technician who finds the
// machine with it meets Service.
struct SFoot
{
    const char* name;
    PegPoint button;
    bool stitchRegulator;
};
const SFoot kZltFoot{"ZLT", {157 + 36, 548 + 12}, true};
const SFoot k5mmFoot{"5 mm", {4 + 36, 548 + 12}, false};
const SFoot k9mmFoot{"9 mm", {81 + 36, 548 + 12}, false};

// Where a tile of a service menu card leads.
enum class ELeads
{
    Nothing, // a blank tile, or one the menu gives no action
    Page,    // the test page of a service sub-mode, left with its ESC (or its OK)
    Sewing,  // a sewing screen the service program shows, left with the previous-mode key
    Card,    // a card of the group's own deck, left with its ESC
    Popup,   // a window over the screen, left with its ESC
    Toggle,  // a key that switches a parameter, touched again to switch it back
};
struct STile
{
    int card;        // the menu card
    int16_t x, y;    // the tile's top-left corner on the screen
    const char* key; // its letter
    ELeads leads;
    int to;             // the sub-mode of a page or a sewing screen, the parameter of a toggle
    const char* screen; // the screen it leads to, by its title
};

// The service menu's tiles and where each leads, from the menu structure of the service
// program: the menu graph of the main menu's tiles (taken from CUIWinServiceLayout::menuGraph,
// not repeated here) and each group's menu table. The corners are the tables' places plus the
// offset of the deck that holds them: 4 Signals' tiles stand in a tile deck at y 30 of the card,
// 6 Adjustments' tiles in the group's deck at y 30; every other group's tiles stand in the card.
// The Embroidery group (card 1) is shown only with an embroidery module, the script lists (cards
// 6 and 7) only in the debug state: this machine has neither. 5 Motors' tiles "d" and "i" are
// shown only with the dual feed and the sideways motion registered, which this machine has not.
const STile kTiles[] = {
    // 1 Service Info (card 5): a to j lead to the group deck's cards, f to its page; the third
    // row's five tiles are blank (two of them, at 192 and 252, under no letter at all).
    {5, 12, 32, "a", ELeads::Card, 5, "1a) Information"},
    {5, 72, 32, "b", ELeads::Card, 6, "1b) Versions"},
    {5, 132, 32, "c", ELeads::Card, 7, "1c) Operation Times"},
    {5, 192, 32, "d", ELeads::Card, 8, "1d) Stitch Counter"},
    {5, 252, 32, "e", ELeads::Card, 9, "1e) ZLT (Attach ZLT Foot)"},
    {5, 12, 85, "f", ELeads::Page, 24, "1f) Lubricate Service"},
    {5, 72, 85, "g", ELeads::Card, 1, "1g Save- Load Settings"},
    {5, 132, 85, "h", ELeads::Card, 4, "1h) Customer Information"},
    {5, 193, 86, "i", ELeads::Card, 3, "1i) Dealer Information"},
    {5, 252, 85, "j", ELeads::Card, 2, "Log"},
    {5, 12, 138, "blank", ELeads::Nothing, 0, "1 Service Info"},
    {5, 72, 138, "blank", ELeads::Nothing, 0, "1 Service Info"},
    {5, 132, 138, "blank", ELeads::Nothing, 0, "1 Service Info"},
    {5, 192, 138, "blank", ELeads::Nothing, 0, "1 Service Info"},
    {5, 252, 138, "blank", ELeads::Nothing, 0, "1 Service Info"},
    // 2 Display (card 2); "g" is the clock key, which opens the clock window.
    {2, 12, 32, "a", ELeads::Page, 27, "2a Display"},
    {2, 72, 32, "b", ELeads::Page, 28, "2b Display"},
    {2, 132, 32, "c", ELeads::Page, 30, "dark screen"},
    {2, 192, 32, "d", ELeads::Page, 29, "bright screen"},
    {2, 252, 32, "e", ELeads::Page, 34, "2e Test RGB-Display"},
    {2, 12, 89, "f", ELeads::Page, 33, "2f Keyboard Lights"},
    {2, 72, 89, "g", ELeads::Popup, 0, "the clock window"},
    {2, 132, 89, "h", ELeads::Page, 31, "2h Light"},
    // 3 Sensors (card 8); "g" is a link of the menu graph (to 3g Sensors, card 9).
    {8, 6, 30, "a", ELeads::Page, 66, "3a Dual Feed Switch"},
    {8, 71, 30, "b", ELeads::Page, 59, "3b Overlift Presser Foot Switch"},
    {8, 136, 30, "c", ELeads::Page, 56, "3c Light Barrier Thread Tension"},
    {8, 208, 30, "d", ELeads::Page, 63, "3d Thread Preload Sensor"},
    {8, 6, 81, "e", ELeads::Page, 60, "3e Lower Swivel Position"},
    {8, 208, 85, "f", ELeads::Page, 61, "3f Bobbin Winder Fill Level"},
    {8, 127, 164, "h", ELeads::Page, 57, "3h Light Barrier Console Motor"},
    {8, 208, 177, "i", ELeads::Page, 58, "3i Knee Lever Switch"},
    // 3g Sensors (card 9); its zoom-out key is a link back to card 8.
    {9, 25, 54, "j", ELeads::Page, 65, "3j Hook Swing Position"},
    {9, 108, 54, "k", ELeads::Page, 45, "3k Lower Bobbin"},
    {9, 25, 123, "l", ELeads::Page, 64, "3l Bobbin Case Cover Position"},
    // 4 Signals (card 3); "e" has no action.
    {3, 12, 32, "a", ELeads::Page, 36, "4a Signals"},
    {3, 72, 32, "b", ELeads::Page, 37, "4b Buttons"},
    {3, 132, 32, "c", ELeads::Page, 38, "4c Start-Stop Unit"},
    {3, 191, 32, "d", ELeads::Page, 39, "4d Foot Control"},
    {3, 251, 32, "e", ELeads::Nothing, 0, "4 Signals"},
    {3, 12, 85, "f", ELeads::Page, 46, "4f Upper Thread"},
    {3, 72, 85, "g", ELeads::Page, 47, "4g ZLT Sensor"},
    {3, 132, 85, "h", ELeads::Page, 49, "4h Signals / Sensors"},
    {3, 191, 85, "i", ELeads::Page, 32, "4i Speaker"},
    {3, 251, 85, "j", ELeads::Page, 51, "4j USB Host Interface"},
    {3, 12, 138, "k", ELeads::Page, 82, "4k Magnet"},
    {3, 72, 138, "l", ELeads::Page, 48, "4l Optical Foot Sensor"},
    {3, 132, 138, "m", ELeads::Page, 55, "4m Presser Foot Interface"},
    // 5 Motors (card 11).
    {11, 8, 30, "a", ELeads::Page, 68, "5a Motoric"},
    {11, 70, 30, "b", ELeads::Page, 73, "5b PFP"},
    {11, 132, 30, "c", ELeads::Page, 71, "5c Motoric"},
    {11, 101, 96, "e", ELeads::Page, 75, "5e Motoric"},
    {11, 210, 79, "f", ELeads::Page, 81, "5f Motoric"},
    {11, 210, 128, "g", ELeads::Page, 67, "5g Motoric"},
    {11, 102, 164, "h", ELeads::Page, 72, "5h CNS"},
    // 6 Adjustments (card 4); "a" is a link of the menu graph (to 6a Test Sewing, card 12);
    // "n" shows the stitch-regulator screen in place of a service page.
    {4, 72, 32, "b", ELeads::Page, 89, "6b Balance Adjustment"},
    {4, 132, 32, "c", ELeads::Page, 90, "6c Adjustments"},
    {4, 192, 32, "d", ELeads::Page, 84, "6d Test Thread Cutter"},
    {4, 252, 32, "e", ELeads::Page, 94, "6e Calibrate Presser Foot Height"},
    {4, 12, 85, "f", ELeads::Page, 96, "6f Reset Thread Tensions"},
    {4, 72, 85, "g", ELeads::Page, 99, "6g Reset All Settings"},
    {4, 132, 85, "h", ELeads::Page, 104, "6h Calibrate TTA"},
    {4, 192, 85, "i", ELeads::Page, 85, "6i Test Threader"},
    {4, 252, 85, "j", ELeads::Page, 102, "6j Adjust Thread Tension"},
    {4, 12, 138, "k", ELeads::Page, 86, "6k Test Hook Swing"},
    {4, 72, 138, "l", ELeads::Page, 78, "6l Calibrate Start-Stop Unit"},
    {4, 132, 138, "m", ELeads::Page, 79, "6m Start/Stop Unit"},
    {4, 192, 138, "n", ELeads::Sewing, 6, "the stitch-regulator screen"},
    {4, 252, 138, "o", ELeads::Page, 87, "6o Calibrate CNS"},
    // 6a Test Sewing (card 12): "a" starts user sewing, the eye key (89, 6 in the panel at 138,
    // 83) switches the upper-thread monitor.
    {12, 60, 85, "a", ELeads::Sewing, 88, "Loading stitch program..."},
    {12, 227, 89, "eye", ELeads::Toggle, PARI::TAV_UPPER_THREAD_MONITOR_IS_ON, "6a Test Sewing"},
};

// The pages a technician may be kept on, each with why: a page named here may offer no way out
// but switching the machine off, which the tour then does (Control held, back to Service). Every
// other page must be left as it says. None may today: the stitch-regulator sewing of the
// adjustments (tile "n") without that foot, once left only so, shows its screen under a box;
// the box's key and then the previous-mode key lead back to the service menu.
struct STrap
{
    int subMode;
    bool withStitchRegulatorFoot; // kept only with (true) or only without (false) that foot
    const char* why;
};
const std::vector<STrap> kTraps = {};

class ParameterOwnersRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void SetUp() override
    {
        PARI::CMsgPARParameterChanged::forgetLastParameters();
        t52process::CBootedUserInterfaceTest::SetUp();
    }
    void TearDown() override
    {
        WinKeyState::set(WinKeyState::VK_CONTROL_KEY, false);
        t52process::CBootedUserInterfaceTest::TearDown();
    }
    // Each run starts, as the program does, with no parameter published and none asked for, so
    // that what one run published hides nothing of the next; the ids it left are taken first.
    void onTerminated() override { PARI::CMsgPARParameterChanged::forgetLastParameters(); }
    void restartKeeping(std::set<int>& left, const std::function<bool()>& ready)
    {
        for (int id : unexplained())
            left.insert(id);
        restartMachine(ready);
    }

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
    static float published(int id, float none = -1000.0F)
    {
        const PARI::CParameterPtr p = PARI::CMsgPARParameterChanged::getLastParameter(id);
        return PARI::CParameter::hasValue(p, PARI::TEMP, true)
                   ? p->getValue(PARI::TEMP, true)->getFloat()
                   : none;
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
        return window != nullptr && mainApp->getCurrentSubApp() == mainApp->getSetup()
                   ? shownIndex(window->getPageDeck())
                   : -1;
    }
    UICKR7::CUIWinService* service() { return mainApp->getService()->getServiceWindow(); }
    int serviceMenu()
    {
        if (mainApp->getCurrentSubApp() != mainApp->getService() || service() == nullptr ||
            service()->getRootDeck() == nullptr || shownIndex(service()->getRootDeck()) != 0)
            return -1;
        return shownIndex(service()->getMenuDeck());
    }
    bool sewing() { return mainApp->getCurrentSubApp() == mainApp->getSewing(); }
    bool stitchRegulator() { return mainApp->getCurrentSubApp() == mainApp->getZLT(); }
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
        onWin([&] { buttons = menuButtonsHere(card); });
        return buttons;
    }
    // The same, on the window thread.
    std::vector<SButton> menuButtonsHere(int card)
    {
        std::vector<SButton> buttons;
        [&] {
            if (serviceMenu() < 0)
                return;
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
        }();
        return buttons;
    }
    static std::vector<std::pair<int, int>> corners(const std::vector<SButton>& buttons)
    {
        std::vector<std::pair<int, int>> list;
        for (const SButton& b : buttons)
            list.push_back({b.corner.x, b.corner.y});
        return list;
    }
    // Whether an enabled key is shown at the point of the machine's screen: the last visible
    // clickable over it, in drawing order, on the window root. Window thread.
    static bool keyShownAt(PegPoint at)
    {
        PegThing* root = UICUtil::getWindowRoot();
        const int16_t x = static_cast<int16_t>(root->mReal.left + at.x);
        const int16_t y = static_cast<int16_t>(root->mReal.top + at.y);
        UIF::CUIFClickable* last = nullptr;
        t52process::forEachShown([&](PegThing* thing) {
            const PegRect& r = thing->mReal;
            auto* key = dynamic_cast<UIF::CUIFClickable*>(thing);
            if (key != nullptr && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
                last = key;
        });
        return last != nullptr && last->isEnabled();
    }
    // Where the machine stands, for a failure's message.
    std::string where()
    {
        std::string text = "mode " + lastMode();
        onWin([&] {
            text += serviceMenu() >= 0  ? ", service menu card " + std::to_string(serviceMenu())
                    : sewing()          ? ", Sewing"
                    : stitchRegulator() ? ", the stitch regulator"
                    : setupPage() >= 0  ? ", Setup page " + std::to_string(setupPage())
                                        : "";
        });
        return text;
    }
    // One touch, then the screen it leads to, waited for (ms of machine time): a touch the
    // machine ignored fails, naming the screen.
    void touchFor(PegPoint at, const std::string& screen, const std::function<bool()>& shown,
                  int ms = 3000)
    {
        touchScreen(at.x, at.y, 100);
        ASSERT_TRUE(settle(shown, ms)) << "the touch at " << at.x << ", " << at.y
                                       << " did not lead to " << screen << "; " << where();
    }
    // A panel key, then the screen it leads to.
    void keyFor(int code, const std::string& screen, const std::function<bool()>& shown,
                int ms = 3000)
    {
        pressPanelKey(code, 0, 100);
        ASSERT_TRUE(settle(shown, ms))
            << "key " << code << " did not lead to " << screen << "; " << where();
    }
    // A panel control other than a key, then the state it leads to.
    void clickFor(PegPoint at, const std::string& state, const std::function<bool()>& reached,
                  int ms = 5000)
    {
        clickPanel(at, 100);
        ASSERT_TRUE(settle(reached, ms)) << "the panel's control at " << at.x << ", " << at.y
                                         << " did not lead to " << state << "; " << where();
    }
    // The page's way out: its ESC, else its OK (223 or 273, 196 of the dialog bar, a box's at the
    // same places), waited for while the page runs (a test hides its ESC until it has ended),
    // then touched once.
    void leaveBy(const std::string& screen, const std::function<bool()>& left, int ms = 3000)
    {
        const PegPoint esc{273 + 20, 196 + 17};
        const PegPoint ok{223 + 20, 196 + 17};
        PegPoint key{-1, -1};
        ASSERT_TRUE(settle(
            [&] {
                key = keyShownAt(esc) ? esc : keyShownAt(ok) ? ok : PegPoint{-1, -1};
                return key.x >= 0;
            },
            60000))
            << screen << " offers neither ESC nor OK; " << where();
        touchFor(key, "the way out of " + screen, left, ms);
    }
    // The trap the table allows for the sub-mode with the foot, or none.
    static const STrap* trapFor(int subMode, const SFoot& foot)
    {
        for (const STrap& trap : kTraps)
            if (trap.subMode == subMode && trap.withStitchRegulatorFoot == foot.stitchRegulator)
                return &trap;
        return nullptr;
    }
    // The foot mounted with the panel's button, once the machine has it: the stitch-regulator
    // foot once its control reports it installed, another once it reports none and the panel's
    // button shows the foot on.
    void mount(const SFoot& foot, const std::function<bool()>& screen = nullptr)
    {
        clickFor(
            foot.button, std::string("the ") + foot.name + " foot mounted",
            [&] {
                const bool installed = published(PARI::ZLT_PRESSER_FOOT_INSTALLED, 0.0F) > 0.5F;
                if (foot.stitchRegulator != installed)
                    return false;
                if (foot.stitchRegulator)
                    return true;
                PegThing* t = UIF::getPresentationManager()->findLowestAt(foot.button);
                auto* widget = dynamic_cast<UIF::CUIFWidget*>(t);
                return widget != nullptr && widget->getVisualState() == UIF::eVisualHighlighted;
            },
            10000);
        if (screen)
        {
            ASSERT_TRUE(settle(screen, 8000))
                << "the " << foot.name << " foot's screen; mode " << lastMode();
        }
    }

    // The centre of the stitch-regulator window's widget of the row, on the screen.
    PegPoint zltKey(int row)
    {
        PegPoint at{-1, -1};
        onWin([&] {
            UIF::CUIFWidget* widget = mainApp->getZLT()->getWindow()->getWidget(row);
            const PegRect screen = UICUtil::getWindowRoot()->mReal;
            at = {
                static_cast<int16_t>((widget->mReal.left + widget->mReal.right) / 2 - screen.left),
                static_cast<int16_t>((widget->mReal.top + widget->mReal.bottom) / 2 - screen.top)};
        });
        return at;
    }
    // The card the stitch-regulator window's deck of the row shows. Window thread.
    int zltCard(int row)
    {
        return shownIndex(
            dynamic_cast<UIF::CUIFCardDeck*>(mainApp->getZLT()->getWindow()->getWidget(row)));
    }

    void sewingRoad();
    void setupRoad(const std::function<bool()>& home, const std::string& homeName);
    void stitchRegulatorRoad();
    void serviceTour(const SFoot& foot, std::set<int>& pagesSeen, std::set<int>& left);
};

// In Sewing: the zigzag touched and sewn with the pedal (pressed, then pressed again to release
// it), the clock window opened and left with its ESC, a bobbin put on the winder and taken off,
// the stitch categories of the column keys, the embroidery key and back.
void ParameterOwnersRoad::sewingRoad()
{
    PegPoint cell{-1, -1};
    onWin([&] { cell = t52process::sewingGridCell(mainApp, "2"); });
    ASSERT_GE(cell.x, 0) << "no zigzag on the sewing screen";
    UICSew::CUICSewControl* control = mainApp->getSewing()->getControl();
    ASSERT_NO_FATAL_FAILURE(touchFor(cell, "the zigzag selected", [&] {
        return !control->getCurrentEntry().isNull() &&
               control->getCurrentEntry()->getName() == "2.xml";
    }));
    // The zigzag's first stitch placed: its steppers stand.
    t52road::steppersAtRest();
    ASSERT_NO_FATAL_FAILURE(clickFor(kPanelPedal, "the machine sewing",
                                     [] { return UMSI::CMsgUMSDriveState::getLastState() == 1; }));
    stepMs(1000);
    ASSERT_NO_FATAL_FAILURE(clickFor(kPanelPedal, "the machine stopped",
                                     [] { return UMSI::CMsgUMSDriveState::getLastState() == 0; }));
    const int screens = rootChildren();
    ASSERT_NO_FATAL_FAILURE(touchFor(kSewingClock, "the clock window", [&] {
        int count = 0;
        for (PegThing* c = UICUtil::getWindowRoot()->getFirstChild(); c; c = c->getNext())
            ++count;
        return count > screens;
    }));
    ASSERT_NO_FATAL_FAILURE(leaveBy("the clock window", [&] {
        int count = 0;
        for (PegThing* c = UICUtil::getWindowRoot()->getFirstChild(); c; c = c->getNext())
            ++count;
        return count == screens;
    }));
    for (float on : {1.0F, 0.0F})
        ASSERT_NO_FATAL_FAILURE(clickFor(kPanelBobbin, "the bobbin winder", [&] {
            return published(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED) == on;
        }));
    // The column keys 501 to 505 give categories 1 to 5 and 510 the personal programs (6), each
    // its listing; 522 the sewing history (selection type 7).
    const std::pair<int, int> keys[] = {{501, 1}, {502, 2}, {503, 3}, {504, 4},
                                        {505, 5}, {510, 6}, {522, 0}, {501, 1}};
    for (const auto& [key, category] : keys)
        ASSERT_NO_FATAL_FAILURE(keyFor(
            key,
            category == 0 ? std::string("the history") : "category " + std::to_string(category),
            [&, category = category] {
                return category == 0 ? control->getPatternSelectionType() == 7
                                     : control->getStitchCategory() == category &&
                                           control->getPatternSelectionType() != 7;
            }));

    ASSERT_NO_FATAL_FAILURE(keyFor(
        507, "Embroidery", [] { return lastMode().substr(0, 2) == "1/"; }, 5000));
    ASSERT_NO_FATAL_FAILURE(keyFor(
        507, "Sewing", [&] { return sewing(); }, 5000));
}

// The setup key, then each of the menu's page keys (90 x 50), and back with the page's ESC or OK
// (the test scripts' key, at 216, 129, shows only while the welcome text is the debug word); then
// the menu's ESC back to where the setup key was pressed.
void ParameterOwnersRoad::setupRoad(const std::function<bool()>& home, const std::string& homeName)
{
    ASSERT_NO_FATAL_FAILURE(keyFor(508, "Setup's menu", [&] { return setupPage() == 0; }));
    struct SPage
    {
        int16_t x, y;
        int card;
        const char* name;
    };
    const SPage pages[] = {
        {20, 13, 1, "display settings"},  {20, 71, 2, "touch calibration"},
        {118, 13, 3, "sewing settings"},  {215, 13, 4, "machine page"},
        {215, 71, 5, "reset and delete"}, {118, 71, 6, "messages and audio"},
        {20, 129, 8, "software update"},  {118, 129, 10, "feed-dog cleaning"},
    };
    for (const SPage& page : pages)
    {
        SCOPED_TRACE(page.name);
        ASSERT_NO_FATAL_FAILURE(touchFor(
            {static_cast<int16_t>(page.x + 45), static_cast<int16_t>(page.y + 25)},
            std::string("Setup's ") + page.name, [&] { return setupPage() == page.card; }));
        stepMs(300);
        ASSERT_NO_FATAL_FAILURE(
            leaveBy(std::string("Setup's ") + page.name, [&] { return setupPage() == 0; }));
    }
    ASSERT_NO_FATAL_FAILURE(leaveBy("Setup's menu, " + homeName, home));
}

// The stitch-regulator screen: its second stitch touched in its list, sewn with the pedal; the
// tension, pressure, needle and stitch settings pages opened and left with their ESC; the
// sub-mode keys (free-hand and back); the help key and the help page's ESC.
void ParameterOwnersRoad::stitchRegulatorRoad()
{
    using UICKR7::CUIWinZLT;
    const CUIWinZLT::SRows& rows = CUIWinZLT::rows();
    ASSERT_NO_FATAL_FAILURE(clickFor(kPanelPedal, "the stitch regulator sewing",
                                     [] { return UMSI::CMsgUMSDriveState::getLastState() == 1; }));
    stepMs(1000);
    ASSERT_NO_FATAL_FAILURE(clickFor(kPanelPedal, "the stitch regulator stopped",
                                     [] { return UMSI::CMsgUMSDriveState::getLastState() == 0; }));
    struct SPage
    {
        int key;
        int page;
        int esc;
        const char* name;
    };
    const SPage pages[] = {
        {rows.tensionButton, CUIWinZLT::ePageTension, rows.tensionEsc, "the tension page"},
        {rows.pressureButton, CUIWinZLT::ePagePressure, rows.pressureEsc, "the pressure page"},
        {rows.securityButton, CUIWinZLT::ePageNeedle, rows.needleEsc, "the needle page"},
        {rows.stitchDisplay, CUIWinZLT::ePageStitchSettings, rows.settingsEsc,
         "the stitch settings"},
    };
    for (const SPage& page : pages)
    {
        ASSERT_NO_FATAL_FAILURE(touchFor(zltKey(page.key), page.name,
                                         [&] { return zltCard(rows.pageDeck) == page.page; }));
        ASSERT_NO_FATAL_FAILURE(touchFor(zltKey(page.esc), "the stitch-regulator sewing page", [&] {
            return zltCard(rows.pageDeck) == CUIWinZLT::ePageSewing;
        }));
    }
    ASSERT_NO_FATAL_FAILURE(
        touchFor(zltKey(rows.zltOnButton), "free-hand sewing", [] { return lastMode() == "6/5"; }));
    ASSERT_NO_FATAL_FAILURE(touchFor(zltKey(rows.zltOffButton), "stitch-regulator sewing",
                                     [] { return lastMode() == "6/6"; }));
    ASSERT_NO_FATAL_FAILURE(keyFor(509, "the stitch regulator's help page",
                                   [&] { return zltCard(rows.helpDeck) == 1; }));
    ASSERT_NO_FATAL_FAILURE(touchFor(zltKey(rows.helpEsc), "the stitch-regulator pages",
                                     [&] { return zltCard(rows.helpDeck) == 0; }));
}

// Service with the foot mounted: every menu card the main menu's tiles open (the second sensors
// menu and the test-sewing card through the tiles of their groups), and on each every tile, which
// must lead where the table says and be left as the screen it leads to offers. A page that keeps
// the technician must be one the trap table names: the machine is switched off and on there.
void ParameterOwnersRoad::serviceTour(const SFoot& foot, std::set<int>& pagesSeen,
                                      std::set<int>& left)
{
    SCOPED_TRACE(std::string("Service with the ") + foot.name + " foot");
    std::set<std::pair<int, int>> links;
    for (const auto& link : UICKR7::CUIWinServiceLayout::menuGraph())
        links.insert({link.from, link.x * 1000 + link.y});
    // The cards, each with its way from the main menu through the menu graph.
    const std::vector<std::vector<int>> visits = {{5},  {2}, {8},     {8, 9}, {3},
                                                  {11}, {4}, {4, 12}, {10}};
    // From the main menu along the menu graph to the last card of the way.
    const auto goTo = [&](const std::vector<int>& way) {
        ASSERT_TRUE(settle([&] { return serviceMenu() == 0; })) << "the main menu";
        int at = 0;
        for (int card : way)
        {
            PegPoint step{-1, -1};
            for (const auto& link : UICKR7::CUIWinServiceLayout::menuGraph())
                if (link.from == at && link.to == card)
                    for (const SButton& b : menuButtons(at))
                        // The adjustments' tiles stand in a deck 30 below the card's top.
                        if (b.corner.x == link.x &&
                            (b.corner.y == link.y || b.corner.y == link.y + 30))
                            step = b.centre;
            ASSERT_GE(step.x, 0) << "no tile from menu card " << at << " to " << card;
            ASSERT_NO_FATAL_FAILURE(touchFor(step, "menu card " + std::to_string(card),
                                             [&] { return serviceMenu() == card; }));
            at = card;
        }
    };
    // Back to the main menu with each card's ESC (the second sensors menu's leads there at once,
    // the test-sewing card's to the adjustments).
    const auto goHome = [&](int card) {
        while (card != 0)
        {
            const int from = card;
            ASSERT_NO_FATAL_FAILURE(leaveBy("the ESC of menu card " + std::to_string(from), [&] {
                return serviceMenu() >= 0 && serviceMenu() != from;
            }));
            onWin([&] { card = serviceMenu(); });
        }
    };
    for (const std::vector<int>& way : visits)
    {
        const int card = way.back();
        SCOPED_TRACE("menu card " + std::to_string(card));
        ASSERT_NO_FATAL_FAILURE(goTo(way));
        const std::vector<SButton> shown = menuButtons(card);
        // Every tile shown is the table's or the menu graph's, and every tile of the table shown.
        std::set<std::pair<int, int>> listed;
        for (const STile& tile : kTiles)
            if (tile.card == card)
                listed.insert({tile.x, tile.y});
        for (const SButton& b : shown)
            EXPECT_TRUE(listed.count({b.corner.x, b.corner.y}) != 0 ||
                        links.count({card, b.corner.x * 1000 + b.corner.y}) != 0 ||
                        links.count({card, b.corner.x * 1000 + b.corner.y - 30}) != 0)
                << "a tile at " << b.corner.x << ", " << b.corner.y << " the menu does not have";
        for (const STile& tile : kTiles)
        {
            if (tile.card != card)
                continue;
            SCOPED_TRACE(std::string("tile \"") + tile.key + "\"");
            PegPoint at{-1, -1};
            for (const SButton& b : shown)
                if (b.corner.x == tile.x && b.corner.y == tile.y)
                    at = b.centre;
            ASSERT_GE(at.x, 0) << "the tile is not shown";
            const std::string screen = tile.screen;
            switch (tile.leads)
            {
            case ELeads::Nothing:
            {
                const std::vector<std::pair<int, int>> before = corners(shown);
                touchScreen(at.x, at.y, 500);
                EXPECT_EQ(lastMode(), "2/1");
                EXPECT_TRUE(corners(menuButtons(card)) == before) << "the tile changed the menu";
                EXPECT_EQ(PegWindow::getModalRunCount(), 0) << "the tile opened a box";
                break;
            }
            case ELeads::Card:
                ASSERT_NO_FATAL_FAILURE(touchFor(at, screen, [&] {
                    return serviceMenu() == card &&
                           corners(menuButtonsHere(card)) != corners(shown);
                }));
                ASSERT_NO_FATAL_FAILURE(leaveBy(screen, [&] {
                    return serviceMenu() == card &&
                           corners(menuButtonsHere(card)) == corners(shown);
                }));
                break;
            case ELeads::Popup:
            {
                const int screens = rootChildren();
                const auto count = [] {
                    int n = 0;
                    for (PegThing* c = UICUtil::getWindowRoot()->getFirstChild(); c;
                         c = c->getNext())
                        ++n;
                    return n;
                };
                ASSERT_NO_FATAL_FAILURE(touchFor(at, screen, [&] { return count() > screens; }));
                ASSERT_NO_FATAL_FAILURE(leaveBy(screen, [&] { return count() == screens; }));
                break;
            }
            case ELeads::Toggle:
            {
                const float before = published(tile.to);
                ASSERT_NO_FATAL_FAILURE(
                    touchFor(at, screen + " switching parameter " + std::to_string(tile.to),
                             [&] { return published(tile.to) != before; }));
                ASSERT_NO_FATAL_FAILURE(touchFor(at, screen + " switching it back",
                                                 [&] { return published(tile.to) == before; }));
                break;
            }
            case ELeads::Page:
            case ELeads::Sewing:
            {
                const std::string mode = "2/" + std::to_string(tile.to);
                ASSERT_NO_FATAL_FAILURE(touchFor(at, screen, [&] {
                    if (lastMode() != mode)
                        return false;
                    // A page shows on the service window's test deck, a sewing screen in place
                    // of the service window.
                    const bool own = mainApp->getCurrentSubApp() == mainApp->getService();
                    return tile.leads == ELeads::Page ? own : !own;
                }));
                pagesSeen.insert(tile.to);
                stepMs(500);
                if (const STrap* trap = trapFor(tile.to, foot))
                {
                    // The trap table's page: the machine is switched off and on, back to Service.
                    SCOPED_TRACE(trap->why);
                    WinKeyState::set(WinKeyState::VK_CONTROL_KEY, true);
                    restartKeeping(left, [&] { return serviceMenu() == 0; });
                    WinKeyState::set(WinKeyState::VK_CONTROL_KEY, false);
                    ASSERT_NO_FATAL_FAILURE(goTo(way));
                    break;
                }
                // A box the page opens (the stitch-regulator sensor's page without the foot asks
                // for it) is answered first.
                if (PegWindow::getModalRunCount() > 0)
                {
                    ASSERT_NO_FATAL_FAILURE(leaveBy("the box over " + screen, [] {
                        return PegWindow::getModalRunCount() == 0;
                    }));
                }
                // A page leads back to the menu card it was opened from (the test-sewing card's
                // to the adjustments); a sewing screen, in whose place the service window was
                // closed, to the main menu of the window built anew.
                const auto back = [&] {
                    if (lastMode() != "2/1")
                        return false;
                    return tile.leads == ELeads::Sewing
                               ? serviceMenu() == 0
                               : serviceMenu() == card || (card == 12 && serviceMenu() == 4);
                };
                if (tile.leads == ELeads::Sewing)
                    ASSERT_NO_FATAL_FAILURE(
                        keyFor(521, "the menu that " + screen + " came from", back, 5000));
                else
                    ASSERT_NO_FATAL_FAILURE(leaveBy(screen, back, 5000));
                if (serviceMenu() != card)
                {
                    int now = -1;
                    onWin([&] { now = serviceMenu(); });
                    ASSERT_NO_FATAL_FAILURE(goHome(now));
                    ASSERT_NO_FATAL_FAILURE(goTo(way));
                }
                break;
            }
            }
            ASSERT_EQ(PegWindow::getModalRunCount(), 0) << "a box stays open";
        }
        ASSERT_NO_FATAL_FAILURE(goHome(card));
    }
}

// One run of the machine as its user goes through it, with each foot of the panel: Sewing, the
// stitch regulator, Setup, Service and the production test. The ids left without an owner are
// only those the README's table gives a reason for.
TEST_F(ParameterOwnersRoad, EveryParameterTheMachineReadsHasAnOwnerOrAReason)
{
    ASSERT_TRUE(bootStitchShown())
        << "the stitch loaded at Sewing's entry never reached the screen";
    // Sewing with the 5 mm foot, which the panel mounts at the start.
    ASSERT_NO_FATAL_FAILURE(sewingRoad());
    ASSERT_NO_FATAL_FAILURE(setupRoad([&] { return sewing(); }, "left for Sewing"));
    // The stitch-regulator foot brings its screen.
    ASSERT_NO_FATAL_FAILURE(
        mount(kZltFoot, [&] { return stitchRegulator() && lastMode() == "6/6"; }));
    stepMs(1000);
    ASSERT_NO_FATAL_FAILURE(stitchRegulatorRoad());
    ASSERT_NO_FATAL_FAILURE(
        setupRoad([&] { return stitchRegulator(); }, "left for the stitch regulator"));
    // The 9 mm foot takes the machine back to Sewing.
    ASSERT_NO_FATAL_FAILURE(mount(k9mmFoot, [&] { return sewing(); }));
    ASSERT_NO_FATAL_FAILURE(sewingRoad());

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

    // Service: the Control key held while the machine starts, let go once the service menu
    // shows; then the tour with each foot.
    WinKeyState::set(WinKeyState::VK_CONTROL_KEY, true);
    restartKeeping(left, [&] { return serviceMenu() == 0; });
    WinKeyState::set(WinKeyState::VK_CONTROL_KEY, false);
    ASSERT_EQ(lastMode(), "2/1");
    std::set<int> pagesSeen;
    for (const SFoot* foot : {&kZltFoot, &k5mmFoot, &k9mmFoot})
    {
        ASSERT_NO_FATAL_FAILURE(mount(*foot, [&] { return serviceMenu() == 0; }));
        // What a technician who leaves now leaves unpublished, as well as what the tour leaves.
        stepMs(1000);
        for (int id : unexplained())
            left.insert(id);
        ASSERT_NO_FATAL_FAILURE(serviceTour(*foot, pagesSeen, left));
        for (int id : unexplained())
            left.insert(id);
    }
    // Every page and sewing screen of the table was seen.
    std::set<int> listed;
    for (const STile& tile : kTiles)
        if (tile.leads == ELeads::Page || tile.leads == ELeads::Sewing)
            listed.insert(tile.to);
    EXPECT_EQ(pagesSeen, listed);

    // The production test, from its configuration file on the card at the next start: the
    // machine starts in its home mode, the production test's idle (run mode 4).
    const std::filesystem::path data(WinFolders::getDataFolder());
    std::filesystem::create_directories(data / "V" / "PC_CARD");
    std::filesystem::copy_file(data / "ProductionTest" / "PTConfig.xml",
                               data / "V" / "PC_CARD" / "PTConfig.xml",
                               std::filesystem::copy_options::overwrite_existing);
    restartKeeping(left, [&] { return lastMode().substr(0, 2) == "4/"; });
    stepMs(3000);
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
        ASSERT_NO_FATAL_FAILURE(
            touchFor({60, 59}, "1 Service Info", [&] { return serviceMenu() == 5; }));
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
