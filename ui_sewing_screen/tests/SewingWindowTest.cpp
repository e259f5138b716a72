// The sewing window on the booted machine in Sewing: the top of its tree and the placeholder page
// against golden text, the first build's root and page stack, a second build, close, close twice
// and a build after close, the outer deck on the plain value model (the empty page against a
// golden picture), the help deck on the tutorial model, the placeholder page's picture and ESC
// button, and the global windows opened over the tree and closed again.
//
// golden/sewing_window_top.txt was transcribed from the window's description of its top: the
// root panel "default" over the outer deck (the plain value model, 0 to 1), the screen panel
// "_wallpaper" with its fixed bitmap slot without a provider centred (1,0,1,0,0), the help deck
// (the tutorial model, 0 to 1), the page stack holder, the page stack (its own value model, 0 to
// 16) with its 17 page panels ("swgmain" plain, the placeholder red 0xF800, the others "_dialog"
// yellow 0xFFE0; pages 10, 15 and 16 with the knob mapping of their show and hide), the help
// page "_dialog" yellow, and the empty page "_wallpaper" yellow with
// "HOURGLASS_SMALL" centred in its model bitmap slot, the one widget without the flag 0x8000;
// the knob pages' panels carry their help names and show and hide actions (balance: the save;
// thread tension, presser-foot pressure and both angle pages: knob 2 pushed and popped);
// the widgets inside the pages are left out and the widget numbers erased (they follow the
// pages' sizes). golden/sewing_placeholder_page.txt: the red page, the message in font 3 centred
// and shrunk, black, and the ESC button (170, 170, 170) = 0xAD55 with "ESC" centred, cyan 0xA79E
// without the icon while pressed, its click selecting the page stack's minimum.
//
// The golden pictures were drawn on their first run and checked by eye: the empty page all
// yellow with the hourglass in its middle; the placeholder page red with the black message at
// the top and the grey ESC button with its icon at 91, 61.
#include "SewingWindowFixture.h"

#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUIWinClock.h"
#include "ui_app/UICKR7/CUIWinSystemMode.h"
#include "ui_framework/UIF/CUIFButton.h"
#include "ui_framework/UIF/CUIFContextHelpDialog.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"
#include "ui_utilities/UICUtil/CUIVFMActionDelegator.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

#include <atomic>

namespace sewingwindowtest
{

using UICKR7::CUIWinSewingLayout;

// The window itself, over the machine as it boots: its sewing controller keeps sewing (the
// global windows' mode change takes it out of its sewing mode and back, and its snapshot comes
// again).
class SewingWindow : public CSewingWindowTest
{
protected:
    bool keepsSewingController() const override { return true; }
    // The machine loads its last combination as it boots: the window's tree and screen change
    // once its snapshot arrives, so the tests start from there.
    void SetUp() override
    {
        CSewingWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(bootStitchShown()) << "the boot's combination never reached the window";
    }
};

TEST_F(SewingWindow, TheTopOfTheTreeDumpsAsItsGolden)
{
    windowtest::expectGoldenText(topDump(), "sewing_window_top", GoldenFolder);
}

TEST_F(SewingWindow, ThePlaceholderPageDumpsAsItsGolden)
{
    std::string text;
    onWin([&] { text = UICKR7::CWindowDump::dump(pageRow(3, 1)); });
    windowtest::expectGoldenText(text, "sewing_placeholder_page", GoldenFolder);
}

TEST_F(SewingWindow, TheBuildAttachesAWholeScreenRootWithThePageStackOnItsMainPage)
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
        UIF::CUIFCardDeck* stack = window->getPageStack();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->getCards().size(), 17u);
        EXPECT_EQ(stack->getValueModel()->getMinimum(), 0.0f);
        EXPECT_EQ(stack->getValueModel()->getMaximum(), 16.0f);
        EXPECT_EQ(shownIndex(stack), 0);
    });
}

// A second build posts one redraw and adds no tree, close destroys the tree and redraws, a second
// close does nothing (CWindowPageTest::expectBuildAndCloseActOnce); the next build starts on the
// main page though page 7 showed before.
TEST_F(SewingWindow, BuildAndCloseActOnceEachAndARebuildStartsOnTheMainPage)
{
    showPage(7);
    EXPECT_EQ(pageShown(), 7);
    expectBuildAndCloseActOnce(window);
    stepMs(50);
    onWin([&] { window->build(UICUtil::getWindowRoot()); });
    stepMs(50);
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(outerCard(), 0);
}

// The plain value model at 1 shows the empty page over the whole window, at 0 the screen panel
// with the page stack; the tutorial model at 1 shows the help page, at 0 the page stack again.
TEST_F(SewingWindow, TheOuterDeckFollowsThePlainValueModelAndTheHelpDeckTheTutorial)
{
    onWin([&] { window->getModelValue()->setValue(1.0f); });
    stepMs(50);
    EXPECT_EQ(outerCard(), 1);
    expectScreen("sewing_empty_page", GoldenFolder);
    onWin([&] { window->getModelValue()->setValue(0.0f); });
    stepMs(50);
    EXPECT_EQ(outerCard(), 0);
    EXPECT_EQ(helpCard(), 0);

    onWin([&] { window->getControl()->getModelTutorialIsActive()->setValue(1.0f); });
    stepMs(50);
    EXPECT_EQ(helpCard(), 1);
    onWin([&] { window->getControl()->getModelTutorialIsActive()->setValue(0.0f); });
    stepMs(50);
    EXPECT_EQ(helpCard(), 0);
    EXPECT_EQ(pageShown(), 0);
}

// The placeholder page: shown red with its message; a touch anywhere on the ESC button (91 to 231
// across, 61 to 137 down) returns to the main page, a touch just outside it does nothing.
TEST_F(SewingWindow, ThePlaceholderPagesEscButtonReturnsToTheMainPage)
{
    showPage(3);
    ASSERT_EQ(pageShown(), 3);
    expectScreen("sewing_placeholder_page", GoldenFolder);

    const struct
    {
        int x;
        int y;
        int page;
    } touches[] = {{90, 60, 3}, {232, 138, 3}, {91, 61, 0}, {231, 137, 0}, {160, 100, 0}};
    for (const auto& t : touches)
    {
        showPage(3);
        touch(t.x, t.y);
        EXPECT_EQ(pageShown(), t.page) << t.x << ", " << t.y;
    }
}

// The global windows over the sewing screen: the system-mode window (a threading script), the
// clock, the context help (its layer, then a page) and a message box, opened one over the other
// and closed in turn, leave the tree whole, the screen drawn as before and every pool block given
// back (CWindowPageTest::expectGlobalWindowsLeaveTheTreeWhole).
TEST_F(SewingWindow, TheGlobalWindowsOpenAndCloseOverTheTreeAndLeaveItWholeAndDrawnAgain)
{
    MSGITest::CTestThread peer("GlobalWindowsPeer", 0);
    expectGlobalWindowsLeaveTheTreeWhole(
        [&] { return window->getRoot(); }, PegPoint{160, 100},
        [&] {
            runScriptOn(peer, modeChangeScript("Sewing", "ThreadRegulator"), 100);
            onWin([&] { ASSERT_TRUE(mainApp->getSystemModeWindow()->isOpen()); });
        },
        [&] {
            runScriptOn(peer, modeChangeScript("Sewing", "Default"), 200);
            onWin([&] {
                EXPECT_FALSE(mainApp->getSystemModeWindow()->isOpen());
                EXPECT_EQ(UICUtil::getWindowRoot()->getFirstChild(), window->getRoot());
            });
        });
}

TEST(SewingWindowDeathTest, AWindowWithoutAnOwnerIsABrokenInvariant)
{
    EXPECT_DEATH(UICKR7::CUIWinSewing(nullptr), "sewing window without an owner");
}

// The booted machine's own window asked to build without a parent. The dying process boots its
// own machine (threadsafe style: the child runs the test from its start).
class SewingWindowDeathTestBooted : public CSewingWindowTest
{
};

TEST_F(SewingWindowDeathTestBooted, ABuildWithoutAParentIsABrokenInvariant)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(onWin([&] { window->build(nullptr); }), "sewing window built without a parent");
}

} // namespace sewingwindowtest
