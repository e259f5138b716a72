// The page fixture of the setup window's tests: the machine booted in the test's process with its
// user interface (a fresh copy of the data folder, the headless host window, the virtual clock),
// taken from Sewing to Setup by a mode-change script, as a technician's script would; so the
// window is the real setup frame's, built over the real sub-application on the window thread,
// with the machine's parameter owners, mode master, fonts and pictures. The machine terminates in
// Setup after each test; the frame closes the window before it deletes it.
//
// What every window's page fixture has comes from tests/WindowPageTools.h: the test's parameter
// owner for the rows of pageParameters() that no owner of the machine publishes, touches, held
// presses, knobs and keys, value() and request() of a parameter, the bus recorder and the golden
// pictures. This fixture adds the window's rows and decks, its pages, the mode changes and the
// text dumps.
//
// Usage (a page's tests, one suite per page):
//
//     class SetupPage6 : public setupwindowtest::CSetupWindowTest
//     {
//     protected:
//         // Rows for the ids the page shows that no owner of the machine publishes.
//         std::vector<SParameterRow> pageParameters() const override
//         {
//             return {{PARI::TAV_BEEP_TYPE_KEY, SParameterRow::eInt, 1.0F, 0.0F, 3.0F}};
//         }
//     };
//     TEST_F(SetupPage6, ...)
//     {
//         recordRequests();                            // what the window asks, in order
//         openPage(6);                                 // the menu's button of card 6 pressed
//         EXPECT_EQ(requests(), (std::vector<std::string>{"MsgEnterSetupMode 135"}));
//         EXPECT_EQ(pageShown(), 6);
//         EXPECT_EQ(lastMode(), "3/135");              // the mode master's answer
//         pressWidget(pageRow(6, 4));                  // a press in the middle of a page's row
//         touch(91, 61);                               // a press at a point of the screen
//         turnKnob(1, 8);                              // encoder 1 by 8 of 96 ticks a turn
//         EXPECT_EQ(value(PARI::TAV_BEEP_TYPE_KEY), 2.0F);
//         owner->takeRequests();                       // what the test's owner was asked
//         publish(PARI::TAV_BEEP_TYPE_KEY, 3.0F);      // a new value from its owner
//         expectPageDump(6, "setup_page6");            // the page's tree against golden text
//         expectScreen("setup_page6");                 // golden of the whole screen, or of a
//         expectRegion("setup_page6_bar", 0, 192, 320, 42);  // region (left, top, w, h)
//     }
//
// Golden files live in ui_setup_screen/tests/golden (T52_UPDATE_GOLDEN rewrites them); each
// says beside it, in the test's header comment or a text file, how it was derived. Name the
// suites SetupWindow* or SetupPage* (the ThreadSanitizer build runs those).
#pragma once

#include "tests/WindowPageTools.h"

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARClearParameterLayer.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "runtime/MSBI/CMsgEnterPreviousRunMode.h"
#include "runtime/MSBI/CMsgEnterSetupMode.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_app/tests/WindowTestSupport.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace setupwindowtest
{

inline const char* const GoldenFolder = "ui_setup_screen/tests/golden";

using windowpage::CPageParameterOwner;
using windowpage::SParameterRow;
using Layout = UICKR7::CUIWinSetupLayout;

// What the setup window asks of the machine, in the one order it asks: the parameter requests
// ("change <id> true|false|<number>|'<text>'", "save", "clear <layer>") and its run-mode
// messages on the bus ("MsgEnterSetupMode <sub-mode>", "MsgEnterPreviousRunMode"). It lives on
// the bus thread, which the window's direct messages and its bus messages both reach in the
// order they were sent; made and deleted there by the fixture.
class CSetupRequestRecorder
    : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
      public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
      public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
      public MSBI::CMsgHandler
{
public:
    CSetupRequestRecorder()
    {
        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::subscribeAll(true);
        setSubscription(MSBI::CMsgEnterSetupMode::ID, true);
        setSubscription(MSBI::CMsgEnterPreviousRunMode::ID, true);
        registerAtMsgBus(1);
    }
    ~CSetupRequestRecorder() override { unregisterFromMsgBus(); }

    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver::receive;
    using PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver::receive;
    void receive(const PARI::CMsgPARChangeParameter& message) override
    {
        const PARI::CParameterPtr parameter = message.getParameter();
        // The sewing production asks back-stepping off whenever it enters a pattern's scope and
        // moves its axes and feed dog (after boot, after each reprocessing and on each return to
        // Sewing, at a time the load decides); those requests are the machine's, never the setup
        // window's, which has none of these controls.
        static constexpr int machineOwn[] = {PARI::SEW_BACK_STEPPING, PARI::TAV_THREAD_TENSION,
                                             PARI::TAV_PRESSER_FOOT_PRESSURE,
                                             PARI::TAV_FEED_DOG_IS_UP, PARI::TAV_TIE_UP_STITCHES};
        for (const int id : machineOwn)
            if (parameter->getId() == id)
                return;
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        std::string text = "?";
        if (value != nullptr && value->isBool())
            text = value->getBool() ? "true" : "false";
        else if (value != nullptr && value->isString())
            text = "'" + value->getString() + "'";
        else if (value != nullptr && value->isLong())
            text = std::to_string(value->getLong());
        else if (value != nullptr && value->isFloat())
            text = UICKR7::CWindowDump::number(value->getFloat());
        add("change " + std::to_string(parameter->getId()) + " " + text);
    }
    void receive(const PARI::CMsgPARSaveParameterSettings&) override { add("save"); }
    void receive(const PARI::CMsgPARClearParameterLayer& message) override
    {
        add("clear " + std::to_string(message.getLayer()));
    }
    const char* getName() const override { return "SetupRequestRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        if (auto* setup = dynamic_cast<MSBI::CMsgEnterSetupMode*>(&message))
            add(std::string(message.getName()) + " " + std::to_string(setup->getSubMode()));
        else
            add(message.getName());
    }

    // The lines since the last call.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class CSetupWindowTest : public windowpage::CWindowPageTest
{
protected:
    CSetupWindowTest() : CWindowPageTest("SetupPageRecorder", GoldenFolder) {}

    UICI::IUIWinAdapter* pageWindow() override { return window; }
    UIF::CUIFWidget* windowRoot() override { return window->getRoot(); }

    void TearDown() override
    {
        if (m_requests)
            onBusThread([this] { m_requests.reset(); });
        windowpage::CWindowPageTest::TearDown();
    }

    void SetUp() override
    {
        windowpage::CWindowPageTest::SetUp();
        if (HasFatalFailure())
            return;
        changeMode("Setup", "Idle");
        if (HasFatalFailure())
            return;
        onWin([&] {
            ASSERT_EQ(mainApp->getCurrentSubApp(), mainApp->getSetup());
            window = mainApp->getSetup()->getWindow();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(window->isShown());
        });
        // The main menu's show action asks for Setup/Idle, which the script entered already.
        ASSERT_TRUE(settle([&] { return lastMode() == "3/1"; }));
        ASSERT_EQ(pageShown(), 0);
    }

    // The system mode changed by a script of one mode change, by the names of the run mode and
    // the sub-mode, as a technician's script changes it.
    void changeMode(const std::string& runMode, const std::string& subMode)
    {
        runScriptOn(peer(), modeChangeScript(runMode, subMode), 100);
    }

    // Starts recording what the window asks of the machine (requests()).
    void recordRequests()
    {
        if (!m_requests)
            onBusThread([this] { m_requests = std::make_unique<CSetupRequestRecorder>(); });
    }
    // What the window asked since the last call, once what it sent has arrived.
    std::vector<std::string> requests()
    {
        OXF::waitAllIdle();
        return m_requests ? m_requests->take() : std::vector<std::string>{};
    }
    void onBusThread(const std::function<void()>& fn)
    {
        MSBI::IMsgBusMGR* manager = MSBI::IMsgBusMGR::getInstance();
        ASSERT_NE(manager, nullptr);
        MSGITest::CThreadRunner runner(manager->getThread());
        runner.run(fn);
        OXF::waitAllIdle();
    }

    // A change request of a text parameter (as a text-entry box sends it), from the peer.
    void requestText(int id, const std::string& text)
    {
        onPeer([&] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            PARI::CParameterPtr parameter(
                new PARI::CParameter(id, new PARI::CVariant(text.c_str())));
            parameter->setTempValue(new PARI::CVariant(text.c_str()));
            sender.send(parameter);
        });
        stepMs(50);
    }

    // The widget of a page's row (the page's own numbering); window thread.
    UIF::CUIFWidget* pageRow(int page, int number)
    {
        return row(Layout::firstRow(page) + number - 1);
    }

    int shownOfRow(int deckRow)
    {
        return onWinGet<int>([&] { return shownIndex(deckAt(deckRow)); });
    }
    // The cards the three decks show: 1 for the wait screen, the restore screen; the page.
    int outerCard() { return shownOfRow(Layout::OuterDeckRow); }
    int middleCard() { return shownOfRow(Layout::MiddleDeckRow); }
    int pageShown() { return shownOfRow(Layout::PageDeckRow); }

    // The card shown as the main menu's button of it shows it: pressed on the menu (cards 1 to 6,
    // 8 and 10; 9 only while its button is shown). Card 0 and 7 are set on the page deck's
    // selector, as the pages' ESC and the display settings' colour samples button do.
    void openPage(int card)
    {
        static const int menuRows[] = {0, 2, 3, 4, 5, 6, 7, 0, 8, 9, 18};
        if (card < 0 || card >= Layout::PageCount || menuRows[card] == 0)
        {
            showPage(card);
            return;
        }
        if (pageShown() != 0)
            showPage(0);
        pressWidget(onWinGet<UIF::CUIFWidget*>([&] { return pageRow(0, menuRows[card]); }));
    }
    // The page deck's selector set to its minimum plus the card.
    void showPage(int card)
    {
        selectCard([&] { return window->getPageDeck(); }, card);
    }

    // The page's tree as text (its own numbering), against golden text of the golden folder.
    void expectPageDump(int page, const std::string& golden)
    {
        std::string text;
        onWin([&] { text = UICKR7::CWindowDump::dump(pageRow(page, 1)); });
        windowtest::expectGoldenText(text, golden, GoldenFolder);
    }
    // The whole tree's dump with what lies inside the page panels and the restore screen left
    // out and the numbers erased (they follow the pages' sizes).
    std::string topDump()
    {
        std::string text;
        onWin([&] {
            std::set<UIF::CUIFWidget*> pages{row(Layout::restoreScreenRow())};
            for (int page = 0; page < Layout::PageCount; ++page)
                pages.insert(pageRow(page, 1));
            text = dumpWithout(window->getRoot(), pages);
        });
        return text;
    }

    UICKR7::CUIWinSetup* window = nullptr;

private:
    std::unique_ptr<CSetupRequestRecorder> m_requests;
};

} // namespace setupwindowtest
