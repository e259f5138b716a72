// The motors group (5): its menu and the stepping-motor and bobbin-winder test pages.
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceGroups::SGroup CUIWinServiceGroups::motors()
{
    using Layout = CUIWinServiceLayout;
    return {
        // "5 Motors"
        {Layout::menuPage(11), {Layout::card()}},
        // TestSteppingMotorFFY, "5g Motoric"
        {Layout::testPage(67), {Layout::card()}},
        // TestSteppingMotorNPX, "5a Motoric"
        {Layout::testPage(68), {Layout::card()}},
        // TestSteppingMotorFFX, "5i Sideways Motion Motor"
        {Layout::testPage(69), {Layout::card()}},
        // TestSteppingMotorUFY, "5d Dual Feed"
        {Layout::testPage(70), {Layout::card()}},
        // TestSteppingMotorTTA, "5c Motoric"
        {Layout::testPage(71), {Layout::card()}},
        // TestSteppingMotorCNS, "5h CNS"
        {Layout::testPage(72), {Layout::card()}},
        // TestSteppingMotorPFP, "5b PFP"
        {Layout::testPage(73), {Layout::card()}},
        // TestSteppingMotorAllPinningPosition, "5e Motoric"
        {Layout::testPage(75), {Layout::card()}},
        // TestBobbinWinderMotor, "5f Motoric"
        {Layout::testPage(81), {Layout::card()}},
    };
}

} // namespace UICKR7
