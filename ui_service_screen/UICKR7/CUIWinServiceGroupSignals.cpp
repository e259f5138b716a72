// The signals group (4): its menu and the operator-input, signal, speaker, magnet and interface
// test pages (the optical foot sensor page has a file of its own).
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceGroups::SGroup CUIWinServiceGroups::signals()
{
    using Layout = CUIWinServiceLayout;
    return {
        // "4 Signals"
        {Layout::menuPage(3), {Layout::card()}},
        // AVSpeaker, "4i Speaker"
        {Layout::testPage(32), {Layout::card()}},
        // SensorKnobs, "4a Signals"
        {Layout::testPage(36), {Layout::card()}},
        // SensorKeyboard, "4b Buttons"
        {Layout::testPage(37), {Layout::card()}},
        // SensorStartStopUnit, "4c Start-Stop Unit"
        {Layout::testPage(38), {Layout::card()}},
        // SensorFootControl, "4d Foot Control"
        {Layout::testPage(39), {Layout::card()}},
        // SensorUpperThread, "4f Upper Thread"
        {Layout::testPage(46), {Layout::card()}},
        // SensorZLT, "4g ZLT Sensor"
        {Layout::testPage(47), {Layout::card()}},
        // SensorMainCrankPosition, "4h Signals / Sensors"
        {Layout::testPage(49), {Layout::card()}},
        // InterfaceUSBHost, "4j USB Host Interface"
        {Layout::testPage(51), {Layout::card()}},
        // InterfacePresserFoot, "4m Presser Foot Interface"
        {Layout::testPage(55), {Layout::card()}},
        // TestBastingSolenoid, "4k Magnet"
        {Layout::testPage(82), {Layout::card()}},
    };
}

} // namespace UICKR7
