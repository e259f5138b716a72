// Card 16 of the sewing window's page stack, the darning length page: knob 2 sets the selected
// darning pattern's length in whole units and knob 1 in tenths (mapped while the page shows),
// beside a drawing of the selected pattern fitted to its panel. Reset returns the length to its
// default; ESC restores the length saved when the page showed; OK and ESC then return to the main
// page (the navigation list).
#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::darningLengthPage()
{
    using Looks = CUIWinSewingLooks;
    constexpr int Length = PARI::SEW_PATTERN_DARNING_LENGTH;
    return {
        dialogPanel().onShow(SewPage::pushParam<2, Length, 0, 1000000>).onHide(SewPage::popKnob<2>),
        SWidget(2, EWidget::Panel, 1, 47, 12, 225, 170)
            .asContainer()
            .styled("_box")
            .look(Looks::look("LookFramed")),
        // Unlike the cutting space width's drawing, not transparent.
        SWidget(3, EWidget::Panel, 2, 37, 5, 88, 159)
            .styleWord(UICSew::CUICSewStitchSnapshot::SSF_SINGLE)
            .bind(SModel::logic(SewPage::selectedPattern))
            .look(Looks::look("LookPlain")),
        SWidget(4, EWidget::Panel, 2, 148, 51, 42, 52)
            .bind(SModel::parameter(Length))
            .look(Looks::look("LookModelTextModelIcon", {"SW_KNOB_SL_KNOB"}))
            .onShow(SewPage::pushParam<1, Length, 0, 100000>)
            .onHide(SewPage::popKnob<1>),
        dialogBar(5, 1),
        delimiter(6, 5),
        escButton(7, 5).onClick(SewPage::restoreParams).onShow(SewPage::saveParams<Length>),
        okButton(8, 5),
        SWidget(9, EWidget::Panel, 5, 3, 4, 40, 36)
            .look(Looks::look("LookIcon", {"DARNING_LENGTH"})),
        SWidget(10, EWidget::ValueButton, 5, 155, 4, 55, 35)
            .bind(SModel::parameter(Length))
            .styled("reset")
            .look(Looks::look("LookGreyIcon", {"TAV_RESET", "TAV_RESET"}))
            .mode(2),
    };
}

} // namespace UICKR7
