// Card 15 of the sewing window's page stack, the cutting space width page: both knobs set the
// selected buttonhole's cutting space width in tenths (mapped while the page shows), beside a
// drawing of the selected pattern fitted to its panel. Reset returns the width to its default; ESC
// restores the width saved when the page showed; OK and ESC then return to the main page (the
// navigation list).
#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::cuttingSpaceWidthPage()
{
    using Looks = CUIWinSewingLooks;
    constexpr int Width = PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH;
    return {
        dialogPanel().onShow(SewPage::pushParam<2, Width, 0, 100000>).onHide(SewPage::popKnob<2>),
        SWidget(2, EWidget::Panel, 1, 47, 12, 225, 170)
            .asContainer()
            .styled("_box")
            .look(Looks::look("LookFramed")),
        SWidget(3, EWidget::Panel, 2, 7, 5, 122, 158)
            .styleWord(UICSew::CUICSewStitchSnapshot::SSF_SINGLE)
            .bind(SModel::logic(SewPage::selectedPattern))
            .asContainer()
            .look(Looks::look("LookPlain")),
        SWidget(4, EWidget::Panel, 2, 137, 66, 43, 36)
            .bind(SModel::parameter(Width))
            .look(Looks::custom("s0:k1 MT=0/(2,0,0,4,1)/c(0,0,255)/font3 "
                                "FB=bmp:SWG_CUTTING_SPACE_WIDTH(0,0,1,0,0)")),
        SWidget(5, EWidget::Panel, 2, 185, 52, 32, 47)
            .look(Looks::custom("s0:k1 MB=bmp:SW_KNOB_SL_KNOB(1,0,2,0,0)"))
            .onShow(SewPage::pushParam<1, Width, 0, 100000>)
            .onHide(SewPage::popKnob<1>),
        dialogBar(6, 1),
        SWidget(7, EWidget::Panel, 6, 9, 7, 33, 30)
            .look(Looks::look("LookIcon", {"SWG_CUTTING_SPACE_WIDTH"})),
        SWidget(8, EWidget::ValueButton, 6, 155, 4, 55, 35)
            .bind(SModel::parameter(Width))
            .styled("reset")
            .look(Looks::look("LookGreyIcon", {"TAV_RESET", "TAV_RESET"}))
            .mode(2),
        okButton(9, 6),
        escButton(10, 6).onClick(SewPage::restoreParams).onShow(SewPage::saveParams<Width>),
        delimiter(11, 6),
    };
}

} // namespace UICKR7
