// The service information group (1): its menu, customer settings saved to and loaded from the card,
// lubrication and service check.
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"

namespace UICKR7
{

CUIWinServiceGroups::SGroup CUIWinServiceGroups::information()
{
    using Layout = CUIWinServiceLayout;
    return {
        // "1 Service Info"
        {Layout::menuPage(5), {Layout::card()}},
        // SaveUserSettings, "1g Save Customer Settings"
        {Layout::testPage(20), {Layout::card()}},
        // RestoreUserSettings, "1g Load Customer Settings"
        {Layout::testPage(21), {Layout::card()}},
        // InfoServiceCheck, "1f) Lubricate Service"
        {Layout::testPage(24), {Layout::card()}},
    };
}

} // namespace UICKR7
