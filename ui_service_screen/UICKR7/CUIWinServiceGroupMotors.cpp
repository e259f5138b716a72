// The motors group (5): its menu, whose tiles open the test pages of the stepping motors and of
// the bobbin winder, and the nine test pages, each the standard test page naming its motor.
// Tiles "d" (dual feed) and "i" (sideways motion) show only on a machine that has those
// subsystems ("UFY", "FFX").
//
// Each page is its table: row 1 its panel, then its widgets numbered from 2 in build order. The
// menu's ESC goes back to the main menu through the navigation list.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"
#include "ui_service_screen/UICKR7/CUIWinServiceTestPage.h"

#include <string>

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceMotors
{

using Layout = CUIWinServiceLayout;

// A tile of the menu: its letter at the top left beside its picture, no fill of its own; opens
// the test page of the sub-mode. withModelText: the model's text too (where the presence model
// gives the tile its state).
SWidget motorTile(int number, int16_t x, int16_t y, const char* letter, const char* picture,
                  UIF::IUIFActionCB* (*subMode)(UICI::IUIWinAdapter&), bool normalModelText = false,
                  bool pressedModelText = false)
{
    std::string column = std::string("N: k4, bitmap `") + picture + "` C/M, text \"" + letter +
                         "\" L2/T+ text-blue f3";
    if (normalModelText)
        column += ", model text C/M+ black f2";
    column += std::string("; P: k6, text \"") + letter + "\" C/M+ black f2";
    if (pressedModelText)
        column += ", model text C/M+ black f2";
    return SWidget(number, EWidget::ActionButton, 1, x, y, 55, 45)
        .look(CUIWinServiceLooks::look("motors menu, tile", column.c_str()))
        .onClick(subMode);
}

Layout::SPage motorsMenu()
{
    using SrcPage::subMode;
    return {
        SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234)
            .asContainer()
            .look(CUIWinServiceLooks::look("motors menu",
                                           "N: k1, fill yellow, bitmap `SENSOR1` C/B")),
        SWidget(2, EWidget::ActionButton, 1, 273, 196, 40, 35)
            .look(CUIWinServiceLooks::look("motors menu, ESC", "bitmap toggle `ESC`")),
        motorTile(3, 8, 30, "a", "SB", subMode<68>),
        motorTile(4, 70, 30, "b", "PFP", subMode<73>),
        motorTile(5, 132, 30, "c", "TT", subMode<71>),
        motorTile(6, 210, 79, "f", "SPU", subMode<81>),
        motorTile(7, 210, 30, "d", "UFY", subMode<70>, true, true)
            .bind(SModel::logic(SrcPage::subSystemPresent<SrcPage::UFY>)),
        motorTile(8, 101, 96, "e", "WINKEL", subMode<75>),
        motorTile(9, 210, 128, "g", "SL", subMode<67>),
        motorTile(10, 102, 164, "h", "CNS", subMode<72>),
        motorTile(11, 210, 178, "i", "SM", subMode<69>, false, true)
            .bind(SModel::logic(SrcPage::subSystemPresent<SrcPage::FFX>)),
        SWidget(12, EWidget::Panel, 1, 10, 2, 300, 17)
            .look(CUIWinServiceLooks::look("motors menu, title", R"(title bar "5 Motors")")),
    };
}

} // namespace ServiceMotors

CUIWinServiceGroups::SGroup CUIWinServiceGroups::motors()
{
    using Layout = CUIWinServiceLayout;
    using Page = CUIWinServiceTestPage;
    return {
        {Layout::menuPage(11), ServiceMotors::motorsMenu()},
        // TestSteppingMotorFFY
        {Layout::testPage(67), Page::page({"5g Motoric", R"(lit menu tile "g" `SL`)",
                                           "Stitch Length Stepping Motor", 13, 113})},
        // TestSteppingMotorNPX
        {Layout::testPage(68), Page::page({"5a Motoric", R"(lit menu tile "a" `SB`)",
                                           "Stitch Width Stepping Motor", 12, 113})},
        // TestSteppingMotorFFX
        {Layout::testPage(69), Page::page({"5i Sideways Motion Motor", R"(lit menu tile "i" `SM`)",
                                           "Sideways Motion Stepping Motor", 14, 111})},
        // TestSteppingMotorUFY
        {Layout::testPage(70), Page::page({"5d Dual Feed", R"(lit menu tile "d" `UFY`)",
                                           "Dual Feed Stepping Motor", 14, 111})},
        // TestSteppingMotorTTA
        {Layout::testPage(71), Page::page({"5c Motoric", R"(lit menu tile "c" `TT`)",
                                           "Thread Tension Stepping Motor", 12, 113})},
        // TestSteppingMotorCNS
        {Layout::testPage(72),
         Page::page({"5h CNS", R"(lit menu tile "h" `CNS`)", "Console Stepping Motor", 14, 111})},
        // TestSteppingMotorPFP
        {Layout::testPage(73), Page::page({"5b PFP", R"(lit menu tile "b" `PFP`)",
                                           "Presser Foot Pressure Stepping Motor", 14, 111})},
        // TestSteppingMotorAllPinningPosition
        {Layout::testPage(75), Page::page({"5e Motoric", R"(lit menu tile "e" `WINKEL`)",
                                           "All Stepping Motors In Pinning Position", 12, 113})},
        // TestBobbinWinderMotor: the lit tile with a selected state the start/stop model never
        // reports.
        {Layout::testPage(81),
         Page::page({"5f Motoric",
                     R"(N: k4, fill yellow, bitmap `SPU` C/M, text "f" L5/T+ text-blue f3; )"
                     R"(P: k6, fill cyan, bitmap `SPU` C/M, text "f" L5/T+ text-blue f3; )"
                     R"(S: k4, text "f" C/M+ black f2, model text C/M+ black f2)",
                     "Bobbin Winder", 12, 113})},
    };
}

} // namespace UICKR7
