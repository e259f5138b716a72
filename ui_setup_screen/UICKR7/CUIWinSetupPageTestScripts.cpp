// Card 9 of the setup window's page deck, the test scripts page. Not built yet: its card's panel
// with a dialog bar whose ESC leads back to the main menu.
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"

namespace UICKR7
{

CUIWinSetupLayout::SPage CUIWinSetupPages::testScripts()
{
    return placeholder(9);
}

} // namespace UICKR7
