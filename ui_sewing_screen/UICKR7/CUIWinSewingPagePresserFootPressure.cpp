// Card 9 of the sewing window's page stack, the presser-foot pressure page:
// SEW_PRESSER_FOOT_PRESSURE on knob 2 in steps of 0.05 and on knob 1 in steps of 0.01. A value
// of 0 or more shows as a bar on a scale from 0 to 1; a negative value stands for a raised foot
// and shows the foot above the fabric at the height of minus the value (the deck follows the
// parameter's selected state, which it reports while the value is below 0). ESC saves the value
// when it shows and asks for it again when touched; its click to page 0, and OK's, are in the
// navigation list.
#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"

namespace UICKR7
{

CUIWinSewingPages::SPage CUIWinSewingPages::presserFootPressurePage()
{
    using namespace SewPage;
    using Looks = CUIWinSewingLooks;
    constexpr int Pressure = PARI::SEW_PRESSER_FOOT_PRESSURE;
    return {
        dialogPanel().named("w4570").onShow(pushParam<2, Pressure, 0, 50000>).onHide(popKnob<2>),
        SWidget(2, EWidget::Panel, 1, 47, 12, 225, 170)
            .asContainer()
            .styled("_box")
            .look(Looks::look("LookFramed")),
        SWidget(3, EWidget::Panel, 2, 146, 53, 32, 55)
            .bind(SModel::parameter(Pressure))
            .look(Looks::custom(
                "s0:k1 MT=0/(1,0,0,2,1)/c(0,0,255)/font3 MB=bmp:SW_KNOB_SL_KNOB(1,0,2,0,0)"))
            .onShow(pushParam<1, Pressure, 0, 10000>)
            .onHide(popKnob<1>),
        SWidget(4, EWidget::CardDeck, 2, 85, 2, 54, 165)
            .bind(SModel::logic(parameterState<Pressure, true>))
            .asContainer()
            .look(Looks::look("LookPlain"))
            .selectMode(0),
        SWidget(5, EWidget::Panel, 4, 0, 0, 54, 165).asContainer().look(Looks::look("LookPlain")),
        SWidget(6, EWidget::BarGraph, 5, 9, 9, 10, 148)
            .bind(SModel::parameter(Pressure))
            .look(Looks::custom("s0:k2 | s2:k2 fill=rgb(128,255,255) frame=rgb(128,255,255) "
                                "MT=0/(1,0,1,0,1)/c(0,0,0)/font2"))
            .scale(0.0f, 1.0f),
        SWidget(7, EWidget::BarGraph, 5, 5, 9, 4, 148)
            .bind(SModel::parameter(Pressure))
            .look(Looks::custom("s0:k2 | s2:k2 fill=rgb(128,255,255) frame=rgb(128,128,128)"))
            .showsDefaultValue()
            .scale(0.0f, 1.0f),
        SWidget(8, EWidget::Panel, 5, 11, 0, 30, 161)
            .look(Looks::look("LookIconBottomLeft", {"SWGFOOTPRESSURESCALE"})),
        SWidget(9, EWidget::Panel, 4, 0, 0, 54, 165).asContainer().look(Looks::look("LookPlain")),
        SWidget(10, EWidget::Panel, 9, 0, 93, 54, 43)
            .look(Looks::look("LookIcon", {"FABRIC_THICKNESS"})),
        SWidget(11, EWidget::BarGraph, 9, 12, 50, 35, 49)
            .bind(SModel::logic(multipliedParameter<Pressure, -1000000>))
            .look(Looks::custom("s0:k1 | s2:k1 MB=bmp:PRESSERFOOTUP(1,0,1,0,0)"))
            .mode(1)
            .scale(0.0f, 1.0f),
        dialogBar(12, 1),
        delimiter(13, 12),
        escButton(14, 12).onClick(restoreParams).onShow(saveParams<Pressure>),
        okButton(15, 12),
        SWidget(16, EWidget::ValueButton, 12, 155, 4, 55, 35)
            .bind(SModel::parameter(Pressure))
            .styled("reset")
            .named("w4744")
            .look(Looks::look("LookGreyIcon", {"TAV_RESET", "TAV_RESET"}))
            .mode(UIF::CUIFValueButton::eModeReset),
        SWidget(17, EWidget::Panel, 12, 6, 6, 30, 30)
            .bind(SModel::parameter(Pressure))
            .look(Looks::custom("s0:k1 FB=bmp:PRESSERFOOTPRESSURE(1,0,1,0,0) | "
                                "s2:k1 FB=bmp:PRESSERFOOTPRESSURE(1,0,1,0,0) | "
                                "s3:k1 FB=bmp:PRESSERFOOTUP(1,0,1,0,0)")),
    };
}

} // namespace UICKR7
