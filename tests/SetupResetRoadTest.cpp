// The reset of the sewing settings driven on the machine's real host window on an X server (the
// machine booted in the test's process, its window shown by SDL under Xvfb): a technician's
// script changes the sewing speed limit SEW_SPEED_LIMIT from its factory value 1200 to 600 and
// saves the settings; a mode-change script takes the machine to Setup/Idle; xdotool clicks open
// the reset page from the menu (the mode master enters sub-mode ResetToFactoryTAV), choose
// "reset settings" and "reset sewing settings", and confirm. The speed limit reads 1200 again,
// and the screen shows the reset choices.
//
// Run by CTest under xvfb-run (SetupResetOnXvfb); skipped without a display. The golden
// "setup_reset_road_settings" is the reset page's own picture of its card 1 without a wireless
// foot control, ui_setup_screen/tests/golden/setup_reset_settings.png, taken over as it is: the
// all-settings and sewing-settings buttons over the wallpaper, the bar with the reset picture and
// ESC; the X server shows what the headless screen draws.
#include "tests/ShownWidgetTools.h"
#include "tests/XServerWindowTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CWindowDump.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace setupresetroadtest
{

constexpr const char* GoldenFolder = "tests/golden";

class SetupResetOnDisplay : public t52process::COnXServer<t52process::CBootedUserInterfaceTest>
{
protected:
    void onBooted() override { m_peer = std::make_unique<MSGITest::CTestThread>("ResetRoad", 0); }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_peer.reset();
        COnXServer::TearDown();
    }

    // The card a deck of the setup window shows: the page deck (row 0) or the reset page's deck.
    int cardOf(bool resetDeck)
    {
        int index = -1;
        onWin([&] {
            UICKR7::CUIWinSetup* window = mainApp->getSetup()->getWindow();
            UIF::CUIFCardDeck* deck = window != nullptr ? window->getPageDeck() : nullptr;
            if (deck != nullptr && resetDeck)
            {
                const int row = UICKR7::CUIWinSetupLayout::firstRow(5) + 1;
                deck =
                    dynamic_cast<UIF::CUIFCardDeck*>(UICKR7::CWindowDump::widgets(window->getRoot())
                                                         .at(static_cast<size_t>(row - 1)));
            }
            if (deck == nullptr)
                return;
            index = t52process::shownCardIndex(deck);
        });
        return index;
    }

    // The speed limit as its owner published it last.
    static int32_t speedLimit()
    {
        const PARI::CParameterPtr last =
            PARI::CMsgPARParameterChanged::getLastParameter(PARI::SEW_SPEED_LIMIT);
        const PARI::CVariant* value = last.isNull() ? nullptr : last->getValue(PARI::TEMP, true);
        return value != nullptr && value->isLong() ? value->getLong() : -1;
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(SetupResetOnDisplay, TheConfirmedSewingResetBringsTheSavedSpeedLimitBackToItsFactoryValue)
{
    ASSERT_EQ(speedLimit(), 1200);
    runScriptOn(*m_peer,
                "<OBJECT>\r\n<CCmdComposite ID=\"0\"><Commands SIZE=\"2\">"
                "<Element TYPE=\"CCmdPARChangeParameter\"><ParamName>\"SEW_SPEED_LIMIT\""
                "</ParamName><ParamValue TYPE=\"VARIANT\"><VARIANT_TYPE>2</VARIANT_TYPE>"
                "<VARIANT_VALUE>600</VARIANT_VALUE></ParamValue></Element>"
                "<Element TYPE=\"CCmdMsg\"><Message TYPE = \"CMsgPARSaveParameterSettings\">"
                "</Message></Element></Commands></CCmdComposite>\r\n</OBJECT>\r\n",
                200);
    ASSERT_EQ(speedLimit(), 600);

    runScriptOn(*m_peer, modeChangeScript("Setup", "Idle"), 200);
    ASSERT_EQ(lastMode(), "3/1");
    ASSERT_EQ(cardOf(false), 0);

    // The menu's reset button (215, 71, 90 x 50).
    clickUntil(260, 96, [&] { return cardOf(false) == 5 && lastMode() == "3/99"; });
    ASSERT_EQ(cardOf(false), 5);
    EXPECT_EQ(lastMode(), "3/99");
    ASSERT_EQ(cardOf(true), 0);

    // "Reset settings" (17, 38, 288 x 60), then "reset sewing settings" (98, 0, 90 x 80 in the
    // button area at 12, 16).
    clickUntil(161, 68, [&] { return cardOf(true) == 1; });
    ASSERT_EQ(cardOf(true), 1);
    clickUntil(155, 56, [&] { return cardOf(true) == 6; });
    ASSERT_EQ(cardOf(true), 6);

    // Its OK in the bar (223, 196, 40 x 35).
    clickUntil(243, 213, [&] { return cardOf(true) == 1 && speedLimit() == 1200; });
    EXPECT_EQ(speedLimit(), 1200);
    EXPECT_EQ(cardOf(true), 1);
    expectWindowShows(goldenpicture::goldenPath("setup_reset_road_settings", GoldenFolder),
                      "setup_reset_road_settings");
}

} // namespace setupresetroadtest
