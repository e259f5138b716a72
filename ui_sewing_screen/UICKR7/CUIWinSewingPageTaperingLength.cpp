// Card 10 of the sewing window's page stack, the tapering length page. Its widgets are not part of
// the machine yet: the page is its dialog panel.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::taperingLengthPage()
{
    return {dialogPanel()};
}

} // namespace UICKR7
