// Cards 11 and 12 of the sewing window's page stack, the orientation angle pages of the pattern
// and of the combination. Their widgets are not part of the machine yet: each page is its dialog
// panel.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::patternAnglePage()
{
    return {dialogPanel()};
}

CUIWinSewingPages::SPage CUIWinSewingPages::combinationAnglePage()
{
    return {dialogPanel()};
}

} // namespace UICKR7
