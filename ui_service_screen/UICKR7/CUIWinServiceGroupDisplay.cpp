// The display group (2): its menu and the touch, display, light, keyboard-light and colour test
// pages.
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceGroups::SGroup CUIWinServiceGroups::display()
{
    using Layout = CUIWinServiceLayout;
    return {
        // "2 Display"
        {Layout::menuPage(2), {Layout::card()}},
        // AVAdjustTouchScreen, "2a Display"
        {Layout::testPage(27), {Layout::card()}},
        // AVAdjustDisplay, "2b Display"
        {Layout::testPage(28), {Layout::card()}},
        // AVSewingLight, "2h Light"
        {Layout::testPage(31), {Layout::card()}},
        // TestKeyboardLights, "2f Keyboard Lights"
        {Layout::testPage(33), {Layout::card()}},
        // TestRGBDisplay, "2e Test RGB-Display"
        {Layout::testPage(34), {Layout::card()}},
    };
}

} // namespace UICKR7
