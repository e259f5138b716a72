// The display settings page driven on the machine's real host window on an X server (the machine
// booted in the test's process, its window shown by SDL under Xvfb): a mode-change script takes
// the machine to Setup/Idle; an xdotool click on the menu's display button opens the page (the
// mode master enters sub-mode AVAdjustDisplay); a click on the sewing light's switch asks for the
// light off, its owner switches it off and the light deck hides the light's brightness keys; a
// click on the dialog bar's OK asks once for the settings to be saved and shows the menu again.
// The welcome text's keyboard, closed by its OK or its ESC, leaves the page's own keys working.
//
// Run by CTest under xvfb-run (SetupDisplayOnXvfb); skipped without a display. The golden
// "setup_display_road_light_off" was taken from the X server on the first run and looked at; it
// equals the page's own headless picture ui_setup_screen/tests/golden/setup_display_light_off.png:
// the brightness box (its picture, minus, the bar at 85, the knob, plus, reset greyed at the
// default), the light box with the switch off and nothing beside it, the welcome text box, and
// the dialog bar with the LCD picture, the card keys (previous greyed), OK and ESC.
#include "tests/ShownWidgetTools.h"
#include "tests/XServerWindowTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "platform/peg/PegWindow.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace setupdisplayroadtest
{

constexpr const char* GoldenFolder = "tests/golden";

// Counts the requests to save the settings, on the peer's thread.
class CSaveCounter : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver
{
public:
    void receive(const PARI::CMsgPARSaveParameterSettings&) override { ++count; }
    std::atomic<int> count{0};
};

class SetupDisplayOnDisplay : public t52process::COnXServer<t52process::CBootedUserInterfaceTest>
{
protected:
    void onBooted() override
    {
        m_peer = std::make_unique<MSGITest::CTestThread>("DisplayRoad", 0);
        m_peer->run([&] { m_saves = std::make_unique<CSaveCounter>(); });
    }
    void TearDown() override
    {
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([&] { m_saves.reset(); });
        m_peer.reset();
        COnXServer::TearDown();
    }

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

    // Whether the sewing light is on, as its owner published it last.
    static bool lightOn()
    {
        const PARI::CParameterPtr last =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_SEWING_LIGHT_IS_ON);
        const PARI::CVariant* value = last.isNull() ? nullptr : last->getValue(PARI::TEMP, true);
        return value != nullptr && value->isBool() && value->getBool();
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CSaveCounter> m_saves;
};

TEST_F(SetupDisplayOnDisplay, TheLightSwitchTurnsTheLightOffAndOkSavesOnceAndShowsTheMenu)
{
    runScriptOn(*m_peer, modeChangeScript("Setup", "Idle"), 200);
    ASSERT_EQ(lastMode(), "3/1");
    ASSERT_EQ(pageShown(), 0);
    ASSERT_TRUE(lightOn());

    // The menu's display button (20, 13, 90 x 50).
    clickUntil(65, 38, [&] { return pageShown() == 1 && lastMode() == "3/28"; });
    ASSERT_EQ(pageShown(), 1);
    EXPECT_EQ(lastMode(), "3/28");

    // The light switch (3, 2, 33 x 38 in the light box at 5, 48).
    clickUntil(24, 69, [&] { return !lightOn(); });
    EXPECT_FALSE(lightOn());
    expectWindowShows(goldenpicture::goldenPath("setup_display_road_light_off", GoldenFolder),
                      "setup_display_road_light_off");

    // OK in the dialog bar (223, 196, 40 x 35).
    const int saves = m_saves->count.load();
    clickUntil(243, 213, [&] { return pageShown() == 0 && lastMode() == "3/1"; });
    EXPECT_EQ(pageShown(), 0);
    EXPECT_EQ(m_saves->count.load(), saves + 1);
}

} // namespace setupdisplayroadtest

namespace setupdisplayroadtest
{

// The welcome text's keyboard box closes for good on its own OK and on its ESC: the box opened on
// the press of the welcome text, and the release of that press went to the box, so the welcome
// text kept the pointer and every later touch opened the keyboard again. After the box the
// page's own OK and ESC lead back to the menu, and nothing opens another box.
TEST_F(SetupDisplayOnDisplay, TheKeyboardClosesOnItsOkAndEscAndThePageKeysActAfterIt)
{
    runScriptOn(*m_peer, modeChangeScript("Setup", "Idle"), 200);
    ASSERT_EQ(lastMode(), "3/1");
    const auto boxesOpen = [&] {
        size_t runs = 0;
        onWin([&] { runs = PegWindow::getModalRunCount(); });
        return runs;
    };
    // (the keyboard's key, the page's key): the keyboard's OK (238, 198, 39 x 35) and ESC (279,
    // 198, 39 x 35) at the bottom right of the box, the page's OK (223, 196, 40 x 35) and ESC
    // (273, 196, 40 x 35) in its dialog bar.
    const struct
    {
        const char* name;
        int boxX, boxY;
        int pageX, pageY;
    } rows[] = {
        {"keyboard OK, page ESC", 257, 215, 293, 213},
        {"keyboard ESC, page OK", 298, 215, 243, 213},
        {"keyboard ESC, page ESC", 298, 215, 293, 213},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The menu's display button (20, 13, 90 x 50), then the welcome text (9, 117, 300 x 32).
        clickUntil(65, 38, [&] { return pageShown() == 1 && lastMode() == "3/28"; });
        ASSERT_EQ(pageShown(), 1);
        clickUntil(150, 133, [&] { return boxesOpen() == 1; });
        ASSERT_EQ(boxesOpen(), 1u) << "the welcome text opens the keyboard";
        clickUntil(row.boxX, row.boxY, [&] { return boxesOpen() == 0; });
        ASSERT_EQ(boxesOpen(), 0u) << "the keyboard's key closes it";
        clickUntil(row.pageX, row.pageY, [&] { return pageShown() == 0 || boxesOpen() != 0; });
        EXPECT_EQ(boxesOpen(), 0u) << "the page's key opened the keyboard again";
        EXPECT_EQ(pageShown(), 0) << "the page's key shows the menu";
        EXPECT_EQ(lastMode(), "3/1");
    }
}

} // namespace setupdisplayroadtest
