// The sensors group (3): its two menus, whose tiles open the sensor test pages, and the pages,
// each showing its sensor live: most through the service value SRC_VALUE that the page's script
// keeps current (the script starts the moment the page shows), the rest through the parameters
// their own subsystems publish. Page 3h starts and stops its script with its tile and shows the
// runner's status line; "Presser Foot Position" (62) has no tile and shows only when sub-mode 62
// is entered from elsewhere.
//
// Each page is its table: row 1 its panel, then its widgets numbered from 2 in build order. The
// menus' ESC, tile "g" and the way back from "3g Sensors" go through the navigation list.
#include "parameters/PARI/EParameterId.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"

#include <string>

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceSensors
{

using Layout = CUIWinServiceLayout;

SLook look(const char* column)
{
    return CUIWinServiceLooks::look("sensors page", column);
}

// Show: the start/stop model set to 1, which asks for "eStart" of the page's test.
UIF::IUIFActionCB* startTest(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFActionSelectValue(SrcPage::srcWin(window).getModelStartStop(), 1.0F);
}

// A tile of a sensors menu: its letter at the top left beside its picture, no fill of its own;
// pressed, the letter centred in black. Opens the test page of the sub-mode.
SWidget sensorTile(int number, int16_t x, int16_t y, const char* letter, const char* picture,
                   UIF::IUIFActionCB* (*subMode)(UICI::IUIWinAdapter&))
{
    const std::string column = std::string("N: k4, bitmap `") + picture + "` C/M, text \"" +
                               letter + "\" L2/T+ text-blue f3; P: k6, frame mid-grey, text \"" +
                               letter + "\" C/M+ black f2";
    return SWidget(number, EWidget::ActionButton, 1, x, y, 55, 45)
        .look(look(column.c_str()))
        .onClick(subMode);
}

SWidget menuCard(const char* picture)
{
    return SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234).asContainer().look(look(picture));
}

Layout::SPage sensorsMenu()
{
    using SrcPage::subMode;
    return {
        menuCard("N: k1, fill yellow, bitmap `SENSOR1` C/B"),
        SWidget(2, EWidget::ActionButton, 1, 273, 196, 40, 35).look(look("bitmap toggle `ESC`")),
        sensorTile(3, 127, 164, "h", "CNL", subMode<57>),
        sensorTile(4, 208, 177, "i", "FHS", subMode<58>),
        sensorTile(5, 208, 30, "d", "THREAD_PRELOAD_SENSOR", subMode<63>),
        SWidget(6, EWidget::ActionButton, 1, 6, 81, 55, 45)
            .look(look("N: k4, bitmap `SENSOR_LOWER_SWIVEL` C/M, text \"e\" L5/T+ text-blue f3; "
                       "P: k6, fill yellow, frame mid-grey, text \"e\" C/M+ black f2"))
            .onClick(subMode<60>),
        SWidget(7, EWidget::ActionButton, 1, 136, 30, 55, 45)
            .look(look("N: k4, bitmap `THREADTENSION` C/M, text \"c\" L5/T+ text-blue f3; "
                       "P: k6, frame mid-grey, text \"c\" C/M+ black f2"))
            .onClick(subMode<56>),
        sensorTile(8, 6, 30, "a", "UPPERFEED", subMode<66>),
        sensorTile(9, 208, 85, "f", "BOBBIN", subMode<61>),
        // "g": the second menu, through the navigation list.
        SWidget(10, EWidget::ActionButton, 1, 6, 164, 55, 45)
            .look(look("N: k4, bitmap `HOOKAREA` C/M, text \"g\" L2/T+ text-blue f3; "
                       "P: k6, fill cyan, text \"g\" C/M+ black f3")),
        sensorTile(11, 71, 30, "b", "FOOTPRESS", subMode<59>),
        SWidget(12, EWidget::Panel, 1, 10, 2, 300, 17).look(look(R"(title bar "3 Sensors")")),
    };
}

Layout::SPage secondSensorsMenu()
{
    using SrcPage::subMode;
    return {
        menuCard("N: k1, fill yellow, bitmap `SENSOR2` C/M"),
        SWidget(2, EWidget::ActionButton, 1, 273, 196, 40, 35).look(look("bitmap toggle `ESC`")),
        // Back to "3 Sensors", through the navigation list.
        SWidget(3, EWidget::ActionButton, 1, 108, 123, 55, 45)
            .look(look("bitmap button `ZOOM_OUT`")),
        sensorTile(4, 25, 123, "l", "HOOKSWING", subMode<64>),
        sensorTile(5, 25, 54, "j", "HOOK", subMode<65>),
        sensorTile(6, 108, 54, "k", "BOBBIN", subMode<45>),
        SWidget(7, EWidget::Panel, 1, 10, 2, 300, 17).look(look(R"(title bar "3g Sensors")")),
    };
}

// The rows every sensor page begins with: its panel (the script started when shown, or not),
// its title, its tile label (none: the page has its own tile, added later), OK and ESC on the
// technician's confirmations, always shown.
Layout::SPage pageStart(const char* title, const char* tileLabel, bool startsWhenShown)
{
    SWidget panel = Layout::card();
    if (startsWhenShown)
        panel.onShow(startTest);
    const std::string titleLook = std::string("title bar \"") + title + "\"";
    Layout::SPage rows{panel,
                       SWidget(2, EWidget::Panel, 1, 10, 8, 300, 30).look(look(titleLook.c_str()))};
    const int16_t next = tileLabel != nullptr ? 4 : 3;
    if (tileLabel != nullptr)
        rows.push_back(SWidget(3, EWidget::Panel, 1, 132, 41, 55, 50).look(look(tileLabel)));
    rows.push_back(SWidget(next, EWidget::ActionButton, 1, 223, 196, 40, 35)
                       .look(look("bitmap button `OK`"))
                       .onClick(SrcPage::confirmOK));
    rows.push_back(SWidget(next + 1, EWidget::ActionButton, 1, 273, 196, 40, 35)
                       .look(look("bitmap button `ESC`"))
                       .onClick(SrcPage::confirmCancel));
    return rows;
}

// The "Signal" field on SRC_VALUE: cream, green while the value is off its default.
constexpr const char* SignalLook = "N: k7, fill cream, text \"Signal\" L10/M+ black f3, model text "
                                   "L10/M+ blue f3; P: k7, fill green, text \"Signal\" L10/M+ "
                                   "black f3, model text L10/M+ blue f3";

// One of the six pages with the one "Signal" field.
Layout::SPage signalPage(const char* title, const char* tileLabel)
{
    Layout::SPage rows = pageStart(title, tileLabel, true);
    rows.push_back(SWidget(6, EWidget::Panel, 1, 12, 110, 294, 50)
                       .bind(SModel::parameter(PARI::SRC_VALUE))
                       .look(look(SignalLook)));
    return rows;
}

// A lamp with the ON or OFF picture at its left and its text centred.
std::string lampLook(const char* text)
{
    const std::string t = std::string("text \"") + text + "\" C/M+ black ";
    return "N: k7, fill cream, model bitmap `OFF` L4/M+, " + t +
           "f3; P: k7, fill green, model bitmap `ON` L4/M+, " + t + "f2";
}

Layout::SPage dualFeedPage()
{
    Layout::SPage rows = pageStart("3a Dual Feed Switch", R"(tile label "a" `UPPERFEED`)", false);
    rows.push_back(SWidget(6, EWidget::Panel, 1, 12, 98, 294, 50)
                       .bind(SModel::parameter(PARI::TAV_UPPER_FEED_IS_ACTIVATED))
                       .look(look(lampLook("Dual Feed Detection").c_str())));
    rows.push_back(
        SWidget(7, EWidget::Panel, 1, 12, 152, 294, 37)
            .bind(SModel::parameter(PARI::TAV_PRESSER_FOOT_POSITION))
            .look(look("N: k7, fill red, bitmap `FOOTPRESS` L4/M+, text \"mm\" L10/M+ black f3, "
                       "model text L10/M+ black f3; P: k7, fill green, bitmap `FOOTPRESS` L4/M+, "
                       "text \"mm\" L10/M+ black f3, model text L10/M+ blue f3")));
    return rows;
}

Layout::SPage overliftPage()
{
    Layout::SPage rows =
        pageStart("3b Overlift Presser Foot Switch", R"(tile label "b" `FOOTPRESS`)", true);
    rows.push_back(SWidget(6, EWidget::Panel, 1, 12, 97, 294, 40)
                       .bind(SModel::parameter(PARI::SRC_VALUE))
                       .look(look(SignalLook)));
    rows.push_back(SWidget(7, EWidget::Panel, 1, 12, 141, 140, 40)
                       .bind(SModel::parameter(PARI::TAV_PRESSER_FOOT_POSITION))
                       .look(look("N: k7, fill cream, text \"mm\" L10/M+ black f3, model text "
                                  "L10/M+ blue f3")));
    rows.push_back(SWidget(8, EWidget::Panel, 1, 166, 141, 140, 40)
                       .bind(SModel::parameter(PARI::TAV_PFP_SENSOR_RESOLUTION))
                       .look(look("N: k7, fill cream, text \"Resolution\" L10/M+ black f3, model "
                                  "text L10/M+ blue f3")));
    return rows;
}

Layout::SPage fillLevelPage()
{
    Layout::SPage rows =
        pageStart("3f Bobbin Winder Fill Level", R"(tile label "f" `BOBBIN`)", true);
    rows.push_back(SWidget(6, EWidget::Panel, 1, 97, 110, 214, 50)
                       .bind(SModel::parameter(PARI::TAV_BOBBIN_WINDER_FILL_LEVEL_SENSOR))
                       .look(look("N: k7, fill cream, text \"Signal\" L10/M+ black f3, model "
                                  "text L10/M+ blue f3")));
    rows.push_back(SWidget(7, EWidget::Panel, 1, 13, 110, 79, 50)
                       .bind(SModel::parameter(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED))
                       .look(look("N: k7, fill cream, bitmap `OFF` L4/M+, model bitmap "
                                  "`LOWER_BOBBIN` C/M; P: k7, fill green, bitmap `ON` L4/M+, "
                                  "model bitmap `LOWER_BOBBIN` C/M+")));
    return rows;
}

Layout::SPage consoleBarrierPage()
{
    Layout::SPage rows = pageStart("3h Light Barrier Console Motor", nullptr, false);
    rows.push_back(SWidget(5, EWidget::Panel, 1, 12, 110, 294, 50)
                       .bind(SModel::parameter(PARI::SRC_VALUE))
                       .look(look(SignalLook)));
    rows.push_back(SWidget(6, EWidget::Panel, 1, 0, 194, 218, 40)
                       .bind(SModel::logic(SrcPage::scriptRunner))
                       .look(look("model text")));
    // Starts the test from 0 and wraps to 0, which stops it; lit while it runs.
    rows.push_back(SWidget(7, EWidget::ValueButton, 1, 132, 41, 55, 50)
                       .bind(SModel::logic(SrcPage::startStopModel))
                       .look(look(R"(lit menu tile "h" `CNL`)")));
    return rows;
}

Layout::SPage lowerBobbinPage()
{
    Layout::SPage rows = pageStart("3k Lower Bobbin", R"(tile label "k" `BOBBIN`)", true);
    const struct
    {
        int16_t x, y;
        int id;
        const char* text;
    } lamps[] = {
        {12, 96, PARI::SRC_LOWER_THREAD_SIGNAL_A, "Signal A"},
        {12, 141, PARI::SRC_LOWER_THREAD_SIGNAL_B, "Signal B"},
        {143, 96, PARI::SRC_LOWER_THREAD_SIGNAL_C, "Signal C"},
    };
    int number = 6;
    for (const auto& lamp : lamps)
        rows.push_back(SWidget(number++, EWidget::Panel, 1, lamp.x, lamp.y, 117, 40)
                           .bind(SModel::parameter(lamp.id))
                           .look(look(lampLook(lamp.text).c_str())));
    rows.push_back(SWidget(9, EWidget::Panel, 1, 143, 141, 117, 40)
                       .bind(SModel::parameter(PARI::SRC_VALUE))
                       .look(look("N: k7, fill cream, text \"BQ:\" L5/M+ black f3, model text "
                                  "C/M+ blue f3")));
    return rows;
}

Layout::SPage presserFootPositionPage()
{
    Layout::SPage rows =
        pageStart("Presser Foot Position", "N: k2, fill yellow, bitmap `XXX` C/M", false);
    rows.push_back(SWidget(6, EWidget::Panel, 1, 12, 110, 294, 50)
                       .bind(SModel::parameter(PARI::TAV_PRESSER_FOOT_POSITION))
                       .look(look("N: k7, fill cream, text \"Signal\" L10/M+ black f3, model "
                                  "text L10/M+ blue f3")));
    return rows;
}

} // namespace ServiceSensors

CUIWinServiceGroups::SGroup CUIWinServiceGroups::sensors()
{
    using Layout = CUIWinServiceLayout;
    using namespace ServiceSensors;
    return {
        {Layout::menuPage(8), sensorsMenu()},
        {Layout::menuPage(9), secondSensorsMenu()},
        // SensorLowerBobbin
        {Layout::testPage(45), lowerBobbinPage()},
        // SensorTTAPosition
        {Layout::testPage(56),
         signalPage("3c Light Barrier Thread Tension", R"(tile label "c" `THREADTENSION`)")},
        // SensorCNSPosition
        {Layout::testPage(57), consoleBarrierPage()},
        // SensorKneeLever
        {Layout::testPage(58), signalPage("3i Knee Lever Switch", R"(tile label "i" `FHS`)")},
        // SensorPFPOverlift
        {Layout::testPage(59), overliftPage()},
        // SensorLowerSwivelPosition
        {Layout::testPage(60),
         signalPage("3e Lower Swivel Position", R"(tile label "e" `SENSOR_LOWER_SWIVEL`)")},
        // SensorBobbinWinderFillLevel
        {Layout::testPage(61), fillLevelPage()},
        // SensorPFPPosition: no tile leads here.
        {Layout::testPage(62), presserFootPositionPage()},
        // SensorThreadPreload
        {Layout::testPage(63),
         signalPage("3d Thread Preload Sensor", R"(tile label "d" `THREAD_PRELOAD_SENSOR`)")},
        // SensorBobbinCaseCoverPosition
        {Layout::testPage(64),
         signalPage("3l Bobbin Case Cover Position", R"(tile label "l" `HOOKSWING`)")},
        // SensorHookSwingPosition
        {Layout::testPage(65), signalPage("3j Hook Swing Position", R"(tile label "j" `HOOK`)")},
        // SensorUFYSwitch
        {Layout::testPage(66), dualFeedPage()},
    };
}

} // namespace UICKR7
