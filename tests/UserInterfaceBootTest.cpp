// The user interface of the machine booted in this process on the virtual clock, in a fresh
// copy of the data folder, with the headless host window: the main application created by the
// user-interface manager, the sub-application it makes current for each mode, what it does with
// the display contrast, the welcome text and the system's initialisation, and the welcome
// window's pages as the screen shows them (golden pictures of ui_framework/tests/golden, written
// by the run and checked by eye against the welcome window's table: the white splash with the
// red welcome text, the machine picture, the logo outside on the right and the grey needle box
// below with the needle in use, "Universal" and its size 80, from the user interface's set
// "UIISettings"; the yellow wait page with the hourglass in its middle).
#include "tests/T52ProcessTools.h"

#include "emulator/PFE/CDigitalOutputPoint.h"
#include "io/IOPI/IIOPointMGR.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/CParameter.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "platform/win/WinHostWindow.h"
#include "platform/win/WinLocalTime.h"
#include "platform/win/WinRegistry.h"
#include "platform/win/tests/WinFixedHostTime.h"
#include "runtime/MSBI/CMsgEnterInitialMode.h"
#include "runtime/MSBI/CMsgException.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSystemInitialized.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "ui_app/UICKR7/CUICKR7MGR.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppEmbroidery.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CUISubAppZLT.h"
#include "ui_app/UICKR7/CUIWinBobbinWinderSpeed.h"
#include "ui_app/UICKR7/CUIWinClock.h"
#include "ui_app/UICKR7/CUIWinMaintenance.h"
#include "ui_app/UICKR7/CUIWinWelcome.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_utilities/UICI/UICIClockRegistry.h"
#include "ui_utilities/UICUtil/CUIClock.h"
#include "ui_utilities/UICUtil/CUIModelBobbinWinderSpeed.h"
#include "ui_utilities/UICUtil/CUIModelMaintenance.h"
#include "ui_utilities/UICUtil/CUIVFMActionDelegator.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"
#include "ui_utilities/UICUtil/IUIWinSystemMode.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{

using UICKR7::CUIMainApp;

// The names of the bus messages it subscribed to, as the bus hands them over.
class CBusRecorder : public MSBI::CMsgHandler
{
public:
    const char* getName() const override { return "UIBootRecorder"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        std::string entry = message.getName();
        if (auto* exception = dynamic_cast<MSBI::CMsgException*>(&message))
            entry += " " + std::to_string(exception->getSeverity()) + " " +
                     std::to_string(exception->getExceptionId()) + " " + exception->getText();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_names.push_back(entry);
    }
    int count(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count(m_names.begin(), m_names.end(), name));
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

// Counts the save requests of the parameter settings.
class CSaveRecorder
    : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver
{
public:
    void receive(const PARI::CMsgPARSaveParameterSettings&) override { ++saves; }
    std::atomic<int> saves{0};
};

class UserInterfaceBoot : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        t52process::CBootedMachineTest::SetUp();
        ASSERT_TRUE(m_started);
        m_win =
            std::make_unique<MSGITest::CThreadRunner>(THMI::IWinThread::getInstance()->getThread());
        m_peer = std::make_unique<MSGITest::CTestThread>("UIBootPeer", 0);
        m_peer->run([this] {
            m_publisher =
                std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
            m_saves = std::make_unique<CSaveRecorder>();
        });
        m_bus.setSubscription(MSBI::CMsgEnterInitialMode::ID, true);
        m_bus.setSubscription(MSBI::CMsgException::ID, true);
        m_bus.registerAtMsgBus(1);
        auto* manager = dynamic_cast<UICKR7::CUICKR7MGR*>(UICI::IUICMGR::getInstance());
        ASSERT_NE(manager, nullptr);
        mainApp = dynamic_cast<CUIMainApp*>(manager->getMainApp());
        ASSERT_NE(mainApp, nullptr);
        // The boot ends in Sewing: the splash was answered at once (no welcome text).
        for (int tick = 0; tick < 1000 && !isCurrent(mainApp->getSewing()); ++tick)
            OXF::stepTicks(1);
        ASSERT_TRUE(isCurrent(mainApp->getSewing()));
    }
    void TearDown() override
    {
        if (m_bus.isRegistered())
            m_bus.unregisterFromMsgBus();
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] {
                m_publisher.reset();
                m_saves.reset();
            });
        m_peer.reset();
        m_win.reset();
        t52process::CBootedMachineTest::TearDown();
    }

    void onWin(const std::function<void()>& fn)
    {
        m_win->run(fn);
        OXF::waitAllIdle();
    }
    bool isCurrent(UICI::IUISubApp* subApp)
    {
        bool current = false;
        onWin([&] { current = mainApp->getCurrentSubApp() == subApp; });
        return current;
    }
    // Publishes as the parameter's owner would, and lets every receiver take it.
    template <class T> void publish(int id, T byDefault, T value)
    {
        PARI::CParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(byDefault)));
        parameter->setTempValue(new PARI::CVariant(value));
        m_peer->run([&] { m_publisher->send(parameter); });
        OXF::waitAllIdle();
    }
    void sendOnBus(MSBI::IMsg* message)
    {
        MSBI::IMsgBusMGR::getInstance()->getMsgBus()->sendMsg(message);
        OXF::waitAllIdle();
    }
    // Steps the virtual clock by whole 10 ms ticks.
    static void stepMs(int ms)
    {
        for (int i = 0; i < ms / 10; ++i)
        {
            OXF::stepTicks(1);
            OXF::waitAllIdle();
        }
    }
    // The help key's bindings: "help", "machine state" or "?" each.
    std::vector<std::string> helpKey()
    {
        std::vector<std::string> kinds;
        onWin([&] {
            for (UICI::IUIAction* action :
                 mainApp->getVFMActionDelegator()->getActions(CUIMainApp::kHelpFunction))
            {
                if (dynamic_cast<CUIMainApp::CActionContextHelp*>(action))
                    kinds.emplace_back("help");
                else if (dynamic_cast<UICUtil::IUIWinSystemMode::CActionShowMachineState*>(action))
                    kinds.emplace_back("machine state");
                else
                    kinds.emplace_back("?");
            }
        });
        return kinds;
    }
    // The user interface's part of the screen, its root widget's rectangle (the simulator's
    // screen panel), drawn again and compared with its golden picture.
    void expectScreen(const std::string& name)
    {
        int width = 0, height = 0;
        const std::vector<uint16_t> pixels = screenPixels(width, height);
        ASSERT_EQ(width, CUIMainApp::kScreenWidth);
        ASSERT_EQ(height, CUIMainApp::kScreenHeight);
        goldenpicture::expectGoldenPicture(pixels.data(), name, "ui_framework/tests/golden", width,
                                           height);
    }
    // The user interface's rectangle of the screen, drawn whole.
    std::vector<uint16_t> screenPixels(int& width, int& height)
    {
        std::vector<uint16_t> pixels;
        onWin([&] {
            PegScreen* screen = UIF::getScreen();
            ASSERT_NE(screen, nullptr);
            PegThing* root = UICUtil::getWindowRoot();
            ASSERT_NE(root, nullptr);
            const PegRect area = root->mReal;
            width = area.width();
            height = area.height();
            UIF::flushPendingRedraw();
            screen->invalidate(screen->rect());
            UIF::getPresentationManager()->draw();
            for (int y = area.top; y <= area.bottom; ++y)
                for (int x = area.left; x <= area.right; ++x)
                    pixels.push_back(screen->getPixel(x, y));
        });
        return pixels;
    }
    int welcomeStatus()
    {
        int status = -1;
        onWin([&] { status = mainApp->getWelcomeWindow()->getAppStatus(); });
        return status;
    }

    CUIMainApp* mainApp = nullptr;
    CBusRecorder m_bus;
    std::unique_ptr<CSaveRecorder> m_saves;

private:
    std::unique_ptr<MSGITest::CThreadRunner> m_win;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> m_publisher;
};

TEST_F(UserInterfaceBoot, TheMainApplicationBootsIntoA320By234ScreenAndWaitsOnTheWelcomePage)
{
    int width = 0, height = 0;
    onWin([&] {
        const PegRect root = UICUtil::getWindowRoot()->mReal;
        width = root.width();
        height = root.height();
    });
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 234);
    EXPECT_EQ(welcomeStatus(), 3);
    EXPECT_EQ(helpKey(), std::vector<std::string>{"help"});
    onWin([&] {
        EXPECT_TRUE(mainApp->getSewing()->getWindow()->isShown());
        EXPECT_TRUE(mainApp->isBobbinWinderSpeedEnabled());
        EXPECT_TRUE(mainApp->isMaintenanceEnabled());
        // The sewing screen covers the welcome window once Sewing is entered: looked beneath.
        mainApp->getSewing()->getWindow()->close();
    });
    expectScreen("welcome_wait_page");
}

TEST_F(UserInterfaceBoot, RunModeAndSubModeChooseTheSubApplication)
{
    onWin([&] {
        UICI::IUISubApp* sewing = mainApp->getSewing();
        UICI::IUISubApp* zlt = mainApp->getZLT();
        UICI::IUISubApp* setup = mainApp->getSetup();
        UICI::IUISubApp* service = mainApp->getService();
        UICI::IUISubApp* embroidery = mainApp->getEmbroidery();
        const struct
        {
            UICI::IUISubApp* current;
            int runMode;
            int subMode;
            UICI::IUISubApp* chosen;
        } cases[] = {
            {sewing, 0, 0, sewing},
            {sewing, 1, 0, embroidery},
            {sewing, 2, 30, sewing}, // a special sub-mode of Service over sewing keeps it
            {embroidery, 2, 30, embroidery},
            {sewing, 2, 0, service},
            {sewing, 2, 1, service},
            {setup, 2, 30, service},
            {sewing, 2, 5, zlt}, // the sub-mode has the last word
            {sewing, 3, 1, setup},
            {sewing, 4, 0, service},
            {sewing, 4, 124, embroidery},
            {sewing, 5, 0, setup},
            {sewing, 6, 0, zlt},
            {sewing, 0, 6, zlt},
            {embroidery, 1, 88, sewing},
            {sewing, 2, 123, embroidery},
            {sewing, 7, 0, nullptr},
            {sewing, 7, 30, nullptr},
        };
        UICI::IUISubApp* before = mainApp->getCurrentSubApp();
        for (const auto& c : cases)
        {
            mainApp->setCurrentSubApp(c.current);
            EXPECT_EQ(mainApp->getSubApp(static_cast<SYMI::ERunModes>(c.runMode),
                                         static_cast<SYMI::ESYMISubModes>(c.subMode)),
                      c.chosen)
                << c.runMode << "/" << c.subMode;
        }
        mainApp->setCurrentSubApp(before);
    });
}

TEST_F(UserInterfaceBoot, TheModeBoundWindowsAreAllowedByRunModeAndTheWinderTests)
{
    const struct
    {
        int runMode;
        int subMode;
        bool bobbinWinder;
        bool maintenance;
    } cases[] = {
        {0, 0, true, true},   {1, 0, true, true},    {2, 0, true, false},  {2, 61, false, false},
        {2, 62, true, false}, {2, 81, false, false}, {3, 1, true, true},   {4, 0, false, false},
        {5, 0, false, false}, {6, 0, true, true},    {7, 0, false, false},
    };
    for (const auto& c : cases)
    {
        const auto runMode = static_cast<SYMI::ERunModes>(c.runMode);
        EXPECT_EQ(CUIMainApp::isBobbinWinderSpeedShown(runMode,
                                                       static_cast<SYMI::ESYMISubModes>(c.subMode)),
                  c.bobbinWinder)
            << c.runMode << "/" << c.subMode;
        EXPECT_EQ(CUIMainApp::isMaintenanceShown(runMode), c.maintenance) << c.runMode;
    }
}

// In Sewing both mode-bound models follow their parameters: the winder switched on shows its
// window over the sewing screen, and off takes it away again.
TEST_F(UserInterfaceBoot, InSewingTheWinderOpensItsWindowAndTheReminderIsArmed)
{
    onWin([&] {
        EXPECT_TRUE(mainApp->getBobbinWinderSpeedModel()->isEnabled());
        EXPECT_TRUE(mainApp->getMaintenanceModel()->isEnabled());
        EXPECT_FALSE(mainApp->getBobbinWinderSpeedWindow()->isOpen());
    });
    publish<bool>(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, false, true);
    onWin([&] { EXPECT_TRUE(mainApp->getBobbinWinderSpeedWindow()->isOpen()); });
    publish<bool>(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, false, false);
    onWin([&] { EXPECT_FALSE(mainApp->getBobbinWinderSpeedWindow()->isOpen()); });
}

TEST_F(UserInterfaceBoot, TheDisplayContrastIsTheEffectiveValueInPercentOfTheDefault)
{
    publish<int32_t>(PARI::TAV_DISPLAY_CONTRAST, 50, 40);
    int contrast = 0;
    onWin([&] { contrast = UIF::getScreen()->getContrast(); });
    EXPECT_EQ(contrast, 80);
    publish<int32_t>(PARI::TAV_DISPLAY_CONTRAST, 50, 50);
    onWin([&] { contrast = UIF::getScreen()->getContrast(); });
    EXPECT_EQ(contrast, 100);
}

TEST_F(UserInterfaceBoot, TheDebugWordBindsTheHelpKeyToTheMachineStatePageAndBack)
{
    const struct
    {
        const char* text;
        const char* bound;
    } steps[] = {
        {"ZEMRA", "machine state"}, {"ZEMRA", "machine state"}, {"Hello", "help"},
        {"zemra", "help"},          {"ZEMRA", "machine state"}, {"", "help"},
    };
    for (const auto& step : steps)
    {
        publish<std::string>(PARI::TAV_WELCOME_TEXT, "", step.text);
        EXPECT_EQ(helpKey(), std::vector<std::string>{step.bound}) << step.text;
    }
}

TEST_F(UserInterfaceBoot, TheSystemInitialisedWithoutAWelcomeTextAsksForTheInitialModeAtOnce)
{
    sendOnBus(new MSBI::CMsgSystemInitialized("Good morning"));
    EXPECT_EQ(m_bus.count("MsgEnterInitialMode"), 0);
    EXPECT_EQ(welcomeStatus(), 1);
    std::string text;
    onWin([&] { text = mainApp->getWelcomeWindow()->getWelcomeText(); });
    EXPECT_EQ(text, "Good morning");

    sendOnBus(new MSBI::CMsgSystemInitialized(""));
    EXPECT_EQ(m_bus.count("MsgEnterInitialMode"), 1);
    EXPECT_EQ(welcomeStatus(), 1);
}

TEST_F(UserInterfaceBoot, TheSplashShowsTheWelcomeText)
{
    sendOnBus(new MSBI::CMsgSystemInitialized("Welcome"));
    publish<std::string>(PARI::TAV_WELCOME_TEXT, "", "Welcome");
    // The splash lies beneath the sewing screen, which is closed to see it.
    onWin([&] { mainApp->getSewing()->getWindow()->close(); });
    // Its slide show began when the machine started and runs once: its end is compared, the
    // picture still for 60 ticks of the UI timer (a card stands 28 before the next slides in).
    int width = 0, height = 0;
    std::vector<uint16_t> last = screenPixels(width, height);
    for (int still = 0, step = 0; still < 60 && step < 400; ++step)
    {
        stepMs(50);
        std::vector<uint16_t> now = screenPixels(width, height);
        still = now == last ? still + 1 : 0;
        last = std::move(now);
    }
    expectScreen("welcome_splash");
}

// While the splash animates, each partial redraw reaches the host window where the screen has
// it: after every step of the UI timer the window shows, inside the user interface's rectangle,
// exactly the screen's pixels, with no full redraw in between.
TEST_F(UserInterfaceBoot, TheSplashAnimationReachesTheHostWindowWhereTheScreenHasIt)
{
    sendOnBus(new MSBI::CMsgSystemInitialized("Welcome"));
    publish<std::string>(PARI::TAV_WELCOME_TEXT, "", "Welcome");
    // 28 ticks of the UI timer (50 ms each) slide the logo in; a few more show it still.
    int differing = 0;
    int firstStep = -1;
    for (int step = 0; step < 40 && differing == 0; ++step)
    {
        stepMs(50);
        onWin([&] {
            UIF::flushPendingRedraw();
            UIF::getPresentationManager()->draw();
            PegScreen* screen = UIF::getScreen();
            const WinHostWindow* window = UUIWin32::CWinMsgAdapter::getInstance()->getWindow();
            ASSERT_NE(window, nullptr);
            const PegRect area = UICUtil::getWindowRoot()->mReal;
            for (int y = area.top; y <= area.bottom; ++y)
                for (int x = area.left; x <= area.right; ++x)
                    if (window->shown()[static_cast<size_t>(y) * window->width() + x] !=
                        screen->getPixel(x, y))
                        ++differing;
        });
        if (differing != 0)
            firstStep = step;
    }
    EXPECT_EQ(differing, 0) << "first seen after " << (firstStep + 1) * 50 << " ms";
}

// Counts how often the pictures were unloaded.
class CCountingPicture : public UIF::CUIFLoadableBitmapProvider
{
public:
    CCountingPicture() : UIF::CUIFLoadableBitmapProvider("HOURGLASS_SMALL", nullptr) {}
    void unload() override
    {
        ++unloads;
        UIF::CUIFLoadableBitmapProvider::unload();
    }
    int unloads = 0;
};

TEST_F(UserInterfaceBoot, OnlyAStartOffTheWaitPageUnloadsThePictures)
{
    onWin([&] {
        UIF::TUIFRef<CCountingPicture> picture(new CCountingPicture());
        mainApp->startThings();
        EXPECT_EQ(picture->unloads, 0);
        EXPECT_EQ(mainApp->getWelcomeWindow()->getAppStatus(), 3);

        mainApp->getWelcomeWindow()->setAppStatus(1);
        mainApp->startThings();
        EXPECT_EQ(picture->unloads, 1);
        EXPECT_EQ(mainApp->getWelcomeWindow()->getAppStatus(), 3);
    });
}

// The booted main application registered the message-box factory: the initial user setup shows
// the language choice over the screen, and its "esc" (a touch at the middle of the key, 273, 196,
// 40, 35 on the dialog bar at 0, 192) answers it and stores the parameter sets.
TEST_F(UserInterfaceBoot, TheInitialUserSetupShowsTheLanguageChoiceThroughTheFactory)
{
    std::atomic<bool> returned{false};
    const int saves = m_saves->saves.load();
    onWin([&] { EXPECT_TRUE(UICUtil::IUIWinMsgBox::hasFactory()); });
    // The box runs modally inside this call: posted, not waited for.
    MSGITest::CThreadRunner opener(THMI::IWinThread::getInstance()->getThread());
    opener.post([&] {
        mainApp->onInitialUserSetup();
        returned = true;
    });
    OXF::waitAllIdle();
    EXPECT_FALSE(returned);
    MSGITest::CThreadRunner user(THMI::IWinThread::getInstance()->getThread());
    float shownType = -1;
    user.run([&] {
        auto* dialog = dynamic_cast<UIF::CUIFDialog*>(UICUtil::getWindowRoot()->getFirstChild());
        ASSERT_NE(dialog, nullptr);
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(dialog->getFirstChild()->getFirstChild());
        ASSERT_NE(deck, nullptr);
        shownType = deck->getShownCard()->getWidget()->getUserValue();
        // The user interface's screen lies in the simulator window at its root widget's corner.
        const PegRect screen = UICUtil::getWindowRoot()->mReal;
        for (uint16_t type : {PegMsg::PointerDown, PegMsg::PointerUp})
        {
            PegMessage touch(type, nullptr);
            touch.setPoint(PegPoint{static_cast<int16_t>(screen.left + 273 + 20),
                                    static_cast<int16_t>(screen.top + 192 + 4 + 17)});
            UIF::getMessageQueue()->push(touch);
        }
    });
    OXF::waitAllIdle();
    EXPECT_EQ(shownType, 10.0f);
    EXPECT_TRUE(returned);
    EXPECT_EQ(m_saves->saves.load(), saves + 1);
}

TEST_F(UserInterfaceBoot, AFatalErrorPutsTheRestartMessageOnTheBus)
{
    UICI::IUICMGR::getInstance()->onFatalError();
    OXF::waitAllIdle();
    EXPECT_EQ(m_bus.count("MsgException 2 -1 FATAL ERROR! PLEASE RESTART MACHINE!"), 1);
}

TEST_F(UserInterfaceBoot, TheDebugPagesScriptIsReadByTheScriptReader)
{
    onWin([&] {
        auto* executer = new CMDI::CCmdExecuter();
        EXPECT_TRUE(executer->loadFromString(UICKR7::CUIWinWelcome::DEACTIVATION_SCRIPT));
        executer->terminate();
    });
}

// The debug page: its deck at "Confirm Debug Mode!" and, 60 ticks of the UI timer later (3 s),
// "Debug Mode deactivated!", which clears the welcome text and saves; 3 s later "Starting...".
class UserInterfaceDebugPage : public UserInterfaceBoot
{
protected:
    void SetUp() override
    {
        UserInterfaceBoot::SetUp();
        publish<std::string>(PARI::TAV_WELCOME_TEXT, "", "ZEMRA");
        onWin([&] { mainApp->getWelcomeWindow()->setWelcomeText("ZEMRA"); });
        ASSERT_EQ(welcomeStatus(), 4);
    }
    std::string lastWelcomeText()
    {
        const PARI::CParameterPtr last =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_WELCOME_TEXT);
        const PARI::CVariant* value = last.isNull() ? nullptr : last->getValue(PARI::TEMP, true);
        return value != nullptr && value->isString() ? value->getString() : "(none)";
    }
};

TEST_F(UserInterfaceDebugPage, ConfirmingTheDebugModeKeepsTheWordAndStartsOnce)
{
    stepMs(1000);
    onWin([&] {
        const auto widgets = UICKR7::CWindowDump::widgets(mainApp->getWelcomeWindow()->getRoot());
        widgets.at(22)->runClickActions(); // "Confirm Debug Mode!"
    });
    stepMs(6500);
    EXPECT_EQ(m_bus.count("MsgEnterInitialMode"), 1);
    EXPECT_EQ(m_saves->saves.load(), 0);
    EXPECT_EQ(lastWelcomeText(), "ZEMRA");
}

TEST_F(UserInterfaceDebugPage, LeftAloneItClearsTheWordSavesAndThenStartsOnce)
{
    stepMs(3000 + 100);
    EXPECT_EQ(lastWelcomeText(), "");
    EXPECT_EQ(m_saves->saves.load(), 1);
    EXPECT_EQ(m_bus.count("MsgEnterInitialMode"), 0);
    stepMs(3000);
    EXPECT_EQ(m_bus.count("MsgEnterInitialMode"), 1);
    stepMs(3000);
    EXPECT_EQ(m_bus.count("MsgEnterInitialMode"), 1);
}

// The main application makes the clock and the clock window; setting the time writes the
// emulator's real-time clock points as two decimal digits and moves only the machine's offset,
// in a registry store of the test's own.
TEST_F(UserInterfaceBoot, TheClockAndItsWindowAreMadeAndSetTimeWritesTheEmulatorsRtcPoints)
{
    const std::string store = (std::filesystem::temp_directory_path() /
                               ("t52-uiboot-clock-" + std::to_string(::getpid())))
                                  .string();
    ::setenv("T52_REGISTRY", store.c_str(), 1);
    WinRegistry::reset();
    // 2026-12-15 13:05:00 on the host.
    const WinFixedHostTime host(2026, 12, 15, 13, 5);
    std::vector<uint32_t> written;
    std::string shown;
    onWin([&] {
        UICUtil::CUIClock* clock = mainApp->getClock();
        ASSERT_NE(clock, nullptr);
        ASSERT_NE(mainApp->getClockWindow(), nullptr);
        EXPECT_EQ(UICI::getUIClock(), clock->getTimeModel());
        EXPECT_EQ(UICI::getClockWindow(), static_cast<UICI::IUIAction*>(mainApp->getClockWindow()));
        EXPECT_EQ(mainApp->getClockWindow()->getEncoderMap(), mainApp->getMIEMapAction());
        for (const auto& [hour, minute] : {std::pair{7, 30}, std::pair{23, 59}})
        {
            clock->setTime(hour, minute);
            for (const char* name : {"doRtcHour", "doRtcMinute"})
            {
                auto* point = dynamic_cast<PFE::CDigitalOutputPoint*>(
                    IOPI::IIOPointMGR::getInstance()->getIOPoint(name));
                ASSERT_NE(point, nullptr) << name;
                written.push_back(static_cast<uint32_t>(point->calculate()));
            }
        }
        shown = clock->getTimeModel()->getTimeText();
    });
    EXPECT_EQ(written, (std::vector<uint32_t>{0x07, 0x30, 0x23, 0x59}));
    EXPECT_EQ(shown, "23:59");
    EXPECT_EQ(WinLocalTime::getOffsetMs(), (10 * 60 + 54) * 60000LL);
    WinRegistry::reset();
    ::unsetenv("T52_REGISTRY");
    std::filesystem::remove(store);
}

} // namespace
