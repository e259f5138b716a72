// Card 7 of the sewing window's page stack, the memory page: open, store and delete stored
// combinations. Its widgets are not part of the machine yet: the page is its dialog panel.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::memoryPage()
{
    return {dialogPanel()};
}

} // namespace UICKR7
