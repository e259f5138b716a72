// The setup window's main menu, card 0 of the page deck: nine silver buttons in three columns and
// three rows that open the pages (the navigation list wires them), the test-scripts button shown
// only while the welcome text is the debug word, and a dialog bar whose ESC leaves Setup for the
// run mode before it, with the bobbin winder's button shown while the winder runs: held, it asks
// again every 8 ticks for the winder to stay on.
#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"

namespace UICKR7
{

CUIWinSetupLayout::SPage CUIWinSetupPages::mainMenu()
{
    using Looks = CUIWinSetupLooks;
    auto menuButton = [](int number, int16_t x, int16_t y, const char* name, const char* picture) {
        return SWidget(number, EWidget::ActionButton, 1, x, y, 90, 50)
            .named(name)
            .look(Looks::look("Menu", {picture}));
    };
    return {
        cardPanel(0),
        menuButton(2, 20, 13, "w4607", "LCD"),
        menuButton(3, 20, 71, "w4610", "TOUCH_CALIBRATION"),
        menuButton(4, 118, 13, "w4608", "AS5-A"),
        menuButton(5, 215, 13, "w4612", "AS0-1"),
        menuButton(6, 215, 71, "w4614", "TAV_RESET_SETTINGS"),
        // The messages and audio button shows the eye and the loudspeaker side by side.
        SWidget(7, EWidget::ActionButton, 1, 118, 71, 90, 50)
            .named("w4611")
            .look(Looks::custom(
                "s0:k4 fill=565:0xc618 FB=bmp:EYE_OPEN(0,9,1,0,1) MB=bmp:AUDIO_ON(0,9,1,0,1) | "
                "s2:k6 fill=rgb(128,255,255) FB=bmp:EYE_OPEN(0,9,1,0,1) "
                "MB=bmp:AUDIO_ON(0,9,1,0,1)")),
        menuButton(8, 20, 129, "w4613", "TAV_UPDATE_SOFTWARE"),
        SWidget(9, EWidget::ActionButton, 1, 216, 129, 90, 50)
            .bind(SModel::logic(SetupPage::debugFacilityVisible))
            .look(
                Looks::custom("s0:k4 fill=565:0xc618 FT='Test Scripts'/(1,0,1,0,1)/c(0,0,0)/font3 "
                              "MT=0/(1,0,1,0,1)/c(0,0,0)/font2 | "
                              "s2:k6 fill=rgb(128,255,255) "
                              "FT='Test Scripts'/(1,0,1,0,1)/c(0,0,0)/font3 "
                              "MT=0/(1,0,1,0,1)/c(0,0,0)/font2")),
        CWindowFrame::dialogBar(10, 1),
        CWindowFrame::delimiter(11, 10),
        escKey(12, 10).onClick(SetupPage::previousRunMode),
        SWidget(13, EWidget::Panel, 10, 3, 3, 40, 38).look(Looks::look("Icon", {"AS1-G"})),
        SWidget(14, EWidget::CardDeck, 10, 69, 4, 40, 35)
            .bind(SModel::parameter(PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED))
            .asContainer()
            .look(Looks::look("Plain")),
        SWidget(15, EWidget::Panel, 14, 0, 0, 40, 35).look(Looks::look("Plain")),
        SWidget(16, EWidget::Panel, 14, 0, 0, 40, 35).asContainer().look(Looks::look("Plain")),
        SWidget(17, EWidget::ActionButton, 16, 0, 0, 40, 35)
            .pressMode(1)
            .onClick(SetupPage::changeParameter<PARI::TAV_BOBBIN_WINDER_IS_ACTIVATED, 1>)
            .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:BOBBIN_WINDING(1,0,1,0,0) | "
                                "s2:k6 fill=rgb(0,255,255) FB=bmp:HOURGLASS_SMALL(1,0,1,0,0)")),
        menuButton(18, 118, 129, "w4741", "AS0-5"),
    };
}

} // namespace UICKR7
