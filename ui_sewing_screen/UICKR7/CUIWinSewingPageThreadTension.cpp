// Card 6 of the sewing window's page stack, the thread tension page: SEW_THREAD_TENSION on both
// knobs in steps of 0.025, shown as a red bar with the default's bar beside it (grey while the
// tension is off its default), as one of eight pictures chosen by the tension's deviation from
// the default in per cent of the way to the limit on its side, and as its value over the knob
// picture. A framed panel shows SEW_THREAD_TENSION_OFFSET while it differs from its default.
// ESC saves the tension when it shows and asks for it again when touched; its click to page 0,
// and OK's, are in the navigation list.
#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_utilities/UICUtil/CUIModelModifiedPercentage.h"

namespace UICKR7
{

namespace sewingtensionpage
{

using namespace SewPage;
using Looks = CUIWinSewingLooks;

constexpr int Tension = PARI::SEW_THREAD_TENSION;
constexpr int Offset = PARI::SEW_THREAD_TENSION_OFFSET;

// The pictures follow the deviation at once: no animation.
UIF::CUIFPresentationModel* deviation(UICI::IUIWinAdapter& window)
{
    return new UICUtil::CUIModelModifiedPercentage(window.getParameter(Tension), false);
}

SWidget picture(int row, const char* name)
{
    return SWidget(row, EWidget::Panel, 7, 0, 0, 90, 65).look(Looks::look("LookIcon", {name}));
}

} // namespace sewingtensionpage

CUIWinSewingPages::SPage CUIWinSewingPages::threadTensionPage()
{
    using namespace sewingtensionpage;
    return {
        dialogPanel().named("w0230").onShow(pushParam<2, Tension, 0, 25000>).onHide(popKnob<2>),
        SWidget(2, EWidget::Panel, 1, 47, 12, 225, 170)
            .asContainer()
            .styled("_box")
            .look(Looks::look("LookFramed")),
        SWidget(3, EWidget::Panel, 2, 129, 1, 32, 167).asContainer().look(Looks::look("LookPlain")),
        SWidget(4, EWidget::BarGraph, 3, 9, 7, 10, 149)
            .bind(SModel::parameter(Tension))
            .look(Looks::custom("s0:k2 | s2:k2 fill=rgb(255,0,0) frame=rgb(255,0,0) "
                                "MT=0/(1,0,1,0,1)/c(0,0,0)/font2")),
        SWidget(5, EWidget::BarGraph, 3, 5, 7, 4, 149)
            .bind(SModel::parameter(Tension))
            .look(Looks::custom("s0:k2 | s2:k2 fill=rgb(255,0,0) frame=rgb(128,128,128)"))
            .showsDefaultValue(),
        SWidget(6, EWidget::Panel, 3, 11, 0, 18, 160)
            .look(Looks::look("LookIconBottomLeft", {"SWGTENSIONSCALE"})),
        SWidget(7, EWidget::CardDeck, 2, 29, 55, 90, 65)
            .bind(SModel::logic(deviation))
            .asContainer()
            .look(Looks::look("LookPlain"))
            .selectMode(3),
        picture(8, "THREAD_TENSION_CARD8"),
        picture(9, "THREAD_TENSION_CARD7"),
        picture(10, "THREAD_TENSION_CARD6"),
        picture(11, "THREAD_TENSION_CARD5"),
        picture(12, "THREAD_TENSION_CARD4"),
        picture(13, "THREAD_TENSION_CARD3"),
        picture(14, "THREAD_TENSION_CARD2"),
        picture(15, "THREAD_TENSION_CARD1"),
        SWidget(16, EWidget::Panel, 2, 176, 53, 32, 53)
            .bind(SModel::parameter(Tension))
            .look(Looks::custom(
                "s0:k1 MT=0/(1,0,0,2,1)/c(0,0,255)/font3 MB=bmp:SW_KNOB_SL_KNOB(1,0,2,0,0)"))
            .onShow(pushParam<1, Tension, 0, 25000>)
            .onHide(popKnob<1>),
        SWidget(17, EWidget::CardDeck, 2, 28, 125, 90, 34)
            .bind(SModel::logic(parameterState<Offset, false>))
            .asContainer()
            .look(Looks::look("LookPlain"))
            .selectMode(0),
        SWidget(18, EWidget::Panel, 17, 0, 0, 90, 34).look(Looks::look("LookPlain")),
        SWidget(19, EWidget::Panel, 17, 0, 0, 90, 34).asContainer().look(Looks::look("LookFramed")),
        SWidget(20, EWidget::Panel, 19, 2, 1, 33, 32)
            .look(Looks::custom("s0:k1 FB=bmp:AS1-G(2,0,1,0,0)")),
        SWidget(21, EWidget::Panel, 19, 36, 2, 52, 30)
            .bind(SModel::parameter(Offset))
            .asContainer()
            .look(Looks::custom("s0:k1 MT=0/(2,0,1,0,1)/c(0,0,255)/font2 "
                                "FB=bmp:THREADTENSIONOFFSET(0,0,1,0,0)")),
        SWidget(22, EWidget::BarGraph, 21, 27, 3, 4, 25)
            .bind(SModel::parameter(Offset))
            .look(Looks::custom("s0:k2 | s2:k2 fill=rgb(0,255,255) frame=rgb(0,255,255) "
                                "MT=0/(1,0,1,0,1)/c(0,0,0)/font2")),
        SWidget(23, EWidget::BarGraph, 21, 24, 3, 3, 25)
            .bind(SModel::parameter(Offset))
            .look(Looks::custom("s0:k2 | s2:k2 fill=rgb(0,255,255) frame=rgb(128,128,128) | "
                                "s3:k2 fill=rgb(255,128,128) MT=0/(1,0,1,0,1)/c(0,0,0)/font2"))
            .showsDefaultValue(),
        dialogBar(24, 1),
        SWidget(25, EWidget::Panel, 24, 9, 7, 32, 30)
            .asContainer()
            .look(Looks::look("LookIcon", {"TENSION"})),
        SWidget(26, EWidget::BarGraph, 25, 12, 2, 6, 23)
            .bind(SModel::parameter(Tension))
            .look(Looks::custom("s0:k2 frame=rgb(0,0,0) | s2:k2 fill=rgb(255,0,0) "
                                "frame=rgb(255,0,0) MT=0/(1,0,1,0,1)/c(0,0,0)/font2")),
        SWidget(27, EWidget::ValueButton, 24, 155, 4, 55, 35)
            .bind(SModel::parameter(Tension))
            .styled("reset")
            .named("w4744")
            .look(Looks::look("LookGreyIcon", {"TAV_RESET", "TAV_RESET"}))
            .mode(UIF::CUIFValueButton::eModeReset),
        SWidget(28, EWidget::ActionButton, 24, 223, 4, 40, 35)
            .styled("ok")
            .named("w0315")
            .look(Looks::look("LookGreyIconButton", {"OK"})),
        escButton(29, 24).onClick(restoreParams).onShow(saveParams<Tension>),
        delimiter(30, 24),
    };
}

} // namespace UICKR7
