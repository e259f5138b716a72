// The service screen of the machine booted in this process, on its real host window on an X
// server, driven by xdotool as a technician drives it: a mode-change script enters Service/Idle
// and the main menu shows; "5" and "a" show page 5a; its tile runs the shipped stitch-width
// stepper test on the emulator, which passes, and OK leads back to the motors menu. The window's
// pictures are the service window's own goldens, drawn headless by its page tests
// (ui_service_screen/tests/golden): the X server shows exactly what the screen draws.
#include "tests/XServerWindowTools.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace servicescreenroadtest
{

class ServiceScreenOnDisplay : public t52process::COnXServer<t52process::CBootedUserInterfaceTest>
{
protected:
    void onBooted() override { m_peer = std::make_unique<MSGITest::CTestThread>("ServiceRoad", 0); }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_peer.reset();
        COnXServer::TearDown();
    }

    // Whether the service window's menu deck shows the card.
    bool menuShows(size_t card)
    {
        bool shows = false;
        onWin([&] {
            UICKR7::CUIWinService* window = mainApp->getService()->getServiceWindow();
            UIF::CUIFCardDeck* deck = window != nullptr ? window->getMenuDeck() : nullptr;
            shows = deck != nullptr && deck->getShownCard() == deck->getCards().at(card);
        });
        return shows;
    }
    std::string status()
    {
        std::string text;
        onWin([&] { text = mainApp->getService()->getScriptRunner()->getStatusText(); });
        return text;
    }

    void expectWindow(const std::string& name)
    {
        expectWindowShows(goldenpicture::goldenPath(name, "ui_service_screen/tests/golden"), name);
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(ServiceScreenOnDisplay, TheMotorsMenuRunsTheStitchWidthTestAndOKLeadsBack)
{
    runScriptOn(*m_peer, modeChangeScript("Service", "Idle"), 200);
    ASSERT_EQ(lastMode(), "2/1");
    ASSERT_TRUE(menuShows(0));
    expectWindow("service_page_main_menu");

    // The main menu's "5" (112, 84, 96 x 46), then the motors menu's "a" (8, 30, 55 x 45).
    clickUntil(160, 107, [&] { return menuShows(11); });
    ASSERT_TRUE(menuShows(11));
    expectWindow("service_page_motors_menu");
    clickUntil(35, 52, [&] { return lastMode() == "2/68"; });
    ASSERT_EQ(lastMode(), "2/68");
    expectWindow("service_page_5a_idle");

    // The page's tile (132, 41, 55 x 50): the shipped test moves the needle stepper and passes.
    clickUntil(159, 66, [&] { return status() == "Successful!"; });
    ASSERT_EQ(status(), "Successful!");
    expectWindow("service_page_5a_passed");

    // OK (223, 196, 40 x 35): confirmed, and 150 ms later the motors menu again.
    clickUntil(243, 213, [&] { return lastMode() == "2/1"; });
    EXPECT_EQ(lastMode(), "2/1");
    EXPECT_TRUE(menuShows(11));
    expectWindow("service_page_motors_menu");
}

} // namespace servicescreenroadtest
