// Dialogs: what opening hides and closing shows again, the modal run on the real window thread
// with other statecharts going on, and the context-help dialog's pages and one-at-a-time rule.
#include "ui_framework/UIF/CUIFDialog.h"
#include "ui_framework/UIF/CUIFContextHelpDialog.h"

#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/tests/WindowThreadSupport.h"

#include "platform/oxf/OXF.h"
#include "platform/peg/PegMessageQueue.h"
#include "platform/peg/PegPresentationManager.h"
#include "platform/peg/tests/PegTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace UIF;

namespace dialogtest
{

bool shown(const PegThing* t)
{
    return (t->getStatusFlags() & PegStatus::Visible) != 0;
}

TEST(CUIFDialog, OpeningHidesWhatItCoversAndClosingShowsItDownToTheNextDialog)
{
    flushPendingRedraw();
    PegKit kit;
    auto* screen = new CUIFPanel(0, 0, 320, 240);
    auto* strip = new CUIFPanel(0, 200, 320, 40);
    kit.pm->add(screen, false);
    kit.pm->add(strip, false);

    auto* firstContent = new CUIFPanel(0, 0, 100, 60);
    auto* first = new CUIFDialog(firstContent);
    first->open(kit.pm.get());
    EXPECT_FALSE(shown(screen));
    EXPECT_FALSE(shown(strip));
    EXPECT_TRUE(shown(first));
    // Centred on the screen.
    EXPECT_EQ(first->mReal.left, 110);
    EXPECT_EQ(first->mReal.top, 90);

    auto* secondContent = new CUIFPanel(0, 0, 50, 50);
    auto* second = new CUIFDialog(secondContent);
    second->open(kit.pm.get());
    EXPECT_FALSE(shown(first));

    // Closing the second shows the first again, and nothing below it.
    second->remove(secondContent);
    delete secondContent;
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_TRUE(shown(first));
    EXPECT_FALSE(shown(screen));
    kit.run();

    first->remove(firstContent);
    delete firstContent;
    EXPECT_TRUE(shown(screen));
    EXPECT_TRUE(shown(strip));
    kit.run();
    EXPECT_EQ(kit.pm->getFirstChild(), strip);
    flushPendingRedraw();
}

struct Action : IUIFActionCB
{
    explicit Action(std::function<void()> f) : fn(std::move(f)) {}
    void execute(CUIFWidget*) override { fn(); }
    std::function<void()> fn;
};

TEST(CUIFDialog, TouchesOfAModalRunReachItsContentAndItsCloseEndsTheRun)
{
    flushPendingRedraw();
    PegKit kit;
    auto* behind = new CUIFActionButton(0, 0, 320, 240);
    int behindClicks = 0;
    behind->addClickAction(new Action([&] { ++behindClicks; }));
    kit.pm->add(behind, false);
    auto* content = new CUIFPanel(0, 0, 100, 60);
    auto* close = new CUIFActionButton(10, 10, 40, 20);
    content->add(close, false);
    auto* dialog = new CUIFDialog(content);
    close->addClickAction(new Action([dialog, content] { dialog->remove(content); }));
    // Queued before the run: a touch beside the dialog, then one on its close button
    // (the dialog lies centred at 110, 90).
    for (const PegPoint at : {PegPoint{5, 5}, PegPoint{125, 105}})
        for (uint16_t type : {PegMsg::PointerDown, PegMsg::PointerUp})
        {
            PegMessage touch(type, nullptr);
            touch.setPoint(at);
            kit.queue.push(touch);
        }
    dialog->execute(kit.pm.get());
    // The run ended on the close; the dialog is gone from the screen, the thing behind shown
    // again and never touched.
    EXPECT_EQ(kit.pm->getFirstChild(), behind);
    EXPECT_TRUE(shown(behind));
    EXPECT_EQ(behindClicks, 0);
    kit.run();
    delete content;
    flushPendingRedraw();
}

// The window thread with a headless host window, and two statechart-like reactives of it.
class WindowThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry = windowthread::useFreshRegistry("dialog");
        ASSERT_NO_FATAL_FAILURE(windowthread::startFramework(true));
        opener = std::make_unique<windowthread::WindowRunner>();
        other = std::make_unique<windowthread::WindowRunner>();
        windowthread::StepResult started;
        ASSERT_NO_FATAL_FAILURE(windowthread::startWindowLoop(started));
    }
    void TearDown() override
    {
        if (!opener)
            return;
        windowthread::stopWindowLoop();
        opener.reset();
        other.reset();
        windowthread::endFramework();
        windowthread::dropRegistry(registry);
    }

    std::string registry;
    std::unique_ptr<windowthread::WindowRunner> opener;
    std::unique_ptr<windowthread::WindowRunner> other;
};

TEST_F(WindowThreadTest, ModalDialogReturnsAfterItsCloseWhileOtherStatechartsGoOn)
{
    std::vector<std::string> log;
    CUIFDialog* dialog = nullptr;
    CUIFPanel* content = nullptr;
    opener->run([&] {
        content = new CUIFPanel(0, 0, 100, 60);
        dialog = new CUIFDialog(content);
        log.push_back("execute");
        dialog->execute(getPresentationManager());
        log.push_back("returned");
    });
    OXF::waitAllIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"execute"}));

    // The opener is in the middle of its step: its next event waits; another statechart's runs.
    opener->run([&] { log.push_back("opener again"); });
    other->run([&] {
        log.push_back("other");
        EXPECT_TRUE(dialog->isModal());
        EXPECT_EQ(dialog->mReal.width(), 320);
    });
    OXF::waitAllIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"execute", "other"}));

    // Closing it: the content leaves, the dialog posts its close and the run returns.
    other->run([&] {
        dialog->remove(content);
        delete content;
    });
    OXF::waitAllIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"execute", "other", "returned", "opener again"}));
    std::atomic<bool> gone{true};
    other->run([&] {
        for (PegThing* t = getPresentationManager()->getFirstChild(); t; t = t->getNext())
            if (t == dialog)
                gone = false;
    });
    OXF::waitAllIdle();
    EXPECT_TRUE(gone);
}

// The help window: a panel whose name is the help window's own.
class HelpWindow : public IUIFWinContextHelp
{
public:
    explicit HelpWindow(int* deleted = nullptr) : m_deleted(deleted)
    {
        m_widget = new CUIFPanel(0, 0, 100, 100);
    }
    ~HelpWindow() override
    {
        if (m_deleted)
            ++*m_deleted;
    }
    CUIFWidget* getWidget() override { return m_widget; }

private:
    int* m_deleted;
    CUIFPanel* m_widget;
};

TEST(CUIFContextHelpDialog, TouchShowsTheNamedWidgetsPage)
{
    flushPendingRedraw();
    PegKit kit;
    auto* screen = new CUIFPanel(0, 0, 320, 240);
    auto* group = new CUIFPanel(10, 10, 200, 100);
    group->setName("w4700");
    auto* button = new CUIFActionButton(20, 20, 50, 30);
    button->setName("w4706");
    auto* plain = new CUIFActionButton(100, 20, 50, 30);
    group->add(button, false);
    group->add(plain, false);
    screen->add(group, false);
    kit.pm->add(screen, false);

    auto* logic = new HelpWindow;
    auto* help = new CUIFContextHelpDialog(logic);
    ASSERT_TRUE(help->open(kit.pm.get()));
    EXPECT_TRUE(CUIFContextHelpDialog::isOpen());
    EXPECT_FALSE(shown(screen));
    struct Case
    {
        int x, y;
        const char* page;
    };
    const Case cases[] = {{45, 45, "w4706"}, {130, 45, "w4700"}, {300, 200, "w4724.htm"}};
    for (const Case& c : cases)
    {
        logic->getModelShown()->setValue(0);
        PegMessage down(PegMsg::PointerDown, help);
        down.setPoint(PegPoint{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)});
        help->message(down);
        EXPECT_STREQ(logic->getModelHelp()->getPage(), c.page);
        EXPECT_EQ(logic->getModelShown()->getValue(), 1);
        // The screen below is hidden again.
        EXPECT_FALSE(shown(screen));
    }
    TUIFRef<IUIFTextProvider> text(logic->getModelHelp()->getTextProvider());
    EXPECT_STREQ(text->getText(), "w4724.htm");

    // A second one deletes itself, with its logic, and its execute returns at once.
    int deleted = 0;
    auto* second = new CUIFContextHelpDialog(new HelpWindow(&deleted));
    second->execute(kit.pm.get());
    EXPECT_EQ(deleted, 1);

    // Closing the first lets another open.
    PegThing* widget = logic->getWidget();
    help->remove(widget);
    delete widget;
    EXPECT_FALSE(CUIFContextHelpDialog::isOpen());
    EXPECT_TRUE(shown(screen));
    kit.run();
    flushPendingRedraw();
}

} // namespace dialogtest
