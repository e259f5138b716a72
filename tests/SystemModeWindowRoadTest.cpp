// The system-mode window on the machine booted in this process on the virtual clock: a script
// run by the script executer changes the system mode (CCmdMACChangeSystemMode) and the window
// lays its page over the screen; a recording receiver reads the input texts the threading page
// sends, as a running threading script would. The screens are compared with golden pictures of
// tests/golden: drawn in memory with the headless host window, and, in SystemModeOnDisplay, taken
// from the machine's real host window on an X server (run under xvfb-run by CTest) by ImageMagick
// while xdotool clicks.
//
// The golden pictures, drawn by the run and checked by eye against the window's table:
// - system_mode_threading: the wallpaper's yellow with the threading box (229 x 175 at 27, 9,
//   chamfered grey frame) holding the automatic threader's picture, the manual key at 273, 81,
//   and the dialog bar at y 192 with its grey delimiter, the needle at 5, 6 and "esc" at 273, 4;
// - system_mode_foot_up_1 and _2: "Raising Presser Foot..." in bold black, centred 60 pixels
//   from the top, clear of the foot deck at 137, 94 below it, each taken as
//   its frame comes up: the first with the up arrow at the frame's bottom right and the foot 12
//   pixels down, the second with the foot alone at the top (from there the deck slides the foot,
//   the child both frames share by id, towards the other frame's place, one step a tick); the
//   frames change every 16 ticks of the UI timer (800 ms); the foot is the sewing window's
//   picture, cut to its panel of 26 x 28;
// - system_mode_pairing: the pairing picture centred, the dialog bar with "esc" at the right.
// The welcome pages are those of the user interface's boot (ui_framework/tests/golden).
#include "tests/XServerWindowTools.h"

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "platform/win/WinHostWindow.h"
#include "platform/win/WinPng.h"
#include "platform/win/tests/WinFixedHostTime.h"
#include "runtime/MSBI/CMsgSystemInitialized.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "ui_app/UICKR7/CUICKR7MGR.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CUIWinSystemMode.h"
#include "ui_app/UICKR7/CUIWinWelcome.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFWidget.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_utilities/UICI/CMsgUICInput.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace sysmoderoadtest
{

using UICKR7::CUIMainApp;

// The input texts it received, in order, as a threading script reads them.
class CInputLog : public UICI::CMsgUICInput::CMsgUICInputReceiver
{
public:
    using UICI::CMsgUICInput::CMsgUICInputReceiver::receive;
    void receive(const UICI::CMsgUICInput& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_texts.push_back(message.getText());
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_texts, {});
    }
    bool has(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
};

const char* const kGoldenFolder = "tests/golden";
const char* const kWelcomeFolder = "ui_framework/tests/golden";

class SystemModeRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    // The sewing screen's clock shows 10:30 on every run: a minute that turns during a test
    // is no change of the screen.
    WinFixedHostTime m_clock{2026, 3, 14, 10, 30};

    void onBooted() override
    {
        m_peer = std::make_unique<MSGITest::CTestThread>("SystemModePeer", 0);
        m_peer->run([this] { inputs = std::make_unique<CInputLog>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] { inputs.reset(); });
        m_peer.reset();
        t52process::CBootedUserInterfaceTest::TearDown();
    }

    void runScript(const std::string& text) { runScriptOn(*m_peer, text, 100); }
    bool isWindowOpen()
    {
        bool open = false;
        onWin([&] { open = mainApp->getSystemModeWindow()->isOpen(); });
        return open;
    }
    // The user interface's part of the screen (its root widget's rectangle, the simulator's
    // screen panel), drawn again.
    void expectScreen(const std::string& name, const char* folder = kGoldenFolder)
    {
        t52process::CBootedUserInterfaceTest::expectScreen(name, folder);
    }

    std::unique_ptr<CInputLog> inputs;

private:
    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

// Threading: the page over the screen sends "" as it shows, its "esc" sends "Exit"; back in the
// default sub-mode the window is gone and the screen is the one it covered (the sewing screen).
TEST_F(SystemModeRoad, AThreadingScriptShowsTheThreadingPageUntilTheModeChangesBack)
{
    // The sewing screen is complete once the booted sewing controller has published what its
    // keys show (the balance, foot and lock keys, the clock and the stitch preview appear then).
    stepMs(1000);
    const std::vector<uint16_t> covered = screenPixels();
    runScript(modeChangeScript("Sewing", "ThreadRegulator"));
    EXPECT_EQ(lastMode(), "0/137");
    EXPECT_TRUE(isWindowOpen());
    EXPECT_EQ(inputs->take(), std::vector<std::string>{""});
    expectScreen("system_mode_threading");

    onWin([&] {
        const auto widgets =
            UICKR7::CWindowDump::widgets(mainApp->getSystemModeWindow()->getContent());
        widgets.at(12)->runClickActions(); // "esc" of the automatic card
    });
    EXPECT_EQ(inputs->take(), std::vector<std::string>{"Exit"});

    runScript(modeChangeScript("Sewing", "Default"));
    EXPECT_FALSE(isWindowOpen());
    EXPECT_TRUE(screenPixels() == covered);
}

TEST_F(SystemModeRoad, TheRaisingPresserFootAnimatesInTwoFrames)
{
    runScript(modeChangeScript("Sewing", "RaisePresserFoot"));
    ASSERT_TRUE(isWindowOpen());
    // The foot-up deck (row 24 of the window's table) and its two frames (rows 25 and 27):
    // each picture is taken at the moment its frame comes up, so at the start of its slide.
    auto waitForFrame = [this](int row) {
        bool shown = false;
        for (int ms = 0; ms < 2000 && !shown; ms += 10)
        {
            stepMs(10);
            onWin([&] {
                const auto widgets =
                    UICKR7::CWindowDump::widgets(mainApp->getSystemModeWindow()->getContent());
                auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widgets.at(23));
                shown = deck != nullptr && deck->getShownCard() != nullptr &&
                        deck->getShownCard()->getWidget() == widgets.at(row - 1);
            });
        }
        ASSERT_TRUE(shown) << "frame of row " << row;
    };
    waitForFrame(27);
    expectScreen("system_mode_foot_up_2");
    waitForFrame(25);
    expectScreen("system_mode_foot_up_1");
    // A period of 16 ticks of the UI timer (50 ms each) later the second frame is back.
    stepMs(800);
    expectScreen("system_mode_foot_up_2");
}

TEST_F(SystemModeRoad, ThePairingPageShowsThePairingPictureWithItsDeclineKey)
{
    runScript(modeChangeScript("Sewing", "PairingWirelessFootControl"));
    ASSERT_TRUE(isWindowOpen());
    expectScreen("system_mode_pairing");
}

// The same road on the machine's real host window on an X server: the pictures taken from the
// X server, the "esc" clicked by xdotool.
class SystemModeOnDisplay : public t52process::COnXServer<SystemModeRoad>
{
protected:
    void closeSewingScreen()
    {
        onWin([&] { mainApp->getSewing()->getWindow()->close(); });
    }

    // The window's picture from the X server equals the golden picture; the clock stands still
    // meanwhile, so the picture waited for is the one of this moment.
    void expectWindow(const std::string& name, const char* folder = kGoldenFolder)
    {
        expectWindowShows(goldenpicture::goldenPath(name, folder), name);
    }

    void sendOnBus(MSBI::IMsg* message)
    {
        MSBI::IMsgBusMGR::getInstance()->getMsgBus()->sendMsg(message);
        OXF::waitAllIdle();
    }
    // Published as the parameters' owner would.
    void publishWelcomeText(const std::string& text)
    {
        PARI::CParameterPtr parameter(
            new PARI::CParameter(PARI::TAV_WELCOME_TEXT, new PARI::CVariant(std::string())));
        parameter->setTempValue(new PARI::CVariant(text));
        MSGITest::CTestThread publisher("SystemModePublisher", 0);
        publisher.run([&] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(parameter);
        });
        OXF::waitAllIdle();
    }
};

// The splash's animation drawn part by part, with no full redraw: the X server's window shows,
// at the user interface's place, what the screen holds.
TEST_F(SystemModeOnDisplay, TheSplashAnimationReachesTheXServersWindowWhereTheScreenHasIt)
{
    sendOnBus(new MSBI::CMsgSystemInitialized("Welcome"));
    publishWelcomeText("Welcome");
    // 28 ticks of the UI timer (50 ms each) slide the logo in.
    for (int step = 0; step < 32; ++step)
        stepMs(50);
    std::vector<uint16_t> pixels;
    onWin([&] {
        PegScreen* screen = UIF::getScreen();
        const PegRect area = UICUtil::getWindowRoot()->mReal;
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x)
                pixels.push_back(screen->getPixel(x, y));
    });
    const std::string expected = goldenpicture::tempPicture("splash-frame");
    ASSERT_TRUE(WinPng::writeRgb565(expected, pixels.data(), CUIMainApp::kScreenWidth,
                                    CUIMainApp::kScreenWidth, CUIMainApp::kScreenHeight, ""));
    expectWindowShows(expected, "splash-animated");
    std::filesystem::remove(expected);
}

TEST_F(SystemModeOnDisplay, TheThreadingPageOnTheHostWindowAndItsEscClickedByXdotool)
{
    // The splash with a welcome text, then the wait page once a run mode starts again.
    sendOnBus(new MSBI::CMsgSystemInitialized("Welcome"));
    publishWelcomeText("Welcome");
    // The welcome window lies beneath the sewing screen, which is closed to see it each time
    // Sewing is entered.
    closeSewingScreen();
    // The splash's slide show began when the machine started and runs once: its end is
    // compared, the picture still for 60 ticks of the UI timer (a card stands 28).
    std::vector<uint16_t> last = screenPixels();
    for (int still = 0, step = 0; still < 60 && step < 400; ++step)
    {
        stepMs(50);
        std::vector<uint16_t> now = screenPixels();
        still = now == last ? still + 1 : 0;
        last = std::move(now);
    }
    expectScreen("welcome_splash", kWelcomeFolder);
    expectWindow("welcome_splash", kWelcomeFolder);
    runScript(modeChangeScript("Setup", "Default"));
    runScript(modeChangeScript("Sewing", "Default"));
    closeSewingScreen();
    expectWindow("welcome_wait_page", kWelcomeFolder);

    runScript(modeChangeScript("Sewing", "ThreadRegulator"));
    EXPECT_EQ(inputs->take(), std::vector<std::string>{""});
    expectWindow("system_mode_threading");

    // The centre of the automatic card's "esc" (273, 192 + 4, 40 x 35).
    clickOnXServer(293, 213);
    if (HasFatalFailure())
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!inputs->has("Exit") && std::chrono::steady_clock::now() < deadline)
    {
        OXF::stepTicks(1);
        OXF::waitAllIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(inputs->take(), std::vector<std::string>{"Exit"});

    runScript(modeChangeScript("Sewing", "Default"));
    EXPECT_FALSE(isWindowOpen());
    closeSewingScreen();
    expectWindow("welcome_wait_page", kWelcomeFolder);
}

} // namespace sysmoderoadtest
