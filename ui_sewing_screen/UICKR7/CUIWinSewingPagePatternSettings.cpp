// Card 5 of the sewing window's page stack, the pattern settings page: stitch settings, back
// stepping, permanent reverse, personal program. Its widgets are not part of the machine yet: the
// page is its dialog panel.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::patternSettingsPage()
{
    return {dialogPanel()};
}

} // namespace UICKR7
