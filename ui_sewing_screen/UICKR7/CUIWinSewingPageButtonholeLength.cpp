// Card 8 of the sewing window's page stack, the buttonhole length measurement page. Its widgets are
// not part of the machine yet: the page is its dialog panel.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::buttonholeLengthPage()
{
    return {dialogPanel()};
}

} // namespace UICKR7
