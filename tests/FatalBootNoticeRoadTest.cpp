// A boot that stops at a fatal error before the user interface is up: a symbolic link in the
// place of the parameter archive "Params.oba" (refused, so the sewing controller cannot read its
// parameter sets while the configuration is read). The machine booted in this process on the
// virtual clock, with the headless host window: the screen must say why the machine ends, naming
// the file, as after a fatal error of a running machine, and not stay black. The user's OK (273,
// 196, 40 x 35) lets it end; left alone it ends after the notice's grace period of about 5 s.
#include "tests/T52ProcessTools.h"

#include "platform/peg/PegScreen.h"
#include "runtime/THMI/IWinThread.h"
#include "runtime/tests/MSGITestSupport.h"
#include "ui_app/UICKR7/CUICKR7MGR.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUIWinExceptions.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_utilities/UICI/IUICMGR.h"
#include "ui_utilities/UICUtil/CUIModelExceptions.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include "platform/peg/PegMessage.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fatalbootnotice
{

namespace fs = std::filesystem;

std::atomic<int> g_fatalErrors{0};

// The program's answer to a fatal error: it asks for its termination at once.
void terminateOnFatalError(const std::string&)
{
    ++g_fatalErrors;
    SYM::CSystemMGR::requestTermination();
}

class FatalBootNoticeRoad : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_machine.dir.empty());
        const fs::path outside = m_machine.dir / "outside-archive";
        std::ofstream(outside) << "someone else's archive\n";
        fs::remove(m_machine.data() / "Params.oba");
        fs::create_symlink(outside, m_machine.data() / "Params.oba");
        WinFolders::setModulePath((m_machine.dir / "t52sim").string());
        ASSERT_TRUE(WinFolders::setCurrentFolder(WinFolders::getDataFolder()));
        m_registry = std::make_unique<t52process::CFolderRegistry>(m_machine.dir);
        g_fatalErrors = 0;
        SYM::CSystemMGR::setFatalErrorObserver(&terminateOnFatalError);
        ::setenv("T52_HOST_PORT", "0", 1);
        if (OSSI::IOSServiceMGR::hasInstance())
            OSSI::IOSServiceMGR::deleteInstance();
        MSGI::CPendingMessages::getInstance().resetForTest();
        ASSERT_TRUE(startApplication(0, nullptr, OXF::Clock::Virtual));
        m_started = true;
        m_win =
            std::make_unique<MSGITest::CThreadRunner>(THMI::IWinThread::getInstance()->getThread());
    }
    void TearDown() override
    {
        if (m_started)
            awaitEnd(t52process::TERMINATION_TICK_LIMIT * 10);
        SYM::CSystemMGR::setFatalErrorObserver(nullptr);
        m_registry.reset();
    }

    void onWin(const std::function<void()>& fn)
    {
        m_win->run(fn);
        OXF::waitAllIdle();
    }
    static void stepMs(int ms)
    {
        for (int i = 0; i < ms / 10; ++i)
        {
            OXF::stepTicks(1);
            OXF::waitAllIdle();
        }
    }
    // The main application, on the window thread; null before it is made.
    static UICKR7::CUIMainApp* mainApp()
    {
        UICI::IUICMGR* manager = UICI::IUICMGR::getInstance();
        return manager != nullptr ? dynamic_cast<UICKR7::CUIMainApp*>(manager->getMainApp())
                                  : nullptr;
    }
    // The texts the open exceptions window lists; empty while it is closed.
    std::vector<std::string> listed()
    {
        std::vector<std::string> texts;
        onWin([&] {
            UICKR7::CUIMainApp* app = mainApp();
            if (app == nullptr || app->getExceptionsWindow() == nullptr ||
                !app->getExceptionsWindow()->isOpen())
                return;
            UICUtil::CUIModelExceptions* model = app->getExceptionsModel();
            for (float i = 1; i <= model->getMaximum(); ++i)
                texts.emplace_back(
                    static_cast<UICUtil::CUIModelExceptions::CException*>(model->getItem(i))
                        ->getText());
        });
        return texts;
    }
    // The colours drawn on the machine's screen, its window root drawn whole first; empty
    // without a screen.
    std::set<uint16_t> screenColours()
    {
        std::set<uint16_t> colours;
        onWin([&] {
            PegScreen* screen = UIF::getScreen();
            PegThing* root = UICUtil::getWindowRoot();
            if (screen == nullptr || root == nullptr)
                return;
            UIF::flushPendingRedraw();
            screen->invalidate(screen->rect());
            UIF::getPresentationManager()->draw();
            for (int y = root->mReal.top; y <= root->mReal.bottom; ++y)
                for (int x = root->mReal.left; x <= root->mReal.right; ++x)
                    colours.insert(screen->getPixel(x, y));
        });
        return colours;
    }
    // A touch at a point of the machine's screen, pressed and released.
    void touchScreen(int x, int y)
    {
        for (bool down : {true, false})
            onWin([&] {
                const PegRect root = UICUtil::getWindowRoot()->mReal;
                PegMessage message(down ? PegMsg::PointerDown : PegMsg::PointerUp, nullptr);
                message.setPoint(PegPoint{static_cast<int16_t>(root.left + x),
                                          static_cast<int16_t>(root.top + y)});
                UIF::getMessageQueue()->push(message);
            });
    }
    // Steps the clock until the system has ended and tears the machine down: the ticks it took,
    // or -1 when it did not end within limit ticks.
    int awaitEnd(int limit)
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

    t52process::CMachineCopy m_machine{t52process::CMachineCopy::EContent::eDataOnly};
    std::unique_ptr<t52process::CFolderRegistry> m_registry;
    std::unique_ptr<MSGITest::CThreadRunner> m_win;
    bool m_started = false;
};

TEST_P(FatalBootNoticeRoad, TheScreenSaysWhyTheBootStoppedBeforeTheMachineEnds)
{
    // The notice, and the file that made the boot stop.
    const std::vector<std::string> notice{
        UICKR7::CUICKR7MGR::FATAL_ERROR_TEXT,
        "cannot open 'Params.oba': it is a symbolic link, which is not followed to the machine's "
        "own file"};
    for (int tick = 0; tick < 300 && listed() != notice; ++tick)
        stepMs(10);
    ASSERT_EQ(listed(), notice);
    EXPECT_EQ(g_fatalErrors.load(), 1);
    // Drawn: the window's ground, its panels, the red texts, not a black screen.
    EXPECT_GE(screenColours().size(), 4u);
    stepMs(3000);
    ASSERT_EQ(listed(), notice) << "the machine did not wait for the user";
    EXPECT_TRUE(SYM::CSystemMGR::hasInstance());
    if (GetParam())
    {
        touchScreen(273 + 20, 196 + 17);
        // What is left is the termination's own pause.
        EXPECT_GT(awaitEnd(150), 0);
        return;
    }
    stepMs(1500);
    EXPECT_TRUE(SYM::CSystemMGR::hasInstance());
    EXPECT_GT(awaitEnd(200), 0);
}

INSTANTIATE_TEST_SUITE_P(ConfirmedOrNot, FatalBootNoticeRoad, ::testing::Values(true, false));

} // namespace fatalbootnotice
