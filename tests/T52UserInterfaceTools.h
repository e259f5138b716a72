// The machine booted in this process with its user interface, taken to Sewing: what the road
// tests of the user interface's windows share. The test reaches the window thread through a
// runner (onWin), steps the virtual clock in whole ticks (stepMs) and compares the user
// interface's part of the screen, its root widget's rectangle in the simulator window, drawn
// whole, with a golden picture (expectScreen). A test that needs objects of its own on other
// threads makes them in onBooted, before the boot is waited for, and lets them go in its
// TearDown before this one's.
#pragma once

#include "tests/T52ProcessTools.h"

#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "platform/peg/PegMessage.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/PegScreen.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/IMsg.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "ui_app/UICKR7/CUICKR7MGR.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/IUIFTextProvider.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace t52process
{

// How a script a test runs ended: 1 well, -1 failed, 0 not yet.
class CScriptOutcome : public CMDI::CCmdExecuter::ICmdExecuterCB
{
public:
    void scriptFailed() override { outcome = -1; }
    void scriptSuccessful() override { outcome = 1; }
    std::atomic<int> outcome{0};
};

class CBootedUserInterfaceTest : public CBootedMachineTest
{
protected:
    void SetUp() override
    {
        CBootedMachineTest::SetUp();
        ASSERT_TRUE(m_started);
        m_win = std::make_unique<MSGITest::CThreadRunner>(getWinThread());
        onBooted();
        if (HasFatalFailure())
            return;
        manager = dynamic_cast<UICKR7::CUICKR7MGR*>(UICI::IUICMGR::getInstance());
        ASSERT_NE(manager, nullptr);
        mainApp = dynamic_cast<UICKR7::CUIMainApp*>(manager->getMainApp());
        ASSERT_NE(mainApp, nullptr);
        // A case that finds its suite's boot running finds the machine where the suite keeps it.
        if (!bootedHere())
            return;
        for (int tick = 0; tick < 1000 && !inFirstMode(); ++tick)
            OXF::stepTicks(1);
        ASSERT_TRUE(inFirstMode());
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_win.reset();
        CBootedMachineTest::TearDown();
    }

    // Called once the machine runs, before Sewing is waited for (in every case of a suite that
    // shares its boot).
    virtual void onBooted() {}
    // Whether the machine stands in the mode it boots into, which SetUp waits for: Sewing, unless
    // the fixture starts it otherwise.
    virtual bool inFirstMode() { return isSewing(); }

    // Sewing's entry loads the first Practical stitch; the screen has it once the sewing
    // controller's snapshot of it came (its next notification period, 333 ms of machine time).
    bool bootStitchShown()
    {
        return settle([&] {
            return mainApp->getSewing()
                       ->getWindow()
                       ->getStitchSnapshotCombination()
                       ->getMaximum() >= 0.0f;
        });
    }

    // Ends the machine in order and boots it again on the same data folder, as switching the
    // machine off and on does, and waits for Sewing (or, given one, for the condition, read on
    // the window thread).
    void restartMachine(const std::function<bool()>& ready = nullptr)
    {
        OXF::waitAllIdle();
        m_win.reset();
        terminateMachine();
        m_started = false;
        onTerminated();
        bootMachine(m_started, hostPort());
        ASSERT_TRUE(m_started);
        m_win = std::make_unique<MSGITest::CThreadRunner>(getWinThread());
        manager = dynamic_cast<UICKR7::CUICKR7MGR*>(UICI::IUICMGR::getInstance());
        ASSERT_NE(manager, nullptr);
        mainApp = dynamic_cast<UICKR7::CUIMainApp*>(manager->getMainApp());
        ASSERT_NE(mainApp, nullptr);
        if (ready)
            ASSERT_TRUE(settle(ready, 10000));
        else
            ASSERT_TRUE(
                settle([&] { return mainApp->getCurrentSubApp() == mainApp->getSewing(); }, 10000));
    }

    // Called by restartMachine between the end of the machine and its next boot.
    virtual void onTerminated() {}

    static OMThread* getWinThread() { return THMI::IWinThread::getInstance()->getThread(); }
    void onWin(const std::function<void()>& fn)
    {
        m_win->run(fn);
        OXF::waitAllIdle();
    }
    bool isSewing()
    {
        bool sewing = false;
        onWin([&] { sewing = mainApp->getCurrentSubApp() == mainApp->getSewing(); });
        return sewing;
    }
    // The things on the user interface's root: the screens and the open dialogs.
    int rootChildren()
    {
        int count = 0;
        onWin([&] {
            for (PegThing* child = UICUtil::getWindowRoot()->getFirstChild(); child != nullptr;
                 child = child->getNext())
                ++count;
        });
        return count;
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

    // The user interface's part of the screen, drawn whole first.
    std::vector<uint16_t> screenPixels()
    {
        std::vector<uint16_t> pixels;
        onWin([&] {
            PegScreen* screen = UIF::getScreen();
            ASSERT_NE(screen, nullptr);
            PegThing* root = UICUtil::getWindowRoot();
            ASSERT_NE(root, nullptr);
            const PegRect area = root->mReal;
            ASSERT_EQ(area.width(), UICKR7::CUIMainApp::kScreenWidth);
            ASSERT_EQ(area.height(), UICKR7::CUIMainApp::kScreenHeight);
            UIF::flushPendingRedraw();
            screen->invalidate(screen->rect());
            UIF::getPresentationManager()->draw();
            for (int y = area.top; y <= area.bottom; ++y)
                for (int x = area.left; x <= area.right; ++x)
                    pixels.push_back(screen->getPixel(x, y));
        });
        return pixels;
    }
    void expectScreen(const std::string& name, const char* folder)
    {
        const std::vector<uint16_t> pixels = screenPixels();
        ASSERT_EQ(pixels.size(), static_cast<size_t>(UICKR7::CUIMainApp::kScreenWidth *
                                                     UICKR7::CUIMainApp::kScreenHeight));
        goldenpicture::expectGoldenPicture(pixels.data(), name, folder,
                                           UICKR7::CUIMainApp::kScreenWidth,
                                           UICKR7::CUIMainApp::kScreenHeight);
    }

    // A script of one mode change, by the names of the run mode and the sub-mode.
    static std::string modeChangeScript(const std::string& runMode, const std::string& subMode)
    {
        return "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
               "<Element TYPE=\"CCmdMACChangeSystemMode\"><RunMode>\"" +
               runMode + "\"</RunMode><SubMode>\"" + subMode +
               "\"</SubMode></Element></Commands></CCmdComposite>\r\n</OBJECT>\r\n";
    }
    // The system mode the machine announced last, as "run/sub".
    static std::string lastMode()
    {
        int32_t runMode = -1, subMode = -1;
        MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
        return std::to_string(runMode) + "/" + std::to_string(subMode);
    }
    // Runs the script on the peer's thread and steps the clock tick by tick until it has ended,
    // which it must do well; then settleMs more for what it set going (pictures, redraws).
    void runScriptOn(MSGITest::CTestThread& peer, const std::string& text, int settleMs)
    {
        CScriptOutcome outcome;
        peer.run([&] {
            auto* executer = new CMDI::CCmdExecuter(peer.get());
            ASSERT_TRUE(executer->loadFromString(text));
            executer->execute(&outcome, true);
        });
        OXF::waitAllIdle();
        for (int tick = 0; tick < 500 && outcome.outcome == 0; ++tick)
            stepMs(10);
        ASSERT_EQ(outcome.outcome.load(), 1) << "the script ended in mode " << lastMode();
        stepMs(settleMs);
    }
    // A press of the pointer at a point of the simulator window (the machine panel and, at the
    // user interface's root, the machine's screen), as the host window passes a mouse button
    // on; the release follows with up.
    void pointerAt(int x, int y, bool down)
    {
        onWin([&] {
            PegMessage message(down ? PegMsg::PointerDown : PegMsg::PointerUp, nullptr);
            message.setPoint(PegPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)});
            UIF::getMessageQueue()->push(message);
        });
    }
    // A click at a point of the simulator window, then settleMs for what it set going.
    void clickWindow(int x, int y, int settleMs = 100)
    {
        pointerAt(x, y, true);
        pointerAt(x, y, false);
        stepMs(settleMs);
    }
    // A touch at a point of the machine's screen.
    void touchScreen(int x, int y, int settleMs = 100)
    {
        PegRect root{};
        onWin([&] { root = UICUtil::getWindowRoot()->mReal; });
        clickWindow(root.left + x, root.top + y, settleMs);
    }
    // The centre of the panel's hot spot of a machine key, from the panel's layout: the head
    // keys 0 to 10, the column beside the screen (501 to 505, 510, 522) and the row below it
    // (507 to 509, 520, 521, 523). A code the panel has no key for fails the test.
    static PegPoint panelKey(int code)
    {
        struct SKey
        {
            int code, x, y, width, height;
        };
        static constexpr SKey kKeys[] = {
            {0, 34, 433, 22, 22},    {1, 150, 414, 39, 45},   {2, 803, 318, 30, 30},
            {3, 61, 409, 22, 22},    {4, 58, 383, 22, 22},    {5, 765, 318, 30, 30},
            {6, 169, 382, 31, 31},   {7, 29, 409, 22, 22},    {9, 63, 433, 22, 22},
            {10, 23, 383, 22, 22},   {501, 608, 43, 44, 38},  {502, 609, 82, 44, 38},
            {503, 608, 121, 44, 38}, {504, 608, 160, 44, 38}, {505, 608, 199, 44, 38},
            {510, 608, 237, 44, 38}, {522, 609, 277, 44, 38}, {507, 288, 278, 42, 35},
            {508, 335, 279, 41, 33}, {509, 381, 279, 42, 33}, {520, 427, 279, 42, 33},
            {521, 473, 279, 42, 33}, {523, 519, 279, 41, 33}};
        for (const SKey& key : kKeys)
            if (key.code == code)
                return PegPoint{static_cast<int16_t>(key.x + key.width / 2),
                                static_cast<int16_t>(key.y + key.height / 2)};
        ADD_FAILURE() << "the panel has no key " << code;
        return PegPoint{0, 0};
    }
    // The centres of the panel's other controls: the pedal (a click presses it to 0.8, the
    // next releases it), the bobbin winder (a click puts a bobbin on, the next takes it off), the
    // winder's switch (a click pushes it over, the next back) and the presser-foot choice of the
    // stitch-regulator foot.
    static constexpr PegPoint kPanelPedal{151 + 50, 499 + 22};
    static constexpr PegPoint kPanelBobbin{868 + 26, 50 + 27};
    static constexpr PegPoint kPanelWinderSwitch{858 + 33, 108 + 12};
    static constexpr PegPoint kPanelZltFoot{157 + 36, 548 + 12};
    // The sewing screen's clock button: (141, 35) of the function bar at (0, 164) of the
    // utility panel, which stands at x 142 of the main page.
    static constexpr PegPoint kSewingClock{142 + 141 + 18, 164 + 35 + 16};
    void clickPanel(PegPoint at, int settleMs = 100) { clickWindow(at.x, at.y, settleMs); }

    // A click on the panel's key: pressed, then released after holdMs; then settleMs.
    void pressPanelKey(int code, int holdMs = 0, int settleMs = 100)
    {
        const PegPoint at = panelKey(code);
        pointerAt(at.x, at.y, true);
        stepMs(holdMs);
        pointerAt(at.x, at.y, false);
        stepMs(settleMs);
    }

    // For a test in which the machine is ended as its user ends it (the power switch, a
    // termination request as SIGTERM makes): steps the clock until the system has terminated
    // and tears the machine down, so TearDown has nothing left to end. Answers the ticks the
    // termination took, or -1 when it did not end within limit ticks.
    int awaitTermination(int limit = TERMINATION_TICK_LIMIT)
    {
        int ticks = 0;
        while (ticks < limit && SYM::CSystemMGR::hasInstance())
        {
            OXF::stepTicks(1);
            ++ticks;
        }
        if (SYM::CSystemMGR::hasInstance())
            return -1;
        OXF::waitAllIdle();
        m_win.reset();
        m_started = false;
        finishApplication();
        return ticks;
    }

    // Steps the clock by ticks until the condition, read on the window thread, holds.
    bool settle(const std::function<bool()>& condition, int ms = 3000)
    {
        for (int t = 0; t <= ms; t += 10)
        {
            bool done = false;
            onWin([&] { done = condition(); });
            if (done)
                return true;
            stepMs(10);
        }
        return false;
    }

    UICKR7::CUICKR7MGR* manager = nullptr;
    UICKR7::CUIMainApp* mainApp = nullptr;

private:
    std::unique_ptr<MSGITest::CThreadRunner> m_win;
};

// The centre of the sewing screen's stitch grid cell that shows the text (a stitch number), in
// the machine screen's coordinates; (-1, -1) while no visible cell shows it. Window thread.
inline PegPoint sewingGridCell(UICKR7::CUIMainApp* mainApp, const std::string& text)
{
    const PegRect screen = UICUtil::getWindowRoot()->mReal;
    UICKR7::CUIWinSewing* window = mainApp->getSewing()->getWindow();
    const auto all = UICKR7::CWindowDump::widgets(static_cast<UIF::CUIFWidget*>(window->getRoot()));
    UIF::CUIFWidget* mainPage = all.at(UICKR7::CUIWinSewingLayout::firstRow(0) - 1);
    for (UIF::CUIFWidget* widget : UICKR7::CWindowDump::widgets(mainPage))
    {
        auto* list = dynamic_cast<UIF::CUIFList*>(widget);
        if (list == nullptr || !list->isVisible())
            continue;
        for (UIF::CUIFWidget* cell : UICKR7::CWindowDump::widgets(list))
        {
            UIF::CUIFPresentationModel* model = cell->getModel();
            UIF::IUIFTextProvider* shown = model ? model->getTextProvider() : nullptr;
            if (cell != list && shown != nullptr && shown->getText() != nullptr &&
                text == shown->getText())
                return PegPoint{
                    static_cast<int16_t>((cell->mReal.left + cell->mReal.right) / 2 - screen.left),
                    static_cast<int16_t>((cell->mReal.top + cell->mReal.bottom) / 2 - screen.top)};
        }
    }
    return PegPoint{-1, -1};
}

// A bus handler that records the names of the messages it is sent.
class CBusNames : public MSBI::CMsgHandler
{
public:
    explicit CBusNames(const char* name) : m_name(name) {}
    const char* getName() const override { return m_name; }
    void dispatchMsg(MSBI::IMsg& message) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_names.emplace_back(message.getName());
    }
    int count(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count(m_names.begin(), m_names.end(), name));
    }
    // The names since the last call.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_names, {});
    }

private:
    const char* m_name;
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

} // namespace t52process
