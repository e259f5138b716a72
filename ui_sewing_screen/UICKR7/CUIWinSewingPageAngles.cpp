// Cards 11 and 12 of the sewing window's page stack, the orientation angle pages of the selected
// pattern (SEW_PATTERN_ORIENTATION_ANGLE) and of the whole combination
// (SEW_COMBINATION_ORIENTATION_ANGLE): both knobs sweep the angle's whole range in 1350 degrees
// of turning, in whole degrees; eight buttons around the dial set 0, 45 ... 315 degrees, growing
// clockwise from the bottom, and stand out while the angle is theirs. The parameters wrap at
// their limits, so a knob turned past one end goes on from the other. ESC saves the angle when
// it shows and asks for it again when touched; its click to page 0, and OK's, are in the
// navigation list. The two pages differ only in their parameter, the dial's style class and
// text place, the drawing and three help names.
#include "parameters/PARI/EParameterId.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewStitchSnapshot.h"

namespace UICKR7
{

namespace sewinganglepages
{

using namespace SewPage;
using Looks = CUIWinSewingLooks;
using Snapshot = UICSew::CUICSewStitchSnapshot;

struct SAngleButton
{
    float angle;
    int16_t x;
    int16_t y;
    const char* label;
    const char* helpName; // on the pattern's page only
};

// In build order: from 180 degrees (above the dial) clockwise. The labels are in the fonts'
// code page, where the degree sign is 0xB0.
constexpr SAngleButton AngleButtons[] = {
    {180.0f, 225, 22, "180\xB0", "w4631"}, {225.0f, 272, 38, "225\xB0", "w4630"},
    {270.0f, 283, 81, "270\xB0", "w4629"}, {315.0f, 272, 126, "315\xB0", nullptr},
    {0.0f, 225, 142, "0\xB0", nullptr},    {45.0f, 178, 126, "45\xB0", nullptr},
    {90.0f, 165, 81, "90\xB0", nullptr},   {135.0f, 178, 38, "135\xB0", nullptr},
};

template <int Id> CUIWinSewingPages::SPage anglePage(bool pattern)
{
    CUIWinSewingPages::SPage page{
        CUIWinSewingPages::dialogPanel()
            .onShow(pushParam<2, Id, 1350000000, 1000000>)
            .onHide(popKnob<2>),
        SWidget(2, EWidget::Panel, 1, 183, 39, 120, 120)
            .bind(SModel::parameter(Id))
            .look(Looks::custom(pattern ? "s0:k8 frame=rgb(128,128,128) "
                                          "MT=0/(1,0,0,26,1)/c(0,0,0)/font2 "
                                          "MB=bmp:SW_KNOB_SL_KNOB(1,0,1,0,0)"
                                        : "s0:k8 frame=rgb(128,128,128) "
                                          "MT=0/(1,0,0,2,1)/c(0,0,0)/font2 "
                                          "MB=bmp:SW_KNOB_SL_KNOB(1,0,1,0,0)"))
            .onShow(pushParam<1, Id, 1350000000, 1000000>)
            .onHide(popKnob<1>),
        SWidget(3, EWidget::Panel, 1, 18, 14, 138, 168)
            .bind(SModel::logic(pattern ? selectedPattern : wholeCombination))
            .styleWord(pattern ? Snapshot::SSF_SINGLE | Snapshot::SSF_STITCH_POINTS
                               : Snapshot::SSF_SINGLE)
            .asContainer()
            .styled("_box")
            .look(Looks::custom("s0:k7 frame=rgb(105,105,105)")),
        CUIWinSewingPages::dialogBar(4, 1),
        CUIWinSewingPages::delimiter(5, 4),
        CUIWinSewingPages::escButton(6, 4).onClick(restoreParams).onShow(saveParams<Id>),
        CUIWinSewingPages::okButton(7, 4),
        SWidget(8, EWidget::ValueButton, 4, 155, 4, 55, 35)
            .bind(SModel::parameter(Id))
            .styled("reset")
            .look(Looks::look("LookGreyIcon", {"TAV_RESET", "TAV_RESET"}))
            .mode(UIF::CUIFValueButton::eModeReset),
        SWidget(9, EWidget::Panel, 4, 9, 6, 31, 31)
            .look(Looks::custom("s0:k2 FB=bmp:DIRECTIONAL_SEWING(1,0,1,0,0)")),
    };
    if (pattern)
        page[1].styled("self");
    for (const SAngleButton& button : AngleButtons)
    {
        SWidget row(static_cast<int>(page.size()) + 1, EWidget::ValueButton, 1, button.x, button.y,
                    33, 32);
        row.bind(SModel::parameter(Id))
            .look(Looks::look("LookSilverTextButton", {}, button.label))
            .fixedValue(button.angle);
        if (pattern && button.helpName)
            row.named(button.helpName);
        page.push_back(row);
    }
    return page;
}

} // namespace sewinganglepages

CUIWinSewingPages::SPage CUIWinSewingPages::patternAnglePage()
{
    return sewinganglepages::anglePage<PARI::SEW_PATTERN_ORIENTATION_ANGLE>(true);
}

CUIWinSewingPages::SPage CUIWinSewingPages::combinationAnglePage()
{
    return sewinganglepages::anglePage<PARI::SEW_COMBINATION_ORIENTATION_ANGLE>(false);
}

} // namespace UICKR7
