// Card 3 of the sewing window's page stack: a red page that says the function is not yet
// implemented, with one large ESC button back to the main page (its click is in the navigation
// list). No control of the window opens it.
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::placeholderPage()
{
    using Looks = CUIWinSewingLooks;
    return {
        SWidget(1, EWidget::Panel, 0, 0, 0, 320, 234)
            .asContainer()
            .look(Looks::custom("s0:k1 fill=rgb(255,0,0)")),
        SWidget(2, EWidget::Panel, 1, 3, 8, 315, 40)
            .look(Looks::custom(
                "s0:k1 FT='Function is not yet implemented!'/(1,0,1,0,1)/c(0,0,0)/font3")),
        SWidget(3, EWidget::ActionButton, 1, 91, 61, 141, 77)
            .look(Looks::custom("s0:k4 fill=rgb(170,170,170) FB=bmp:ESC(1,0,1,0,0) | "
                                "s2:k6 fill=rgb(128,255,255)")),
    };
}

} // namespace UICKR7
