// The sewing screen driven on the machine's real host window on an X server (the machine booted in
// the test's process, its window shown by SDL under Xvfb): once Sewing is entered the hourglass
// gives way to the main page; an xdotool click on the stitch grid's cell of "Practical" 2.xml (its
// place on the machine's screen plus the screen's place in the host window) travels as the
// pointing message, the press and the list's item action to the sewing control, which sends the
// load to the sewing controller, whose snapshot answers it, and the stitch view draws the zigzag;
// a click on the thread tension button shows page 6, a click on its ESC brings back the main page
// as it was. The pictures compare the machine screen's rectangle (the root widget's) of the X
// server's screenshot with golden pictures of tests/golden.
//
// Run by CTest under xvfb-run (SewingScreenOnXvfb); skipped without a display. The goldens show
// what the booted machine has published: "sewing_road_main" is the main page with the first
// Practical stitch that Sewing's entry loaded (cell "1" selected, the straight stitch drawn),
// "sewing_road_zigzag" the zigzag in the stitch view after the load, "sewing_road_tension" page 6
// with the zigzag's thread tension 0.5, shown as "5.0" (the sewing controller publishes each
// loaded stitch's tension, so the tension button shows); on the first two the function bar's
// feed-dog key offers to lower the feed dog, which the machine's set "MAC" has raised. The
// clock reads 09:05. The three were drawn again when the tension key's picture became the thread
// between two discs, under its "5.0", and the pressure key's the foot with one arrow at its left,
// under its "50": only those keys changed.
#include "tests/ShownWidgetTools.h"
#include "tests/XServerWindowTools.h"

#include "platform/win/WinHostWindow.h"
#include "platform/win/tests/WinFixedHostTime.h"
#include "runtime/MSBI/CMsgHandler.h"
#include "runtime/MSBI/CMsgSewLoadNewCombination.h"
#include "runtime/MSBI/CMsgSewStitchSnapShot.h"
#include "runtime/MSBI/IMsg.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/UIF/CUIFList.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_framework/UUIWin32/CWinMsgAdapter.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewing.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshotCombination.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sewingscreenroadtest
{

constexpr const char* GoldenFolder = "tests/golden";

class SewingScreenOnDisplay : public t52process::COnXServer<t52process::CBootedUserInterfaceTest>
{
protected:
    // The clock button reads 09:05 whenever the test runs.
    WinFixedHostTime m_clock{2026, 12, 15, 9, 5};

    void SetUp() override
    {
        COnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        onWin([&] {
            window = mainApp->getSewing()->getWindow();
            ASSERT_NE(window, nullptr);
        });
    }
    void TearDown() override
    {
        if (m_bus.isRegistered())
            m_bus.unregisterFromMsgBus();
        OXF::waitAllIdle();
        COnXServer::TearDown();
    }

    int outerCard()
    {
        int index = -1;
        onWin([&] {
            const auto all = UICKR7::CWindowDump::widgets(window->getRoot());
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(
                all.at(UICKR7::CUIWinSewingLayout::OuterDeckRow - 1));
            index = t52process::shownCardIndex(deck);
        });
        return index;
    }
    int pageShown()
    {
        int index = -1;
        onWin([&] {
            UIF::CUIFCardDeck* stack = window->getPageStack();
            index = t52process::shownCardIndex(stack);
        });
        return index;
    }

    // The window's picture from the X server (the machine screen's rectangle) against a golden
    // picture; the last picture is kept on a mismatch.
    void expectWindow(const std::string& name)
    {
        expectWindowShows(goldenpicture::goldenPath(name, GoldenFolder), name);
    }

    UICKR7::CUIWinSewing* window = nullptr;
    t52process::CBusNames m_bus{"SewingScreenRoadRecorder"};
};

TEST_F(SewingScreenOnDisplay, AClickedStitchIsDrawnAndThePageOfTheTensionOpensAndCloses)
{
    for (int tick = 0; tick < 1000 && outerCard() != 0; ++tick)
        stepMs(10);
    ASSERT_EQ(outerCard(), 0) << "the hourglass did not give way to the screen";
    // Sewing's entry loads the first Practical stitch; the controller's snapshot of it comes
    // with its next notification period (333 ms of machine time), which only stepping the clock
    // brings: the picture is compared once it is drawn.
    float bootPatterns = 0.0F;
    for (int tick = 0; tick < 100 && bootPatterns < 1.0F; ++tick)
    {
        stepMs(10);
        onWin([&] { bootPatterns = window->getStitchSnapshotCombination()->getMaximum() + 1.0F; });
    }
    EXPECT_EQ(bootPatterns, 1.0F) << "the stitch loaded at Sewing's entry never reached the screen";
    stepMs(200);
    expectWindow("sewing_road_main");

    // The stitch grid's cell of "Practical" 2.xml: the grid's cell showing stitch 2.
    PegPoint cell{-1, -1};
    onWin([&] { cell = t52process::sewingGridCell(mainApp, "2"); });
    ASSERT_GE(cell.x, 0) << "no cell of stitch 2 on the main page";

    m_bus.setSubscription(MSBI::CMsgSewLoadNewCombination::ID, true);
    m_bus.setSubscription(MSBI::CMsgSewStitchSnapShot::ID, true);
    m_bus.registerAtMsgBus(1);
    OXF::waitAllIdle();
    clickUntil(cell.x, cell.y, [&] { return m_bus.count("MsgSewStitchSnapShot") > 0; });
    EXPECT_EQ(m_bus.count("MsgSewLoadNewCombination"), 1);
    EXPECT_GE(m_bus.count("MsgSewStitchSnapShot"), 1);
    float patterns = -1.0F;
    onWin([&] { patterns = window->getStitchSnapshotCombination()->getMaximum() + 1.0F; });
    EXPECT_EQ(patterns, 1.0F);
    expectWindow("sewing_road_zigzag");

    // The thread tension button (178, 164, 32 x 32) and page 6's ESC (273, 196, 40 x 35).
    clickUntil(194, 180, [&] { return pageShown() == 6; });
    ASSERT_EQ(pageShown(), 6);
    expectWindow("sewing_road_tension");
    clickUntil(293, 213, [&] { return pageShown() == 0; });
    ASSERT_EQ(pageShown(), 0);
    expectWindow("sewing_road_zigzag");
}

} // namespace sewingscreenroadtest
