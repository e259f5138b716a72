// The help page of the sewing window, card 1 of the help deck, shown while the tutorial is on.
// Its widgets are not part of the machine yet: the page is its dialog panel.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::helpPage()
{
    return {dialogPanel()};
}

} // namespace UICKR7
