// Card 10 of the sewing window's page stack, the tapering length page: both knobs set the
// selected pattern's tapering length (knob 2 in fives, knob 1 in ones, mapped while the page
// shows), beside a drawing of the selected pattern fitted to its panel. OK switches the millimetre
// counter off, ESC restores the length saved when the page showed; both then return to the main
// page (the navigation list).
#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::taperingLengthPage()
{
    using Looks = CUIWinSewingLooks;
    constexpr int Length = PARI::SEW_PATTERN_TAPERING_LENGTH;
    return {
        dialogPanel().onShow(SewPage::pushParam<2, Length, 0, 5000000>).onHide(SewPage::popKnob<2>),
        SWidget(2, EWidget::Panel, 1, 47, 12, 225, 170)
            .asContainer()
            .styled("_box")
            .look(Looks::look("LookFramed")),
        SWidget(3, EWidget::Panel, 2, 149, 57, 42, 51)
            .bind(SModel::parameter(Length))
            .look(Looks::look("LookModelTextModelIcon", {"SW_KNOB_SL_KNOB"}))
            .onShow(SewPage::pushParam<1, Length, 0, 1000000>)
            .onHide(SewPage::popKnob<1>),
        SWidget(4, EWidget::Panel, 2, 39, 8, 88, 153)
            .styleWord(UICSew::CUICSewStitchSnapshot::SSF_SINGLE)
            .bind(SModel::logic(SewPage::selectedPattern))
            .look(Looks::look("LookPlain")),
        dialogBar(5, 1),
        delimiter(6, 5),
        escButton(7, 5).onClick(SewPage::restoreParams).onShow(SewPage::saveParams<Length>),
        okButton(8, 5).onClick(SewPage::setParam<PARI::SEW_MM_COUNTER_IS_ACTIVE, 0>),
        SWidget(9, EWidget::Panel, 5, 3, 4, 40, 36)
            .look(Looks::look("LookIcon", {"TAPERING_LENGTH"})),
    };
}

} // namespace UICKR7
