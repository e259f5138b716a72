// Card 9 of the sewing window's page stack, the presser-foot pressure page. Its widgets are not
// part of the machine yet: the page is its dialog panel.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::presserFootPressurePage()
{
    return {dialogPanel()};
}

} // namespace UICKR7
