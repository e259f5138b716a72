// The page fixture of the service window's tests: the machine booted in the test's process with
// its user interface (a fresh copy of the data folder, the headless host window, the virtual
// clock) and taken from Sewing to Service/Idle by a mode-change script, as a technician's script
// would, so the window is the real service frame's, built over the real sub-application on the
// window thread, with the machine's mode master, parameter owners, fonts and pictures. The
// machine terminates in Service after each test, which closes the window before its frame
// deletes it.
//
// Usage (a page's tests):
//
//     class ServicePageMotors : public servicewindowtest::CServiceWindowTest
//     {
//     protected:
//         // Rows for the ids the page shows that no owner of the machine publishes.
//         std::vector<SParameterRow> pageParameters() const override
//         {
//             return {{PARI::SRC_VALUE, SParameterRow::eFloat, 0.0F, 0.0F, 100.0F}};
//         }
//     };
//     TEST_F(ServicePageMotors, ...)
//     {
//         archive("servicescriptsstandard.zip", {{"TestSteppingMotorNPX.xml", script}});
//         showMenuCard(11);                     // the menu deck on card 11 (as its tile does)
//         pressWidget(pageRow(Layout::menuPage(11), 3));  // a press in the middle of a row
//         touch(273 + 20, 196 + 17);            // a press at a point of the screen
//         ASSERT_TRUE(waitForSubMode(68));      // the mode master has entered the sub-mode
//         EXPECT_EQ(testCard(), 68);            // the test deck shows the page of 68
//         EXPECT_EQ(srcCommands.take(), Lines{"eStart"});   // the bus's test commands
//         EXPECT_EQ(modeMessages.take(), (Lines{"confirmed OK", "change Service::Idle"}));
//         expectPageDump(Layout::testPage(68), "service_page_5a");  // the page's subtree
//         expectScreen("service_page_5a");      // the whole screen, or a region of it
//         value(PARI::SRC_VALUE); request(...); publish(...); owner->takeRequests();
//         turnKnob(1, 8); pressKey(code);       // as windowpage::CWindowPageTest gives them
//     }
//
// enterSubMode(n) asks for a sub-mode as a page's sub-mode button does (the window logic's
// action, run on the window thread) and waits for it; confirm(true or false) runs OK's or ESC's
// confirmation as the page's buttons do. Both are for tests of pages that do not have the button
// yet; a page's own tests touch its buttons.
//
// Golden files live in ui_service_screen/tests/golden (T52_UPDATE_GOLDEN rewrites them). Name the
// suites ServiceWindow* or ServicePage* (the ThreadSanitizer build runs those).
#pragma once

#include "tests/WindowPageTools.h"

#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "persistence/tests/ZIPTestTools.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSrcCommand.h"
#include "runtime/MSBI/IMsg.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/tests/WindowTestSupport.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_subapps/UICSrc/CUIActionSrc.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace servicewindowtest
{

inline const char* const GoldenFolder = "ui_service_screen/tests/golden";

using Layout = UICKR7::CUIWinServiceLayout;
using Lines = std::vector<std::string>;
using windowpage::SParameterRow;

// Lines recorded on one thread and taken on another.
class CLines
{
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    // The lines since the last call.
    Lines take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    Lines m_lines;
};

// The service test commands on the bus: "eStart", "eStep", "eStop" (or the number).
class CSrcCommandRecorder : public MSBI::CMsgHandler, public CLines
{
public:
    CSrcCommandRecorder() { setSubscription(MSBI::CMsgSrcCommand::ID, true); }
    const char* getName() const override { return "ServiceCommandRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        static const char* const Names[] = {"eStart", "eStep", "eStop"};
        if (const auto* command = dynamic_cast<const MSBI::CMsgSrcCommand*>(&message))
        {
            const int32_t value = command->getCommand();
            add(value >= 0 && value <= 2 ? Names[value] : std::to_string(value));
        }
    }
};

// On the fixture's peer thread: the technician's confirmations ("confirmed OK", "confirmed
// Cancelled") and the requests for a system mode ("change Service::Idle"), in the order they
// were sent.
class CModeMessageRecorder
    : public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
      public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
      public CLines
{
public:
    using MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver::receive;
    using SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver::receive;

    void receive(const SRCI::CMsgSRCTestUserConfirmed& message) override
    {
        add(std::string("confirmed ") +
            SRCI::CMsgSRCTestUserConfirmed::getValueText(message.getConfirmation()));
    }
    void receive(const MACI::CMsgMACChangeSystemMode& message) override
    {
        add("change " + MACI::modeText(message.getRunMode(), message.getSubMode()));
    }
};

class CServiceWindowTest : public windowpage::CWindowPageTest
{
protected:
    CServiceWindowTest() : CWindowPageTest("ServicePageRecorder", GoldenFolder) {}

    UICI::IUIWinAdapter* pageWindow() override { return window; }
    UIF::CUIFWidget* windowRoot() override { return window->getRoot(); }

    void onBooted() override
    {
        windowpage::CWindowPageTest::onBooted();
        onPeer([this] { m_modeMessages = std::make_unique<CModeMessageRecorder>(); });
        srcCommands.registerAtMsgBus(1);
        OXF::waitAllIdle();
    }

    void SetUp() override
    {
        windowpage::CWindowPageTest::SetUp();
        if (HasFatalFailure())
            return;
        runScriptOn(peer(), modeChangeScript("Service", "Idle"), 0);
        service = mainApp->getService();
        ASSERT_NE(service, nullptr);
        ASSERT_TRUE(settle([&] {
            return mainApp->getCurrentSubApp() == service && service->getSubMode() == SYMI::Idle &&
                   service->getServiceWindow()->isShown();
        }));
        onWin([&] { window = service->getServiceWindow(); });
        stepMs(50);
        srcCommands.take();
        modeMessages().take();
    }

    void TearDown() override
    {
        if (srcCommands.isRegistered())
            srcCommands.unregisterFromMsgBus();
        OXF::waitAllIdle();
        onPeer([this] { m_modeMessages.reset(); });
        windowpage::CWindowPageTest::TearDown();
    }

    CLines& modeMessages() { return *m_modeMessages; }

    // ---- the sub-mode and the decks

    // The sub-mode the service screen shows (its sub-mode model).
    int subMode()
    {
        return onWinGet<int>(
            [&] { return static_cast<int>(window->getModelSYMSubMode()->getValue()); });
    }
    // Steps the clock until the screen shows the sub-mode; false when it does not within 3 s.
    bool waitForSubMode(int n)
    {
        return settle(
            [&] { return static_cast<int>(window->getModelSYMSubMode()->getValue()) == n; });
    }
    // Asks for the sub-mode as a page's sub-mode button does, and waits for the screen to show
    // it; false when the mode master did not change to it.
    bool enterSubMode(int n)
    {
        onWin([&] {
            UIF::TUIFRef<UICSrc::CUIActionSrcMode> action(window->createActionSrcMode(n));
            action->execute(nullptr);
        });
        return waitForSubMode(n);
    }
    // The technician's OK (true) or ESC (false) on a test page, as the page's buttons run it.
    void confirm(bool ok)
    {
        onWin([&] {
            UICI::IUIAction* action = ok ? window->getActionPTUserOKConfirmation()
                                         : window->getActionPTUserCancelConfirmation();
            ASSERT_NE(action, nullptr);
            action->execute(nullptr);
        });
        stepMs(50);
    }
    // The machine panel's start/stop key (its box at 169, 382 of the simulator, 30 by 30) held
    // for heldMs, as the operator presses it: the panel raises the key's sense line, which arms
    // the safety circuit, before the key message. A key message alone (setKey) arms nothing, and
    // what waits for the circuit (the foot control's start/stop key) never hears the press.
    void pressPanelStartKey(int heldMs = 50)
    {
        for (uint16_t type : {PegMsg::PointerDown, PegMsg::PointerUp})
        {
            onWin([&] {
                PegMessage message(type, nullptr);
                message.setPoint(PegPoint{169 + 15, 382 + 15});
                UIF::getMessageQueue()->push(message);
            });
            stepMs(type == PegMsg::PointerDown ? heldMs : 50);
        }
    }
    // A mode-change script of the run mode and sub-mode names, run to its end.
    void changeMode(const std::string& runMode, const std::string& subMode, int settleMs = 50)
    {
        runScriptOn(peer(), modeChangeScript(runMode, subMode), settleMs);
    }

    // The menu deck shows the card, as a menu button's click does.
    void showMenuCard(int card)
    {
        selectCard([&] { return window->getMenuDeck(); }, card);
    }
    // What the decks show: the root deck's card (0 the menus, 1 the test panel), the menu
    // deck's card, and the user value of the test deck's card (-1: none).
    int rootCard()
    {
        return onWinGet<int>([&] { return shownIndex(window->getRootDeck()); });
    }
    int menuCard()
    {
        return onWinGet<int>([&] { return shownIndex(window->getMenuDeck()); });
    }
    int testCard()
    {
        return onWinGet<int>([&] {
            UIF::CUIFCardDeck::CCard* card = window->getTestDeck()->getShownCard();
            return card != nullptr ? static_cast<int>(card->getWidget()->getUserValue()) : -1;
        });
    }

    // The messages posted to the kit's queue while fn runs on the window thread, as their types
    // ("3 14 ": a destroy and a redraw to the presentation manager; "?" after a type marks
    // another target). The queue keeps them on its own list meanwhile and hands them on after.
    std::string postedDuring(const std::function<void()>& fn)
    {
        std::string types;
        onWin([&] {
            PegMessageQueue* queue = UIF::getMessageQueue();
            PegMessageQueue::Server* server = queue->getServer();
            queue->setServer(nullptr);
            fn();
            std::vector<PegMessage> posted;
            for (PegMessage message; queue->pop(message);)
            {
                types += std::to_string(message.type) +
                         (message.target == UIF::getPresentationManager() ? " " : "? ");
                posted.push_back(message);
            }
            queue->setServer(server);
            for (const PegMessage& message : posted)
                queue->push(message);
        });
        stepMs(50);
        return types;
    }

    // ---- the tree

    // The widget of a page's row (the page's own numbering); window thread.
    UIF::CUIFWidget* pageRow(Layout::SPageKey page, int number)
    {
        return row(Layout::whole().firstRow(page) + number - 1);
    }
    // The page's subtree against golden text of the golden folder.
    void expectPageDump(Layout::SPageKey page, const std::string& golden)
    {
        std::string text;
        onWin([&] { text = UICKR7::CWindowDump::dump(pageRow(page, 1)); });
        windowtest::expectGoldenText(text, golden, GoldenFolder);
    }
    // The frame's dump: each page reduced to the line of its panel (place, flag, user value) and
    // the widget numbers erased, so what the pages hold changes nothing.
    std::string frameDump()
    {
        std::string text;
        onWin([&] {
            std::set<UIF::CUIFWidget*> pages;
            for (const auto& [key, first] : Layout::whole().firstRows)
                pages.insert(row(first));
            text = dumpWithout(window->getRoot(), pages);
        });
        std::istringstream lines(text);
        std::string out, line;
        bool inPage = false;
        while (std::getline(lines, line))
        {
            const bool widgetLine = line[line.find_first_not_of(' ')] == '#';
            if (!widgetLine && inPage)
                continue;
            inPage = widgetLine && isPageLine(line);
            if (inPage)
                line = line.substr(0, line.find(" id "));
            out += line + "\n";
        }
        return out;
    }

    // ---- files

    // Makes or updates the archive of the test's data folder with the members (the zip tool).
    void archive(const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& members)
    {
        namespace fs = std::filesystem;
        const fs::path staging = m_machine.dir / ("staging-" + std::to_string(++m_archives));
        std::string names;
        for (const auto& [member, content] : members)
        {
            ziptest::writeFile(staging / member, content);
            names += " " + ziptest::shellQuote(member);
        }
        ziptest::run("cd " + ziptest::shellQuote(staging.string()) + " && zip -q -X " +
                     ziptest::shellQuote((m_machine.data() / name).string()) + names);
    }

    UICKR7::CUISubAppService* service = nullptr;
    UICKR7::CUIWinService* window = nullptr;
    CSrcCommandRecorder srcCommands;

private:
    // A page's panel line: a panel whose parent is one of the page decks. Its class and name,
    // which the page sets, are left out with the rest after the user value.
    bool isPageLine(std::string& line) const
    {
        const size_t indent = line.find_first_not_of(' ');
        const bool page = line.compare(indent, 11, "# CUIFPanel") == 0 &&
                          (indent == m_menuCardIndent || indent == m_testCardIndent);
        if (page)
            for (const char* field : {" class \"", " name \""})
                if (const size_t at = line.find(field); at != std::string::npos)
                    line.erase(at, line.find('"', at + std::strlen(field)) + 1 - at);
        return page;
    }

    // The menu pages lie under root, root deck and menu deck; the test pages one deeper.
    size_t m_menuCardIndent = 6;
    size_t m_testCardIndent = 8;
    std::unique_ptr<CModeMessageRecorder> m_modeMessages;
    int m_archives = 0;
};

} // namespace servicewindowtest
