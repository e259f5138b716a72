// The sensors group (3): its two menus and the sensor test pages.
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceGroups::SGroup CUIWinServiceGroups::sensors()
{
    using Layout = CUIWinServiceLayout;
    return {
        // "3 Sensors"
        {Layout::menuPage(8), {Layout::card()}},
        // "3g Sensors"
        {Layout::menuPage(9), {Layout::card()}},
        // SensorLowerBobbin, "3k Lower Bobbin"
        {Layout::testPage(45), {Layout::card()}},
        // SensorTTAPosition, "3c Light Barrier Thread Tension"
        {Layout::testPage(56), {Layout::card()}},
        // SensorCNSPosition, "3h Light Barrier Console Motor"
        {Layout::testPage(57), {Layout::card()}},
        // SensorKneeLever, "3i Knee Lever Switch"
        {Layout::testPage(58), {Layout::card()}},
        // SensorPFPOverlift, "3b Overlift Presser Foot Switch"
        {Layout::testPage(59), {Layout::card()}},
        // SensorLowerSwivelPosition, "3e Lower Swivel Position"
        {Layout::testPage(60), {Layout::card()}},
        // SensorBobbinWinderFillLevel, "3f Bobbin Winder Fill Level"
        {Layout::testPage(61), {Layout::card()}},
        // SensorPFPPosition, "Presser Foot Position"
        {Layout::testPage(62), {Layout::card()}},
        // SensorThreadPreload, "3d Thread Preload Sensor"
        {Layout::testPage(63), {Layout::card()}},
        // SensorBobbinCaseCoverPosition, "3l Bobbin Case Cover Position"
        {Layout::testPage(64), {Layout::card()}},
        // SensorHookSwingPosition, "3j Hook Swing Position"
        {Layout::testPage(65), {Layout::card()}},
        // SensorUFYSwitch, "3a Dual Feed Switch"
        {Layout::testPage(66), {Layout::card()}},
    };
}

} // namespace UICKR7
