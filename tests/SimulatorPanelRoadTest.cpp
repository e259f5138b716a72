// The simulator panel in the running machine, booted in this process on the virtual clock in a
// fresh copy of the data folder: the host window is the simulator's, 930 x 575 with its title;
// outside the user interface's screen panel it equals its golden picture; a click on the pedal
// presses the foot control through the emulator, the keys reach the safety circuit's key sense
// and the bus, a held knob repeats, and the ZLT foot button highlights once the emulator reports
// the foot. Clicks are posted to the host window as host input, as a mouse gives them; the test
// runs headless and, under Xvfb, on the SDL window (ctest's SimulatorPanelRoadOnXvfb).
#include "emulator/PFEI/CMsgPFEItemValueChanged.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "platform/win/WinHostWindow.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSimEncoderValueChanged.h"
#include "runtime/MSBI/CMsgSimKeyPressed.h"
#include "runtime/MSBI/CMsgSimKeyReleased.h"
#include "runtime/THM/CThreadMGR.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "tests/T52ProcessTools.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_simulator/UICSimKR7/CUICSimD5MGR.h"
#include "ui_simulator/UICSimKR7/CUIWinSimulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using UICSimKR7::CUIWinSimulation;

// "<item>=<value>" for every report of the items it follows.
class CItemProbe : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver
{
public:
    void receive(const PFEI::CMsgPFEItemValueChanged& m) override
    {
        char value[32];
        std::snprintf(value, sizeof value, "%g", m.getValue());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(m.getItemId() + "=" + value);
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// The panel's bus messages: "pressed 6", "released 6", "encoder 1 +5".
class CBusProbe : public MSBI::CMsgHandler
{
public:
    CBusProbe()
    {
        setSubscription(MSBI::CMsgSimKeyPressed::ID, true);
        setSubscription(MSBI::CMsgSimKeyReleased::ID, true);
        setSubscription(MSBI::CMsgSimEncoderValueChanged::ID, true);
    }
    const char* getName() const override { return "SimPanelProbe"; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        std::string line;
        if (auto* pressed = dynamic_cast<MSBI::CMsgSimKeyPressed*>(&message))
            line = "pressed " + std::to_string(pressed->getKey());
        else if (auto* released = dynamic_cast<MSBI::CMsgSimKeyReleased*>(&message))
            line = "released " + std::to_string(released->getKey());
        else if (auto* encoder = dynamic_cast<MSBI::CMsgSimEncoderValueChanged*>(&message))
            line = "encoder " + std::to_string(encoder->getEncoderId()) + " " +
                   (encoder->getValue() > 0 ? "+" : "") + std::to_string(encoder->getValue());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_lines, {});
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

class SimulatorPanelRoad : public t52process::CBootedMachineTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CBootedMachineTest::SetUp());
        ASSERT_TRUE(m_started);
        m_win =
            std::make_unique<MSGITest::CThreadRunner>(THMI::IWinThread::getInstance()->getThread());
        m_peer = std::make_unique<MSGITest::CTestThread>("SimPanelPeer", 0);
        THM::CThreadMGR::getInstance()->registerThread(m_peer->get(), "SimPanelPeer");
        m_peer->run([this] {
            m_items = std::make_unique<CItemProbe>();
            for (const char* item :
                 {"FootControlSensor", "SCKeySenseActive", "AttachedPresserFootType"})
                m_items->subscribe(item, true);
        });
        m_bus.registerAtMsgBus(1);
        auto* manager = UICSimKR7::CUICSimD5MGR::getInstance();
        ASSERT_NE(manager, nullptr);
        window = manager->getWindow();
        ASSERT_NE(window, nullptr);
        // The panel is built on the window thread once the host window exists.
        for (int tick = 0; tick < 1000 && panel() == nullptr; ++tick)
            OXF::stepTicks(1);
        ASSERT_NE(panel(), nullptr);
        settle();
        m_items->take();
        m_bus.take();
    }
    void TearDown() override
    {
        if (m_bus.isRegistered())
            m_bus.unregisterFromMsgBus();
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] { m_items.reset(); });
        m_peer.reset();
        m_win.reset();
        CBootedMachineTest::TearDown();
    }

    void onWin(const std::function<void()>& fn)
    {
        m_win->run(fn);
        OXF::waitAllIdle();
    }
    UIF::CUIFPanel* panel()
    {
        UIF::CUIFPanel* built = nullptr;
        onWin([&] { built = window->getMachinePanel(); });
        return built;
    }
    // A few ticks, so that what the host input started (messages, the emulator's answer, the
    // repaint) has run.
    void settle(int ticks = 5)
    {
        OXF::stepTicks(static_cast<uint32_t>(ticks));
        OXF::waitAllIdle();
    }
    void post(WinHostEvent::Kind kind, int x, int y)
    {
        onWin([&] {
            WinHostEvent e;
            e.kind = kind;
            e.x = x;
            e.y = y;
            UUIWin32::CWinMsgAdapter::getInstance()->getWindow()->post(e);
        });
        settle();
    }
    void press(int x, int y)
    {
        post(WinHostEvent::Kind::MouseMove, x, y);
        post(WinHostEvent::Kind::MouseDown, x, y);
    }
    void release(int x, int y) { post(WinHostEvent::Kind::MouseUp, x, y); }
    void click(int x, int y)
    {
        press(x, y);
        release(x, y);
    }
    // The visual state of the top widget at the point.
    int stateAt(int x, int y)
    {
        int state = -1;
        onWin([&] {
            PegThing* t = UIF::getPresentationManager()->findLowestAt(
                {static_cast<int16_t>(x), static_cast<int16_t>(y)});
            if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(t))
                state = widget->getVisualState();
        });
        return state;
    }

    CUIWinSimulation* window = nullptr;
    CBusProbe m_bus;
    std::unique_ptr<CItemProbe> m_items;

private:
    std::unique_ptr<MSGITest::CThreadRunner> m_win;
    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

// Centres of the panel's hot spots (the control table's boxes).
constexpr int kPedal[] = {151 + 50, 499 + 22};
constexpr int kKey6[] = {169 + 15, 382 + 15};
constexpr int kEncoder1Up[] = {801 + 15, 151 + 39};
constexpr int kZltFoot[] = {157 + 36, 548 + 12};

TEST_F(SimulatorPanelRoad, TheHostWindowIsTheSimulatorWithItsMachinePanel)
{
    std::string title;
    int width = 0, height = 0;
    std::vector<uint16_t> pixels;
    onWin([&] {
        WinHostWindow* host = UUIWin32::CWinMsgAdapter::getInstance()->getWindow();
        title = host->title();
        width = host->width();
        height = host->height();
        PegScreen* screen = UIF::getScreen();
        UIF::flushPendingRedraw();
        screen->invalidate(screen->rect());
        UIF::getPresentationManager()->draw();
        // The user interface's screen panel is left out: its pictures are its own tests'. So is
        // the context help (the control table's panel 42 at 383, 384, 458 x 186): on a display it
        // shows the help of the control the display's pointer rests on, whenever it came there.
        const PegRect inside = window->getScreenPanel()->mReal;
        const PegRect help(383, 384, 383 + 458 - 1, 384 + 186 - 1);
        for (int y = 0; y < CUIWinSimulation::kHeight; ++y)
            for (int x = 0; x < CUIWinSimulation::kWidth; ++x)
            {
                const bool left = inside.contains(x, y) || help.contains(x, y);
                pixels.push_back(left ? 0 : screen->getPixel(x, y));
            }
    });
    EXPECT_EQ(title, "QUALLEX T52 Simulator V1.1");
    EXPECT_EQ(width, 930);
    EXPECT_EQ(height, 575);
    goldenpicture::expectGoldenPicture(pixels.data(), "machine_panel", "ui_simulator/tests/golden",
                                       CUIWinSimulation::kWidth, CUIWinSimulation::kHeight);
}

TEST_F(SimulatorPanelRoad, ClickingThePedalPressesTheFootControlAndAgainReleasesIt)
{
    EXPECT_EQ(stateAt(kPedal[0], kPedal[1]), 0);
    click(kPedal[0], kPedal[1]);
    EXPECT_EQ(m_items->take(), std::vector<std::string>{"FootControlSensor=0.8"});
    EXPECT_EQ(stateAt(kPedal[0], kPedal[1]), 2);
    click(kPedal[0], kPedal[1]);
    EXPECT_EQ(m_items->take(), std::vector<std::string>{"FootControlSensor=0"});
    EXPECT_EQ(stateAt(kPedal[0], kPedal[1]), 0);
}

TEST_F(SimulatorPanelRoad, TheStartKeyIsSensedWhileItIsDownAndReachesTheBus)
{
    press(kKey6[0], kKey6[1]);
    EXPECT_EQ(m_items->take(), std::vector<std::string>{"SCKeySenseActive=1"});
    EXPECT_EQ(m_bus.take(), std::vector<std::string>{"pressed 6"});
    release(kKey6[0], kKey6[1]);
    EXPECT_EQ(m_items->take(), std::vector<std::string>{"SCKeySenseActive=0"});
    EXPECT_EQ(m_bus.take(), std::vector<std::string>{"released 6"});
}

TEST_F(SimulatorPanelRoad, AHeldKnobRepeatsItsStepUntilReleased)
{
    press(kEncoder1Up[0], kEncoder1Up[1]);
    // The kit repeats a held button every 8 ticks of 50 ms.
    OXF::stepMs(2000);
    OXF::waitAllIdle();
    release(kEncoder1Up[0], kEncoder1Up[1]);
    const std::vector<std::string> held = m_bus.take();
    ASSERT_GE(held.size(), 3u);
    EXPECT_TRUE(std::all_of(held.begin(), held.end(),
                            [](const std::string& line) { return line == "encoder 1 +5"; }));
    OXF::stepMs(2000);
    OXF::waitAllIdle();
    EXPECT_TRUE(m_bus.take().empty());
}

TEST_F(SimulatorPanelRoad, TheZltFootButtonSetsFootType3AndHighlightsOnTheReport)
{
    EXPECT_EQ(stateAt(kZltFoot[0], kZltFoot[1]), 0);
    click(kZltFoot[0], kZltFoot[1]);
    EXPECT_EQ(m_items->take(), std::vector<std::string>{"AttachedPresserFootType=3"});
    EXPECT_EQ(stateAt(kZltFoot[0], kZltFoot[1]), 2);
}

} // namespace
