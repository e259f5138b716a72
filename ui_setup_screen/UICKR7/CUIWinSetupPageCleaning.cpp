// Card 10 of the setup window's page deck, the feed-dog cleaning and buttonhole calibration page.
// Not built yet: its card's panel with a dialog bar whose ESC leads back to the main menu.
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"

namespace UICKR7
{

CUIWinSetupLayout::SPage CUIWinSetupPages::cleaningAndButtonhole()
{
    return placeholder(10);
}

} // namespace UICKR7
