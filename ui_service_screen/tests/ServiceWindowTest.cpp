// The service window on the booted machine in Service: the frame of its tree against golden
// text, the first build's root and decks, a second entry into Service, the decks following the
// sub-mode (the empty test panel against a golden picture), the way back from a test page to the
// menu card before it, a refused sub-mode, show actions only once the root is attached, close,
// a build after leaving Service, ProductionTest, the global windows over the tree, a window
// deleted while built, and the window's getters.
//
// golden/service_window_frame.txt was transcribed from the window's frame table: the root panel
// (0, 0, 320, 234, flag 0x8000, its own model, kind 1 filled silver 0xC618) over the root deck
// (flag, kind 1 without colours, the selected-value model over the sub-mode model: 0 in Idle,
// 0 to 1), whose card 0 is the menu deck (flag, kind 1, its own default value model 0, 0 to 0 +
// 12) with the 13 menu pages and whose card 1 is the test panel (flag, kind 1, own model) holding
// the test deck (flag, kind 1, the sub-mode model itself: 1 in Idle, 0 to 0) with the 70 test
// pages in the order of their sub-modes, each carrying its sub-mode as user value. Every page is
// reduced to its panel's line (place 0, 0, 320, 234 and the flag), so what a page holds changes
// nothing here; widget numbers are erased.
//
// golden/service_empty_test_panel.png: in sub-mode 2 the root deck shows the test panel and the
// test deck no card, so every widget on the screen is transparent down to the root: the window
// area is the root's silver (0xC618) all over. Checked by eye.
#include "ServiceWindowFixture.h"

#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUIWinSystemMode.h"
#include "ui_app/UICKR7/CWindowBuilder.h"
#include "ui_service_screen/UICKR7/CUIWinPTPAM.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/IUIWinSystemMode.h"

#include <atomic>

namespace servicewindowtest
{

class ServiceWindow : public CServiceWindowTest
{
protected:
    // How often the thing is a child of the user interface's root (0 or 1); it is not looked at.
    int onScreen(const PegThing* thing)
    {
        return onWinGet<int>([&] {
            int count = 0;
            for (PegThing* child = UICUtil::getWindowRoot()->getFirstChild(); child;
                 child = child->getNext())
                count += child == thing ? 1 : 0;
            return count;
        });
    }
    int rootOnScreen()
    {
        return onScreen(onWinGet<PegThing*>([&] { return window->getRoot(); }));
    }
};

// Counts the show and hide messages its widget runs it for; any thread reads.
class CRecordingAction : public UIF::IUIFActionCB
{
public:
    explicit CRecordingAction(std::atomic<int>& count) : m_count(count) {}
    void execute(UIF::CUIFWidget*) override { ++m_count; }

private:
    std::atomic<int>& m_count;
};

TEST_F(ServiceWindow, TheFrameDumpsAsItsGolden)
{
    windowtest::expectGoldenText(frameDump(), "service_window_frame", GoldenFolder);
}

TEST_F(ServiceWindow, TheFirstBuildAttachesAWholeWindowRootWithTheMenusOnCardZero)
{
    onWin([&] {
        UIF::CUIFPanel* root = window->getRoot();
        ASSERT_NE(root, nullptr);
        PegThing* parent = UICUtil::getWindowRoot();
        EXPECT_EQ(root->getParent(), parent);
        EXPECT_EQ(root->mReal.left, parent->mReal.left);
        EXPECT_EQ(root->mReal.top, parent->mReal.top);
        EXPECT_EQ(root->mReal.width(), 320);
        EXPECT_EQ(root->mReal.height(), 234);
        EXPECT_EQ(window->getMenuDeck()->getCards().size(), 13u);
        EXPECT_EQ(window->getMenuDeck()->getValueModel()->getMaximum(), 12.0f);
        std::set<float> values;
        for (UIF::CUIFCardDeck::CCard* card : window->getTestDeck()->getCards())
            values.insert(card->getWidget()->getUserValue());
        EXPECT_EQ(values.size(), 70u);
        EXPECT_EQ(values.count(0.0f) + values.count(1.0f) + values.count(2.0f), 0u);
    });
    EXPECT_EQ(rootCard(), 0);
    EXPECT_EQ(menuCard(), 0);
}

// Each sub-mode the mode master enters: 0 and 1 show the menus, 2 (IdlePAM, no page of its own)
// the empty test panel, 68 its page.
TEST_F(ServiceWindow, TheDecksFollowTheSubMode)
{
    const struct
    {
        int subMode;
        int root;
        int test;
    } cases[] = {{0, 0, -1}, {1, 0, -1}, {2, 1, -1}, {68, 1, 68}, {1, 0, -1}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(enterSubMode(c.subMode)) << c.subMode;
        EXPECT_EQ(rootCard(), c.root) << c.subMode;
        EXPECT_EQ(testCard(), c.test) << c.subMode;
        EXPECT_EQ(menuCard(), 0) << c.subMode;
        if (c.subMode == 2)
            expectScreen("service_empty_test_panel");
    }
}

// Sub-mode changes are entries into Service: the tree, its widgets and the menu card stay. A
// build of the built window adds no tree and posts nothing.
TEST_F(ServiceWindow, ASecondEntryIntoServiceKeepsTheTreeAndASecondBuildPostsNothing)
{
    showMenuCard(8);
    UIF::CUIFPanel* root = nullptr;
    std::vector<UIF::CUIFWidget*> widgets;
    onWin([&] {
        root = window->getRoot();
        widgets = UICKR7::CWindowDump::widgets(root);
    });
    ASSERT_TRUE(enterSubMode(59));
    ASSERT_TRUE(enterSubMode(1));
    onWin([&] {
        EXPECT_EQ(window->getRoot(), root);
        EXPECT_EQ(UICKR7::CWindowDump::widgets(root), widgets);
    });
    EXPECT_EQ(menuCard(), 8);
    EXPECT_EQ(rootOnScreen(), 1);

    EXPECT_EQ(postedDuring([&] { window->build(UICUtil::getWindowRoot()); }), "");
    onWin([&] {
        EXPECT_EQ(window->getRoot(), root);
        EXPECT_EQ(UICKR7::CWindowDump::widgets(root), widgets);
    });
    EXPECT_EQ(rootOnScreen(), 1);
}

// Menu card 8, a test page, then Idle: card 8 shows again and runs its show actions once more.
TEST_F(ServiceWindow, BackFromATestPageTheMenuCardBeforeShowsAndRunsItsShowActionsOnce)
{
    showMenuCard(8);
    std::atomic<int> shows{0};
    onWin([&] { pageRow(Layout::menuPage(8), 1)->addShowAction(new CRecordingAction(shows)); });
    ASSERT_TRUE(enterSubMode(59));
    EXPECT_EQ(rootCard(), 1);
    EXPECT_EQ(testCard(), 59);
    EXPECT_EQ(shows.load(), 0);
    ASSERT_TRUE(enterSubMode(1));
    EXPECT_EQ(rootCard(), 0);
    EXPECT_EQ(menuCard(), 8);
    EXPECT_EQ(shows.load(), 1);
}

// A technician's script holds the system mode (as one from the card would) while a page asks for
// a test's sub-mode: the mode master refuses, and the screen stays on the menus.
TEST_F(ServiceWindow, ASubModeTheModeMasterRefusesLeavesTheScreen)
{
    showMenuCard(5);
    t52process::CScriptOutcome outcome;
    const std::string locking =
        "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"1\">"
        "<Element TYPE=\"CCmdMACLockSystemMode\"><NestedCommands TYPE=\"CCmdWait\">"
        "<TimeoutMs>5000</TimeoutMs></NestedCommands></Element>"
        "</Commands></CCmdComposite>\r\n</OBJECT>\r\n";
    onPeer([&] {
        auto* executer = new CMDI::CCmdExecuter(peer().get());
        ASSERT_TRUE(executer->loadFromString(locking));
        executer->execute(&outcome, true);
    });
    stepMs(50);
    EXPECT_FALSE(enterSubMode(68));
    EXPECT_EQ(subMode(), 1);
    EXPECT_EQ(lastMode(), "2/1");
    EXPECT_EQ(rootCard(), 0);
    EXPECT_EQ(menuCard(), 5);
    EXPECT_EQ(testCard(), -1);
    for (int tick = 0; tick < 500 && outcome.outcome == 0; ++tick)
        stepMs(10);
    EXPECT_EQ(outcome.outcome.load(), 1);
    // Unlocked, the same request is taken.
    EXPECT_TRUE(enterSubMode(68));
}

// The cards the decks choose while the tree is built run no show action; once the root joins
// the screen, the chosen menu card runs its show actions and the test pages, not chosen, do not.
TEST_F(ServiceWindow, ShowActionsRunOnlyOnceTheRootIsAttached)
{
    static std::atomic<int> menuShows{0};
    static std::atomic<int> testShows{0};
    menuShows = 0;
    testShows = 0;
    auto groups = Layout::groups();
    for (Layout::SGroup& group : groups)
        for (Layout::SGroupPage& page : group)
        {
            if (page.key == Layout::menuPage(0))
                page.rows[0].onShow([](UICI::IUIWinAdapter&) -> UIF::IUIFActionCB* {
                    return new CRecordingAction(menuShows);
                });
            if (page.key == Layout::testPage(68))
                page.rows[0].onShow([](UICI::IUIWinAdapter&) -> UIF::IUIFActionCB* {
                    return new CRecordingAction(testShows);
                });
        }
    const UICKR7::CWindowLayout layout = Layout::compose(groups, Layout::navigation()).layout;
    onWin([&] {
        window->close();
        UIF::CUIFWidget* root = UICKR7::CWindowBuilder::build(layout, *window);
        EXPECT_EQ(menuShows.load(), 0);
        EXPECT_EQ(testShows.load(), 0);
        root->destroy(root);
        window->build(UICUtil::getWindowRoot(), layout);
        EXPECT_EQ(menuShows.load(), 1);
        EXPECT_EQ(testShows.load(), 0);
    });
    stepMs(50);
    EXPECT_EQ(rootOnScreen(), 1);
}

// Close takes the root off its parent and posts the destroy (3) and then the redraw (14) to the
// presentation manager; a second close posts nothing.
TEST_F(ServiceWindow, CloseActsOnce)
{
    UIF::CUIFPanel* root = window->getRoot();
    EXPECT_EQ(postedDuring([&] { window->close(); }), "3 14 ");
    EXPECT_EQ(postedDuring([&] { window->close(); }), "");
    onWin([&] { EXPECT_FALSE(window->isShown()); });
    EXPECT_EQ(onScreen(root), 0);
}

// Leaving Service closes the tree; the next entry builds a new one, on menu card 0 though card 8
// showed before.
TEST_F(ServiceWindow, LeavingServiceClosesTheTreeAndTheNextEntryStartsOnMenuCardZero)
{
    showMenuCard(8);
    changeMode("Sewing", "Default");
    ASSERT_TRUE(settle([&] { return mainApp->getCurrentSubApp() == mainApp->getSewing(); }));
    onWin([&] { EXPECT_FALSE(window->isShown()); });
    changeMode("Service", "Idle");
    ASSERT_TRUE(settle([&] { return window->isShown(); }));
    EXPECT_EQ(rootCard(), 0);
    EXPECT_EQ(menuCard(), 0);
    EXPECT_EQ(rootOnScreen(), 1);
}

// ProductionTest closes the service window and builds the production-test window, which adds
// nothing to the screen's root; its default sub-mode shows as IdlePAM (2).
TEST_F(ServiceWindow, ProductionTestAddsNothingToTheRootAndReadsIdlePAM)
{
    const int before = rootChildren();
    changeMode("ProductionTest", "Default", 100);
    ASSERT_TRUE(waitForSubMode(SYMI::IdlePAM));
    onWin([&] {
        EXPECT_EQ(mainApp->getCurrentSubApp(), service);
        EXPECT_FALSE(window->isShown());
    });
    EXPECT_EQ(rootChildren(), before - 1);
    changeMode("Service", "Idle");
    ASSERT_TRUE(settle([&] { return window->isShown(); }));
    EXPECT_EQ(rootChildren(), before);
}

TEST_F(ServiceWindow, BothWindowsHandOutTheFramesCalibrationAndTheSubApplicationsParameters)
{
    onWin([&] {
        ASSERT_NE(service->getActionCalibrateTouch(), nullptr);
        EXPECT_EQ(window->getActionCalibrateTouch(),
                  static_cast<UIF::IUIFActionCB*>(service->getActionCalibrateTouch()));
        EXPECT_EQ(service->getProductionTestWindow()->getActionCalibrateTouch(),
                  window->getActionCalibrateTouch());
        UIF::TUIFRef<UICI::CUIParamAdapter> adapter(window->getParameter(90));
        EXPECT_EQ(adapter.get(), service->getParameters()->getParamAdapter(90));
    });
}

// The global windows over the service screen: the system-mode window's machine-state page (its
// key), the clock, the context help and a message box, opened one over the other and closed in
// turn, leave the tree as it was and every pool block given back.
TEST_F(ServiceWindow, TheGlobalWindowsOpenAndCloseOverTheTreeAndLeaveItWholeAndDrawnAgain)
{
    auto machineStateKey = [&] { pressKey(UICUtil::IUIWinSystemMode::MACHINE_STATE_KEY); };
    expectGlobalWindowsLeaveTheTreeWhole([&] { return window->getRoot(); }, PegPoint{160, 100},
                                         machineStateKey, machineStateKey);
    onWin([&] {
        EXPECT_FALSE(mainApp->getSystemModeWindow()->isOpen());
        EXPECT_EQ(UICUtil::getWindowRoot()->getFirstChild(), window->getRoot());
    });
}

// A second service window of the frame, built over the screen and deleted while built: its tree
// leaves the screen at once and is deleted by the kit, every panel given back.
TEST_F(ServiceWindow, AWindowDeletedWhileBuiltTakesItsTreeWithIt)
{
    const int before = rootChildren();
    CSmallObjectPool& panels = UIF::CUIFPanel::getSmallObjectPool();
    const size_t live = panels.getLiveCount();
    UICKR7::CUIWinService* second = nullptr;
    onWin([&] {
        second = new UICKR7::CUIWinService(service);
        second->build(UICUtil::getWindowRoot());
        ASSERT_TRUE(second->isShown());
    });
    EXPECT_EQ(rootChildren(), before + 1);
    EXPECT_GT(panels.getLiveCount(), live);
    onWin([&] { delete second; });
    EXPECT_EQ(rootChildren(), before);
    stepMs(50);
    EXPECT_EQ(panels.getLiveCount(), live);
}

TEST(ServiceWindowDeathTest, AWindowWithoutAnOwnerIsABrokenInvariant)
{
    EXPECT_DEATH(UICKR7::CUIWinService(nullptr), "service window logic needs its sub-application");
    EXPECT_DEATH(UICKR7::CUIWinPTPAM(nullptr), "service window logic needs its sub-application");
}

// The booted machine's own windows asked to build without a parent. The dying process boots its
// own machine (threadsafe style: the child runs the test from its start).
class ServiceWindowDeathTestBooted : public CServiceWindowTest
{
};

TEST_F(ServiceWindowDeathTestBooted, ABuildWithoutAParentIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(onWin([&] { window->build(nullptr); }), "service window built without a parent");
    EXPECT_DEATH(onWin([&] { service->getProductionTestWindow()->build(nullptr); }),
                 "production-test window built without a parent");
}

} // namespace servicewindowtest
