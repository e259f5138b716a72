// Card 1 of the sewing window's page stack, the balance page: the feed balance and the upper-feed
// balance. Its widgets are not part of the machine yet: the page is its dialog panel.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::balancePage()
{
    return {dialogPanel()};
}

} // namespace UICKR7
