// The embroidery group (7): its menu and the embroidery module's interface, axis, motor,
// reference-point, belt-tension and position test pages.
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceGroups::SGroup CUIWinServiceGroups::embroidery()
{
    using Layout = CUIWinServiceLayout;
    return {
        // "7 Embroidery"
        {Layout::menuPage(1), {Layout::card()}},
        // InterfaceEmbroidery, "7a Embroidery Interface"
        {Layout::testPage(53), {Layout::card()}},
        // SensorEbyXAxis, "7c Check Embroidery X-Axis"
        {Layout::testPage(115), {Layout::card()}},
        // SensorEbyYAxis, "7d Check Embroidery y-Axis"
        {Layout::testPage(116), {Layout::card()}},
        // TestEbyStepperMotors, "7e Test Embroidery Motors"
        {Layout::testPage(117), {Layout::card()}},
        // TestEbyStepperMotorX, "7f Test Embroidery Motor X"
        {Layout::testPage(118), {Layout::card()}},
        // TestEbyStepperMotorY, "7g Test Embroidery Motor Y"
        {Layout::testPage(119), {Layout::card()}},
        // CalibrateEbyReferencePoint, "7h Calibrate Embroidery Reference Point"
        {Layout::testPage(120), {Layout::card()}},
        // EbyAdjustBeltXTension, "7o Belt Tension"
        {Layout::testPage(125), {Layout::card()}},
        // EbyAdjustBeltYTension, "7n Belt Tension"
        {Layout::testPage(126), {Layout::card()}},
        // EbyPositionTestX, "7m Position Test X"
        {Layout::testPage(127), {Layout::card()}},
        // EbyPositionTestY, "7l Position Test Y"
        {Layout::testPage(128), {Layout::card()}},
    };
}

} // namespace UICKR7
