// Card 5 of the sewing window's page stack, the pattern settings page: save and reset the selected
// pattern's stitch settings (each then back to the main page), the back stepping and permanent
// reverse toggles, and the personal program button with the selected stitch's picture, which opens
// page 13. While the pattern selection is locked (type 5) save, reset and personal program are
// disabled.
//
// Rows: 1 panel, 2 save, 3 reset, 4 dialog bar, 5 its delimiter, 6 ESC, 7 back stepping,
// 8 permanent reverse, 9 personal program, 10 the selected stitch's picture on it.
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewWin.h"

namespace UICKR7
{

// Named, not anonymous: the pages are compiled together.
namespace patternsettingspage
{

using Looks = CUIWinSewingLooks;

constexpr int SewBackStepping = 319;
constexpr int SewPermanentReverseY = 226;

using SewPage::sewWin;

UIF::CUIFPresentationModel* selectionType(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getModelPatternSelectionType();
}

UIF::CUIFPresentationModel* selectedStitch(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getControl()->getModelSelectedStitch();
}

UIF::IUIFActionCB* saveStitchSettings(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionSaveStitchSettings();
}

UIF::IUIFActionCB* resetStitchSettings(UICI::IUIWinAdapter& window)
{
    return sewWin(window).getActionResetStitchSettings();
}

} // namespace patternsettingspage

CUIWinSewingPages::SPage CUIWinSewingPages::patternSettingsPage()
{
    using namespace patternsettingspage;
    return {
        dialogPanel(),
        SWidget(2, EWidget::ActionButton, 1, 20, 3, 235, 35)
            .named("w4746")
            .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:SWG_SAVE_SETTINGS(0,4,1,0,0) | "
                                "s2:k6 fill=rgb(128,255,255) FB=bmp:SWG_SAVE_SETTINGS(0,4,1,0,0)"))
            .enabledBy(selectionType)
            .onClick(saveStitchSettings),
        SWidget(3, EWidget::ActionButton, 1, 20, 40, 235, 35)
            .named("w4747")
            .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:SWG_RESET_SETTINGS(0,4,1,0,0) | "
                                "s2:k6 fill=rgb(128,255,255) FB=bmp:SWG_RESET_SETTINGS(0,4,1,0,0)"))
            .enabledBy(selectionType)
            .onClick(resetStitchSettings),
        SWidget(4, EWidget::Panel, 1, 0, 192, 320, 42)
            .asContainer()
            .styled("_dialogbar")
            .look(Looks::look("LookPlain")),
        SWidget(5, EWidget::Panel, 4, 0, 0, 320, 1)
            .styled("_delemiter")
            .look(Looks::look("LookDarkGrey")),
        SWidget(6, EWidget::ActionButton, 4, 273, 4, 40, 35)
            .styled("esc")
            .look(Looks::look("LookGreyIconButton", {"ESC"})),
        SWidget(7, EWidget::ValueButton, 1, 68, 152, 40, 35)
            .bind(SModel::parameter(SewBackStepping))
            .styled("default")
            .named("w4585")
            .look(Looks::look("LookSilverModelIconButton", {"BACKSTEPPING", "BACKSTEPPING"})),
        SWidget(8, EWidget::ValueButton, 1, 20, 152, 40, 35)
            .bind(SModel::parameter(SewPermanentReverseY))
            .styled("default")
            .named("w4569")
            .look(Looks::look("LookSilverModelIconButton",
                              {"SWG_PERMANENT_REVERSE", "SWG_PERMANENT_REVERSE"})),
        SWidget(9, EWidget::ActionButton, 1, 20, 83, 89, 45)
            .asContainer()
            .named("w4682")
            .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:PERSONALPROGRAMCUSTOMIZE(2,4,1,0,1) "
                                "MB=bmp:ARROW_SMALL_RIGHT(2,4,1,0,0) | "
                                "s2:k6 fill=rgb(128,255,255) "
                                "FB=bmp:PERSONALPROGRAMCUSTOMIZE(2,4,1,0,1) "
                                "MB=bmp:ARROW_SMALL_RIGHT(2,4,1,0,0)"))
            .enabledBy(selectionType),
        SWidget(10, EWidget::Panel, 9, 4, 3, 33, 40)
            .bind(SModel::logic(selectedStitch))
            .look(Looks::look("LookPlain")),
    };
}

} // namespace UICKR7
