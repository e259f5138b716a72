// The service screen of the machine booted in this process, on its real host window on an X
// server, driven by xdotool as a technician drives it: a mode-change script enters Service/Idle
// and the main menu shows; for every group of the service program a group tile, a page tile and
// OK: the page of the tile's sub-mode shows as its golden picture, and OK brings back the group's
// menu, whose ESC brings back the main menu. On the way, the motor page's tile runs the shipped
// stitch-width stepper test on the emulator until it passes, and on the light barrier page 3c the
// emulated thread tension stepper, moved across its barrier by the shipped test, turns the Signal
// field green and back (probed in the X server's picture).
//
// The embroidery group is reached only on a machine with an embroidery module ("EMC"), which
// this system does not register, so no touch reaches its menu card: the test selects menu card 1
// as the main menu's "7" would, then touches on. Its row runs once the group's pages exist; its
// pages' pictures are compared by their own page tests.
//
// Run by CTest under xvfb-run (ServiceScreenOnXvfb); skipped without a display. The motors road
// runs on the headless screen as well (ServiceScreenRoad), in every run. The goldens
// (tests/golden, service_road_*) were checked by eye against the page tables: each page at rest
// as the booted machine has it, the optical foot page with card 1 (the emulated foot's code 0,
// which the recognition publishes as 1), the motor page once idle and once passed with OK shown.
#include "tests/XServerWindowTools.h"

#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace servicescreenroadtest
{

constexpr const char* GoldenFolder = "tests/golden";

// One group's road: the main menu's tile (a point inside it, or none where the test selects the
// menu card), the menu card it shows, the page tile, the sub-mode and the page's golden, and OK.
struct SRoad
{
    const char* group;
    int groupX;
    int groupY;
    int menuCard;
    int tileX;
    int tileY;
    int subMode;
    const char* golden;
    int okX;
    int okY;
};

std::ostream& operator<<(std::ostream& out, const SRoad& road)
{
    return out << road.group;
}

const SRoad Roads[] = {
    // "1", then "f": lubrication and service check; its OK stands at the lower right.
    {"1 Service Info", 60, 59, 5, 39, 110, 24, "service_road_1f", 293, 213},
    // "2", then "h": the sewing light.
    {"2 Display", 160, 59, 2, 159, 114, 31, "service_road_2h", 243, 213},
    // "4", then "l": the optical foot sensor.
    {"4 Signals", 60, 107, 3, 99, 163, 48, "service_road_4l", 243, 213},
    // "6", then "k": the hook swing test.
    {"6 Adjustments", 260, 107, 4, 39, 163, 86, "service_road_6k", 243, 213},
};

// The embroidery group: menu card 1 selected by the test; "c" checks the X axis.
const SRoad EmbroideryRoad = {"7 Embroidery", -1, -1, 1, 159, 57, 115, nullptr, 243, 213};

class ServiceScreenOnDisplay : public t52process::CServiceOnXServer
{
protected:
    void onBooted() override { m_peer = std::make_unique<MSGITest::CTestThread>("ServiceRoad", 0); }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_peer.reset();
        CServiceOnXServer::TearDown();
    }

    // The user value of the test page shown (-1: none).
    int testPage()
    {
        int page = -1;
        onWin([&] {
            UIF::CUIFCardDeck::CCard* card =
                window() != nullptr ? window()->getTestDeck()->getShownCard() : nullptr;
            page = card != nullptr ? static_cast<int>(card->getWidget()->getUserValue()) : -1;
        });
        return page;
    }
    std::string status()
    {
        std::string text;
        onWin([&] { text = mainApp->getService()->getScriptRunner()->getStatusText(); });
        return text;
    }

    // The group's road from the main menu to its page and back with OK.
    void drive(const SRoad& road)
    {
        SCOPED_TRACE(road.group);
        ASSERT_TRUE(menuShows(0));
        if (road.groupX >= 0)
            clickUntil(road.groupX, road.groupY, [&] { return menuShows(road.menuCard); });
        else
        {
            // No touch reaches this menu card here: as the main menu's tile would select it.
            onWin([&] {
                UIF::CUIFValueModel* model = window()->getMenuDeck()->getValueModel();
                model->setValue(model->getMinimum() + static_cast<float>(road.menuCard));
            });
            stepMs(200);
        }
        ASSERT_TRUE(menuShows(road.menuCard));
        const std::string mode = "2/" + std::to_string(road.subMode);
        clickUntil(road.tileX, road.tileY, [&] { return lastMode() == mode; });
        ASSERT_EQ(lastMode(), mode);
        EXPECT_EQ(testPage(), road.subMode);
        if (road.golden != nullptr)
            expectWindow(road.golden);
        clickUntil(road.okX, road.okY, [&] { return lastMode() == "2/1"; });
        EXPECT_EQ(lastMode(), "2/1");
        EXPECT_TRUE(menuShows(road.menuCard));
        // The group menu's ESC (273, 196, 40 x 35): the main menu again.
        clickUntil(293, 213, [&] { return menuShows(0); });
        EXPECT_TRUE(menuShows(0));
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(ServiceScreenOnDisplay, EveryGroupLeadsToAPageWhoseOKLeadsBack)
{
    runScriptOn(*m_peer, modeChangeScript("Service", "Idle"), 200);
    ASSERT_EQ(lastMode(), "2/1");
    ASSERT_TRUE(menuShows(0));
    expectWindow("service_road_main_menu");

    for (const SRoad& road : Roads)
    {
        drive(road);
        if (HasFatalFailure())
            return;
    }
    // The embroidery group's menu card holds more than its panel once its pages exist.
    for (const auto& page : UICKR7::CUIWinServiceGroups::embroidery())
        if (page.key == UICKR7::CUIWinServiceLayout::menuPage(1) && page.rows.size() > 1)
            drive(EmbroideryRoad);
}

TEST_F(ServiceScreenOnDisplay, TheMotorsMenuRunsTheStitchWidthTestAndOKLeadsBack)
{
    runScriptOn(*m_peer, modeChangeScript("Service", "Idle"), 200);
    ASSERT_EQ(lastMode(), "2/1");

    // The main menu's "5" (112, 84, 96 x 46), then the motors menu's "a" (8, 30, 55 x 45).
    clickUntil(160, 107, [&] { return menuShows(11); });
    ASSERT_TRUE(menuShows(11));
    expectWindow("service_road_motors_menu");
    clickUntil(35, 52, [&] { return lastMode() == "2/68"; });
    ASSERT_EQ(lastMode(), "2/68");
    expectWindow("service_road_5a_idle");

    // The page's tile (132, 41, 55 x 50): the shipped test moves the needle stepper and passes.
    clickUntil(159, 66, [&] { return status() == "Successful!"; });
    ASSERT_EQ(status(), "Successful!");
    expectWindow("service_road_5a_passed");

    // OK (223, 196, 40 x 35): confirmed, and 150 ms later the motors menu again.
    clickUntil(243, 213, [&] { return lastMode() == "2/1"; });
    EXPECT_EQ(lastMode(), "2/1");
    EXPECT_TRUE(menuShows(11));
    expectWindow("service_road_motors_menu");
}

// "3", then "c": the page starts its test, which moves the thread tension stepper across its
// light barrier and back; the Signal field is green while the barrier is on and cream while it is
// off (RGB565 FFF0, which the host window shows as 255,255,132).
TEST_F(ServiceScreenOnDisplay, TheLightBarrierTurnsTheSignalFieldGreen)
{
    runScriptOn(*m_peer, modeChangeScript("Service", "Idle"), 200);
    ASSERT_EQ(lastMode(), "2/1");
    clickUntil(260, 59, [&] { return menuShows(8); });
    ASSERT_TRUE(menuShows(8));
    clickUntil(163, 52, [&] { return lastMode() == "2/56"; });
    ASSERT_EQ(lastMode(), "2/56");
    expectWindow("service_road_3c");
    for (const float barrier : {1.0F, 0.0F, 1.0F})
    {
        SCOPED_TRACE(barrier);
        for (int ms = 0; ms < 12000 && serviceValue() != barrier; ms += 10)
            stepMs(10);
        ASSERT_EQ(serviceValue(), barrier);
        stepMs(20);
        EXPECT_EQ(pixelOnXServer(296, 113),
                  barrier != 0.0F ? "srgb(0,255,0)" : "srgb(255,255,132)");
    }
    clickUntil(243, 213, [&] { return lastMode() == "2/1"; });
    EXPECT_EQ(lastMode(), "2/1");
    EXPECT_TRUE(menuShows(8));
}

// The motors road of ServiceScreenOnDisplay on the headless screen, which every run of the suite
// has: touches on the machine's screen, the screen's pixels against the X-server road's goldens
// (the motors menu, page 5a at rest, page 5a passed with "Successful!" and OK, and after OK the
// motors menu exactly as before), so the two roads also show that the window shows the screen.
class ServiceScreenRoad : public t52process::CBootedUserInterfaceTest
{
protected:
    void onBooted() override { m_peer = std::make_unique<MSGITest::CTestThread>("ServiceRoad", 0); }
    void TearDown() override
    {
        OXF::waitAllIdle();
        m_peer.reset();
        CBootedUserInterfaceTest::TearDown();
    }
    UICKR7::CUIWinService* window() { return mainApp->getService()->getServiceWindow(); }
    // Window thread (settle reads its condition there).
    bool menuShows(size_t card)
    {
        UIF::CUIFCardDeck* deck = window() != nullptr ? window()->getMenuDeck() : nullptr;
        return deck != nullptr && deck->getShownCard() == deck->getCards().at(card) &&
               window()->getRootDeck()->getShownCard() == window()->getRootDeck()->getCards().at(0);
    }
    std::string status() { return mainApp->getService()->getScriptRunner()->getStatusText(); }
    void expectScreen(const std::string& name)
    {
        CBootedUserInterfaceTest::expectScreen(name, GoldenFolder);
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
};

TEST_F(ServiceScreenRoad, TheMotorsMenuRunsTheStitchWidthTestAndOKLeadsBack)
{
    runScriptOn(*m_peer, modeChangeScript("Service", "Idle"), 200);
    ASSERT_EQ(lastMode(), "2/1");
    ASSERT_TRUE(settle([&] { return menuShows(0); }));

    touchScreen(160, 107); // the main menu's "5"
    ASSERT_TRUE(settle([&] { return menuShows(11); }));
    expectScreen("service_road_motors_menu");
    touchScreen(35, 52); // the motors menu's "a"
    ASSERT_TRUE(settle([&] { return lastMode() == "2/68"; }));
    stepMs(200);
    expectScreen("service_road_5a_idle");

    touchScreen(159, 66); // the page's tile: the shipped test on the emulator
    ASSERT_TRUE(settle([&] { return status() == "Successful!"; }, 30000));
    stepMs(200);
    expectScreen("service_road_5a_passed");

    touchScreen(243, 213); // OK
    ASSERT_TRUE(settle([&] { return lastMode() == "2/1"; }));
    ASSERT_TRUE(settle([&] { return menuShows(11); }));
    stepMs(200);
    expectScreen("service_road_motors_menu");
}

} // namespace servicescreenroadtest
