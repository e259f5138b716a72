// The setup screen driven on the machine's real host window on an X server (the machine booted in
// the test's process, its window shown by SDL under Xvfb): a mode-change script takes the machine
// from Sewing to Setup/Idle and the main menu shows; an xdotool click on the menu's touch
// calibration button (its place on the machine's screen plus the screen's place in the host
// window) travels as the pointing message and the press to the page deck, the touch calibration
// page shows and its show action has the mode master enter Setup with sub-mode 27; a click on the
// page's ESC brings the menu back and Setup/Idle; a click on the menu's ESC asks for the run mode
// before Setup, and the machine is back in Sewing with the setup window closed. On the sewing
// settings page, clicks change the speed limit and OK saves it; on the machine page, clicks walk
// the arrows to the trace log and write it to the card. Clicks also open the calibration
// sub-card, which runs the shipped preparation and calibrates the simulated sensor. The pictures
// compare the machine screen's rectangle (the root widget's) of the X server's screenshot with
// golden pictures of tests/golden.
//
// Run by CTest under xvfb-run (SetupScreenOnXvfb); skipped without a display. The goldens are
// the setup window's own pictures of ui_setup_screen/tests/golden, taken over as they are:
// "setup_road_menu" is setup_main_menu.png (the nine menu buttons over the wallpaper, the bar
// with the setup icon and ESC), "setup_road_touch" is setup_touch_calibration.png (the large
// calibration button, the bar with its icon, OK and ESC); the X server shows what the headless
// screen draws.
#include "tests/ShownWidgetTools.h"
#include "tests/XServerWindowTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EVariantType.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace setupscreenroadtest
{

constexpr const char* GoldenFolder = "tests/golden";

// Counts the saves of the parameter settings the machine is asked for.
class CSaveCounter : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver
{
public:
    void receive(const PARI::CMsgPARSaveParameterSettings&) override { ++saves; }
    std::atomic<int> saves{0};
};

class SetupScreenOnDisplay : public t52process::COnXServer<t52process::CBootedUserInterfaceTest>
{
protected:
    void onBooted() override
    {
        m_peer = std::make_unique<MSGITest::CTestThread>("SetupRoad", 0);
        m_peer->run([this] { m_saves = std::make_unique<CSaveCounter>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] { m_saves.reset(); });
        m_peer.reset();
        COnXServer::TearDown();
    }

    // The card the page deck shows (-1: no setup window or no card).
    int pageShown()
    {
        int index = -1;
        onWin([&] {
            UICKR7::CUIWinSetup* window = mainApp->getSetup()->getWindow();
            UIF::CUIFCardDeck* deck = window != nullptr ? window->getPageDeck() : nullptr;
            if (deck == nullptr)
                return;
            index = t52process::shownCardIndex(deck);
        });
        return index;
    }

    void expectWindow(const std::string& name)
    {
        expectWindowShows(goldenpicture::goldenPath(name, GoldenFolder), name);
    }

    // The last published speed limit (-1: none).
    static int32_t speedLimit()
    {
        const PARI::CParameterPtr limit =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_SPEED_LIMIT);
        const PARI::CVariant* value = limit.isNull() ? nullptr : limit->getValue(PARI::TEMP, true);
        return value != nullptr ? value->getLong() : -1;
    }

    // The last published value of a parameter as a whole number (-1: none).
    static int32_t lastValue(int id)
    {
        const PARI::CParameterPtr parameter = PARI::CMsgPARParameterChanged::getLastParameter(id);
        const PARI::CVariant* value =
            parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
        if (value == nullptr)
            return -1;
        return value->getType() == PARI::VT_BOOL ? (value->getBool() ? 1 : 0) : value->getLong();
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CSaveCounter> m_saves;
};

TEST_F(SetupScreenOnDisplay, TheMenuOpensTheTouchPageWhoseEscReturnsAndTheMenusEscLeavesSetup)
{
    runScriptOn(*m_peer, modeChangeScript("Setup", "Idle"), 200);
    ASSERT_EQ(lastMode(), "3/1");
    ASSERT_EQ(pageShown(), 0);
    expectWindow("setup_road_menu");

    // The menu's touch calibration button (20, 71, 90 x 50).
    clickUntil(65, 96, [&] { return pageShown() == 2 && lastMode() == "3/27"; });
    EXPECT_EQ(pageShown(), 2);
    EXPECT_EQ(lastMode(), "3/27");
    expectWindow("setup_road_touch");

    // The page's ESC in its bar (273, 196, 40 x 35).
    clickUntil(293, 213, [&] { return pageShown() == 0 && lastMode() == "3/1"; });
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(lastMode(), "3/1");
    expectWindow("setup_road_menu");

    // The menu's ESC at the same place leaves Setup for Sewing.
    clickUntil(293, 213, [&] { return isSewing(); });
    EXPECT_TRUE(isSewing());
    EXPECT_EQ(lastMode().substr(0, 2), "0/");
    onWin([&] { EXPECT_FALSE(mainApp->getSetup()->getWindow()->isShown()); });
}

// The sewing settings page opened from the menu by a click; at the start the speed limit stands
// at its maximum, 1200. Two clicks on its minus (5 + 135, 8 + 4, 33 x 32 on the page) take it to
// 1180, one on its plus (5 + 208) asks for 10 more, which its owner publishes, and the bar
// redraws with "1190". OK (223, 196, 40 x 35) asks for one save and the menu shows again.
// "setup_road_sewing" is the page's sub-card 0 so: the speed limit's bar at 1190 of 60..1200
// with "1190", the offset's at 0 (half the bar, of -0.5..0.5, its minus active), the tie-up
// switch, and the bar with its keys; drawn on its
// first run and looked at.
TEST_F(SetupScreenOnDisplay, TheSewingPagesPlusRaisesTheSpeedLimitAndOkSavesIt)
{
    runScriptOn(*m_peer, modeChangeScript("Setup", "Idle"), 200);
    ASSERT_EQ(pageShown(), 0);
    ASSERT_EQ(speedLimit(), 1200);

    // The menu's sewing settings button (118, 13, 90 x 50).
    clickUntil(163, 38, [&] { return pageShown() == 3 && lastMode() == "3/132"; });
    ASSERT_EQ(pageShown(), 3);
    EXPECT_EQ(lastMode(), "3/132");

    clickUntil(156, 28, [&] { return speedLimit() == 1190; });
    clickUntil(156, 28, [&] { return speedLimit() == 1180; });
    ASSERT_EQ(speedLimit(), 1180);
    clickUntil(229, 28, [&] { return speedLimit() == 1190; });
    EXPECT_EQ(speedLimit(), 1190);
    expectWindow("setup_road_sewing");

    ASSERT_EQ(m_saves->saves.load(), 0);
    clickUntil(243, 213, [&] { return pageShown() == 0 && m_saves->saves.load() == 1; });
    EXPECT_EQ(m_saves->saves.load(), 1);
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(lastMode(), "3/1");
    EXPECT_EQ(speedLimit(), 1190);
}

// The buttonhole-foot calibration as the technician runs it: the menu's maintenance button
// (w4741, 118, 129, 90 x 50) opens the cleaning sub-card, the bar's next key (155, 196, 40 x 35)
// the calibration sub-card, which enters CalibrationButtonhole and runs the shipped preparation
// script; its start, sent once the sub-mode is announced, has the machine's calibration search
// both channels while the simulated feed moves, and the state deck shows "running...". The
// simulated sensor counts the feed while channel A is at 85 or more and B at 95 or more (the
// machine file), so the search finds 85 and 95, stored with the configured correction of 5:
// A 90 and B 100. The deck shows "Calibration successful" in green, whose card saves the
// parameters once.
//
// The goldens were drawn on the first run and looked at: setup_road_calibration_running the
// calibration sub-card with the foot box, "A = 120", the cyan start/stop indicator (the process
// runs), "B = 120" and "running..." below, the bar with the page icon, the previous key, the
// disabled next key, the knob icon and ESC; setup_road_calibration_successful the same with the
// green indicator, "A = 90", "B = 100" and "Calibration successful" in green.
TEST_F(SetupScreenOnDisplay, TheCalibrationSubCardCalibratesTheSensorOnTheSimulatedFeed)
{
    std::unique_ptr<CSaveCounter> saves;
    m_peer->run([&] { saves = std::make_unique<CSaveCounter>(); });
    runScriptOn(*m_peer, modeChangeScript("Setup", "Idle"), 200);
    ASSERT_EQ(pageShown(), 0);
    // The state model's value, read on the window thread.
    auto stateOnWin = [&] {
        return mainApp->getSetup()->getWindow()->getModelState()->getTestState();
    };
    auto state = [&] {
        int32_t value = -1;
        onWin([&] { value = stateOnWin(); });
        return value;
    };

    clickUntil(163, 154, [&] { return pageShown() == 10; });
    ASSERT_EQ(pageShown(), 10);
    clickUntil(175, 213, [&] { return lastMode() == "3/90" && state() == 1; });
    ASSERT_EQ(lastMode(), "3/90");
    ASSERT_EQ(state(), 1) << "the calibration did not start";
    expectWindow("setup_road_calibration_running");

    ASSERT_TRUE(settle([&] { return stateOnWin() != 1 && stateOnWin() != 2; }, 120000));
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(lastValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A), 90);
    EXPECT_EQ(lastValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B), 100);
    EXPECT_EQ(lastValue(PARI::SRC_CALIBRATION_LMS_DONE), 1);
    expectWindow("setup_road_calibration_successful");
    ASSERT_TRUE(settle([&] { return saves->saves.load() >= 1; }, 2000));
    stepMs(500);
    EXPECT_EQ(saves->saves.load(), 1);
    m_peer->run([&] { saves.reset(); });
}

// The machine page opened from the menu by a click (its button at 215, 13, 90 x 50); four clicks
// on the next arrow (155, 196, 40 x 35) walk its cards 0, 1, 3, 2 to the trace log, card 4,
// whose list holds the machine's own trace entries, the first item showing its text; a click on
// the write button (4, 196, 94 x 35) leaves "PC_CARD\\log.txt" in the data folder.
TEST_F(SetupScreenOnDisplay, TheMachinePagesArrowsLeadToTheTraceLogWhichIsWrittenToTheCard)
{
    runScriptOn(*m_peer, modeChangeScript("Setup", "Idle"), 200);
    ASSERT_EQ(pageShown(), 0);
    clickUntil(260, 38, [&] { return pageShown() == 4; });
    ASSERT_EQ(pageShown(), 4);

    auto machineCard = [&] {
        int index = -1;
        onWin([&] {
            UIF::CUIFCardDeck* pages = mainApp->getSetup()->getWindow()->getPageDeck();
            auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(
                UICKR7::CWindowDump::children(pages->getCards()[4]->getWidget())[0]);
            if (deck == nullptr)
                return;
            index = t52process::shownCardIndex(deck);
        });
        return index;
    };
    std::vector<int> walked{machineCard()};
    for (const int next : {1, 3, 2, 4})
    {
        clickUntil(175, 213, [&] { return machineCard() == next; });
        walked.push_back(machineCard());
    }
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 3, 2, 4}));

    UICUtil::CUITraceLog* log = nullptr;
    onWin([&] { log = mainApp->getSetup()->getWindow()->getTraceLog(); });
    ASSERT_NE(log, nullptr);
    size_t entries = 0;
    std::string first;
    onWin([&] {
        entries = log->getEntryCount();
        UIF::TUIFRef<UIF::CUIFPresentationModel> item(log->getItem(0));
        if (item)
            if (UIF::IUIFTextProvider* text = item->getTextProvider())
                first = text->getText() != nullptr ? text->getText() : "";
    });
    EXPECT_GT(entries, 0u);
    EXPECT_FALSE(first.empty());

    const std::filesystem::path file = m_machine.data() / "PC_CARD" / "log.txt";
    std::filesystem::remove(file);
    clickUntil(51, 213, [&] { return std::filesystem::exists(file); });
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

} // namespace setupscreenroadtest
