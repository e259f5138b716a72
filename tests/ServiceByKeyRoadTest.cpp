// The simulated machine as a technician meets it in Service, on its real host window on an X
// server, from a fresh copy of the data folder: the Control key held on the keyboard while the
// machine boots (xdotool, before the window opens) takes the machine to Service/Idle instead of
// Sewing, and the service menu shows. From there, clicks only:
// - "6", then "c": the buttonhole calibration runs as its page shows and, on the simulated sensor
//   that counts the feed, ends "Calibration successful" with the sensitivities measured (the
//   machine file's sensor counts from A 85 and B 95; with the configured correction of 5 they are
//   stored as 90 and 100); OK records it and saves once.
// - "4", then "l": the optical foot page shows the card of the foot that the simulator panel's
//   foot buttons mount (5 mm: code 0, card 1; 9 mm: code 5, card 2; ZLT: no code, card 1).
// - "3", then "h": the console's light-barrier test brings the console onto its barrier first, so
//   on this machine, whose console nothing has moved, its Signal field turns green and back.
//
// Run by CTest under xvfb-run (ServiceByKeyOnXvfb); skipped without a display. The golden
// service_road_6c_successful was drawn on the first run and looked at: page 6c's title bar, the
// cream "Buttonhole Calibration" box with "A" and "B", "A = 90" and "B = 100" in blue, the yellow
// tile "c", OK and ESC, and "Calibration successful" in green at the bottom.
#include "tests/XServerWindowTools.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/CMsgPARSaveParameterSettings.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "parameters/PARI/EVariantType.h"
#include "ui_app/UICKR7/CUIMainApp.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_framework/UIF/CUIFCardDeck.h"
#include "ui_framework/tests/GoldenPicture.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_subapps/UICSrc/CUICSrcWinService.h"
#include "ui_utilities/UICI/CUIParamAdapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace servicebykeyroadtest
{

// Counts the saves of the parameter settings the machine is asked for.
class CSaveCounter : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver
{
public:
    void receive(const PARI::CMsgPARSaveParameterSettings&) override { ++saves; }
    std::atomic<int> saves{0};
};

class ServiceByKeyOnDisplay : public t52process::CServiceByControlOnXServer
{
protected:
    void onBooted() override
    {
        m_peer = std::make_unique<MSGITest::CTestThread>("ServiceByKey", 0);
        m_peer->run([this] { m_saves = std::make_unique<CSaveCounter>(); });
    }
    void TearDown() override
    {
        releaseControl();
        OXF::waitAllIdle();
        if (m_peer)
            m_peer->run([this] { m_saves.reset(); });
        m_peer.reset();
        CServiceByControlOnXServer::TearDown();
    }

    // The test state of the running service test (0 not started ... 3 passed, 4 failed); the
    // ...Here readings are for the window thread (settle's conditions), the others for the test's.
    int testStateHere() { return static_cast<int>(window()->getModelState()->getValue()); }
    int testState()
    {
        int state = -1;
        onWin([&] { state = testStateHere(); });
        return state;
    }
    // The user value of the card the optical foot page's deck shows (-1: none).
    int footCardHere()
    {
        using Layout = UICKR7::CUIWinServiceLayout;
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(
            window()->getRow(Layout::whole().firstRow(Layout::testPage(48)) + 5 - 1));
        UIF::CUIFCardDeck::CCard* shown = deck != nullptr ? deck->getShownCard() : nullptr;
        return shown != nullptr ? static_cast<int>(shown->getWidget()->getUserValue()) : -1;
    }
    int footCard()
    {
        int card = -1;
        onWin([&] { card = footCardHere(); });
        return card;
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

    // A click by xdotool at a point of the host window outside the machine's screen: the panel.
    void clickPanel(int x, int y)
    {
        ASSERT_EQ(0, std::system(("xdotool mousemove --window " + m_windowId + " " +
                                  std::to_string(x) + " " + std::to_string(y) + " click 1")
                                     .c_str()));
    }

    std::unique_ptr<MSGITest::CTestThread> m_peer;
    std::unique_ptr<CSaveCounter> m_saves;
};

TEST_F(ServiceByKeyOnDisplay, ControlHeldAtBootShowsTheServiceMenu)
{
    EXPECT_EQ(lastMode(), "2/1");
    EXPECT_TRUE(menuShows(0));
    EXPECT_FALSE(isSewing());
}

// The panel's foot buttons "5 mm", "9 mm" and "ZLT" (4, 81 and 157, 548, 72 x 24 on the panel).
TEST_F(ServiceByKeyOnDisplay, TheOpticalFootPageShowsTheCardOfTheFootThePanelMounts)
{
    clickUntil(60, 107, [&] { return menuShows(3); });
    ASSERT_TRUE(menuShows(3));
    clickUntil(99, 163, [&] { return lastMode() == "2/48"; });
    ASSERT_EQ(lastMode(), "2/48");
    const struct
    {
        const char* foot;
        int x;
        int card;
    } feet[] = {{"9 mm", 81, 2}, {"5 mm", 4, 1}, {"9 mm", 81, 2}, {"ZLT", 157, 1}};
    for (const auto& foot : feet)
    {
        SCOPED_TRACE(foot.foot);
        clickPanel(foot.x + 36, 548 + 12);
        // The recognition confirms a code over two of its cycles.
        ASSERT_TRUE(settle([&] { return footCardHere() == foot.card; }, 5000)) << footCard();
        stepMs(1000);
        EXPECT_EQ(footCard(), foot.card);
    }
}

TEST_F(ServiceByKeyOnDisplay, TheButtonholeCalibrationSucceedsAndOKRecordsItOnce)
{
    clickUntil(260, 107, [&] { return menuShows(4); });
    ASSERT_TRUE(menuShows(4));
    clickUntil(159, 57, [&] { return lastMode() == "2/90"; });
    ASSERT_EQ(lastMode(), "2/90");
    ASSERT_TRUE(settle([&] { return testStateHere() == 1; }, 5000))
        << "the calibration did not start";
    ASSERT_TRUE(settle([&] { return testStateHere() != 1 && testStateHere() != 2; }, 120000));
    EXPECT_EQ(testState(), 3);
    EXPECT_EQ(lastValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A), 90);
    EXPECT_EQ(lastValue(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B), 100);
    EXPECT_EQ(lastValue(PARI::SRC_CALIBRATION_LMS_DONE), 1);
    expectWindow("service_road_6c_successful");

    ASSERT_EQ(m_saves->saves.load(), 0);
    clickUntil(243, 213, [&] { return lastMode() == "2/1" && m_saves->saves.load() >= 1; });
    EXPECT_EQ(lastMode(), "2/1");
    EXPECT_EQ(m_saves->saves.load(), 1);
    EXPECT_EQ(lastValue(PARI::SRC_CALIBRATION_LMS_DONE), 1);
}

// "3", then "h" (127, 164, 55 x 45 on the sensors menu), then the page's tile (132,
// 41, 55 x 50) starts the test; the Signal field (12, 110, 294 x 50) is green while the barrier
// is on and cream while it is off (RGB565 FFF0, shown as 255,255,132).
TEST_F(ServiceByKeyOnDisplay, TheConsoleBarrierTurnsTheSignalFieldGreenOnAMachineStartedInService)
{
    clickUntil(260, 59, [&] { return menuShows(8); });
    ASSERT_TRUE(menuShows(8));
    clickUntil(154, 186, [&] { return lastMode() == "2/57"; });
    ASSERT_EQ(lastMode(), "2/57");
    clickUntil(159, 66, [&] { return testState() == 1; });
    for (const float barrier : {1.0F, 0.0F, 1.0F})
    {
        SCOPED_TRACE(barrier);
        for (int ms = 0; ms < 30000 && serviceValue() != barrier; ms += 10)
            stepMs(10);
        ASSERT_EQ(serviceValue(), barrier);
        stepMs(20);
        EXPECT_EQ(pixelOnXServer(296, 113),
                  barrier != 0.0F ? "srgb(0,255,0)" : "srgb(255,255,132)");
    }
    clickUntil(159, 66, [&] { return testState() == 3; });
    EXPECT_EQ(testState(), 3);
}

} // namespace servicebykeyroadtest
