// Card 3 of the setup window's page deck, the sewing settings page. Not built yet: its card's panel
// with a dialog bar whose ESC leads back to the main menu.
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"

namespace UICKR7
{

CUIWinSetupLayout::SPage CUIWinSetupPages::sewingSettings()
{
    return placeholder(3);
}

} // namespace UICKR7
