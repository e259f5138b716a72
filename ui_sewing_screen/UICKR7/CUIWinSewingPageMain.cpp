// Card 0 of the sewing window's page stack, the main sewing page: the utility area with the
// pattern selection, the function button bar and the stitch view. Its widgets are not part of
// the machine yet: the page is its panel.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::mainPage()
{
    return {SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234)
                .asContainer()
                .styled("swgmain")
                .look(CUIWinSewingLooks::look("LookPlain"))};
}

} // namespace UICKR7
