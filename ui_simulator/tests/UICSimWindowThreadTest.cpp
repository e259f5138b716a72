// The panel objects that work on the real window thread: the context help follows the pointer
// as the host reports it and scrolls the help area on its timetable; the terminate action ends
// the window loop when no system runs; the screen-copy action writes the host's screen copy.
#include "ui_framework/tests/HTMLTestSupport.h"
#include "ui_framework/tests/WindowThreadSupport.h"

#include "platform/win/WinFolders.h"
#include "platform/win/WinHostWindow.h"
#include "platform/win/tests/WinTestFolder.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_framework/UIF/CUIFHTMLPanel.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_simulator/UICSim/CUISimActionTerminate.h"
#include "ui_simulator/UICSim/CUISimModelContextHelp.h"
#include "ui_simulator/UICSim/CUISimWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using UICSim::CUISimModelContextHelp;

WinHostEvent pointerAt(int x, int y)
{
    WinHostEvent e;
    e.kind = WinHostEvent::Kind::MouseMove;
    e.x = x;
    e.y = y;
    return e;
}

class UICSimWindowThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry = windowthread::useFreshRegistry("uicsim");
        ASSERT_NO_FATAL_FAILURE(windowthread::startFramework(true));
        runner = std::make_unique<windowthread::WindowRunner>();
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
    }
    void TearDown() override
    {
        if (UUII::CUUIWinThread::getInstance()->hasAdapter())
            windowthread::stopWindowLoop();
        else
            UUII::CUUIWinThread::deleteInstance();
        runner.reset();
        windowthread::endFramework();
        windowthread::dropRegistry(registry);
    }

    // The host's input is no framework event: a framework event queued behind it is taken after
    // the wait that handles it.
    void settle()
    {
        runner->run([] {});
        OXF::waitAllIdle();
    }
    void movePointer(int x, int y)
    {
        runner->run([x, y] {
            UUIWin32::CWinMsgAdapter::getInstance()->getWindow()->post(pointerAt(x, y));
        });
        settle();
    }

    std::string registry;
    windowthread::StepResult started;
    std::unique_ptr<windowthread::WindowRunner> runner;
};

// The window: a named panel "w0100" with an unnamed widget inside, named widgets "w0200" (page
// present) and "w0300" (no page), and the help area with a scroll model from 0 to 3.
class UICSimContextHelpTest : public UICSimWindowThreadTest
{
protected:
    void SetUp() override
    {
        UICSimWindowThreadTest::SetUp();
        factory.pages["w0100.htm"] = "<p>Sewing light</p>";
        factory.pages["w0200.htm"] = "<p>Needle stop</p>";
        runner->runAndWait([this] {
            model = new CUISimModelContextHelp();
            auto* named = new UIF::CUIFPanel(0, 0, 100, 100);
            named->setName("w0100");
            named->add(new UIF::CUIFPanel(10, 10, 30, 30), false);
            auto* second = new UIF::CUIFPanel(150, 0, 50, 50);
            second->setName("w0200");
            auto* third = new UIF::CUIFPanel(250, 0, 50, 50);
            third->setName("w0300");
            for (UIF::CUIFPanel* widget : {named, second, third})
                UIF::getPresentationManager()->add(widget);
            help = new UIF::CUIFHTMLPanel(0, 150, 320, 80, model.get());
            scroll = new UIF::CUIFDefaultValueModel();
            scroll->setMaximum(3.0f);
            help->setScrollModel(scroll.get());
        });
    }
    void TearDown() override
    {
        runner->runAndWait([this] {
            if (help->getParent() == nullptr)
                delete help;
            scroll = nullptr;
            model = nullptr;
        });
        UICSimWindowThreadTest::TearDown();
    }

    // The help area drawn once: from then on the model knows it.
    void showHelpArea()
    {
        runner->run([this] { UIF::getPresentationManager()->add(help); });
        settle();
    }

    // Steps the clock by ms in ticks and notes, with the time since the start of this call, each
    // page the help area opens and each scroll value it takes.
    std::vector<std::string> watch(int ms)
    {
        std::vector<std::string> seen;
        std::string page;
        float value = 0;
        runner->runAndWait([&] {
            page = help->getPageName();
            value = scroll->getValue();
        });
        for (int t = 10; t <= ms; t += 10)
        {
            OXF::stepTicks(1);
            runner->runAndWait([&] {
                if (help->getPageName() != page)
                {
                    page = help->getPageName();
                    seen.push_back(std::to_string(t) + " page " + page);
                }
                if (scroll->getValue() != value)
                {
                    value = scroll->getValue();
                    seen.push_back(std::to_string(t) + " scroll " + std::to_string(int(value)));
                }
            });
        }
        return seen;
    }

    htmltest::TestFactory factory;
    UIF::TUIFRef<CUISimModelContextHelp> model;
    UIF::TUIFRef<UIF::CUIFDefaultValueModel> scroll;
    UIF::CUIFHTMLPanel* help = nullptr;
};

// Resting on "w0200": its page opens at the first check (600 ms); the next check (1200) starts
// the wait at the top, which ends at 9200 with the first scroll unit, then 2 and 3 each 100 ms
// later; 3 is the maximum, so 4 s wait there (to 13400), then back to 0, whose 100 ms check
// starts the 8 s wait again (13500 to 21500).
TEST_F(UICSimContextHelpTest, RestingOnAWidgetOpensItsPageThenScrollsWaitsAndStartsAgain)
{
    showHelpArea();
    movePointer(160, 10);
    EXPECT_EQ(watch(21500),
              (std::vector<std::string>{"600 page w0200.htm", "9200 scroll 1", "9300 scroll 2",
                                        "9400 scroll 3", "13400 scroll 0", "21500 scroll 1"}));
}

TEST_F(UICSimContextHelpTest, MovingToAnotherWidgetOpensItsPageAndRestartsTheWait)
{
    showHelpArea();
    movePointer(160, 10);
    EXPECT_EQ(watch(9300),
              (std::vector<std::string>{"600 page w0200.htm", "9200 scroll 1", "9300 scroll 2"}));
    // An unnamed widget inside the named panel shows the panel's page.
    movePointer(20, 20);
    EXPECT_EQ(watch(9200), (std::vector<std::string>{"600 page w0100.htm", "9200 scroll 3"}));
    runner->runAndWait([this] { EXPECT_EQ(model->getCurrentPage(), "w0100"); });
}

TEST_F(UICSimContextHelpTest, PointerBeforeTheHelpAreaDrewStartsNoTimer)
{
    movePointer(160, 10);
    runner->runAndWait([this] { EXPECT_FALSE(model->isTimerRunning()); });
    EXPECT_TRUE(watch(1000).empty());
    showHelpArea();
    movePointer(161, 10);
    EXPECT_EQ(watch(600), (std::vector<std::string>{"600 page w0200.htm"}));
}

TEST_F(UICSimContextHelpTest, AMissingPageStaysCurrentAndIsNotAskedForAgain)
{
    showHelpArea();
    movePointer(260, 10);
    watch(1800);
    runner->runAndWait([this] { EXPECT_EQ(model->getCurrentPage(), "w0300"); });
    EXPECT_EQ(std::count(factory.asked.begin(), factory.asked.end(), "w0300.htm"), 1);
}

TEST_F(UICSimWindowThreadTest, TerminateWithoutASystemEndsTheWindowLoop)
{
    runner->run([] {
        UIF::TUIFRef<UICSim::CUISimActionTerminate> terminate(new UICSim::CUISimActionTerminate());
        terminate->execute(nullptr);
    });
    settle();
    EXPECT_FALSE(UUII::CUUIWinThread::getInstance()->hasAdapter());
}

TEST_F(UICSimWindowThreadTest, ScreenCopyActionWritesTheEmulatorScreenPicture)
{
    WinTestFolder folder;
    runner->runAndWait([] {
        UIF::TUIFRef<UICSim::CUISimWin::CActionCopyScreenToClipboard> copy(
            new UICSim::CUISimWin::CActionCopyScreenToClipboard());
        copy->execute(nullptr);
    });
    const std::string picture = WinFolders::getDataFolder() + "/EmulatorScreen.png";
    FILE* p = ::popen(("identify -format '%w %h %[Title]' '" + picture + "'").c_str(), "r");
    ASSERT_NE(nullptr, p);
    char buf[128] = {0};
    const size_t got = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    EXPECT_STREQ("320 240 Emulator Screen", std::string(buf, got).c_str());
}

} // namespace
