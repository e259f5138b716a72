// Card 2 of the sewing window's page stack, the combination overview page: the whole combination as
// a strip. Its widgets are not part of the machine yet: the page is its dialog panel.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::combinationOverviewPage()
{
    return {dialogPanel()};
}

} // namespace UICKR7
