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
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/GoldenPicture.h"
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
        for (int tick = 0; tick < 1000 && !isSewing(); ++tick)
            OXF::stepTicks(1);
        ASSERT_TRUE(isSewing());
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_win.reset();
        CBootedMachineTest::TearDown();
    }

    // Called once the machine runs, before Sewing is waited for.
    virtual void onBooted() {}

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
