// The setup window's software update page, card 8 of the page deck. Shown, it enters the setup
// sub-mode UploadSoftware, whose entry sets the sub-application's state model back to idle. The
// page itself updates nothing: its start button steps the sub-application's start/stop model
// (from 0 it asks for the start, while the update runs for its stop), and the state deck below
// shows the state model's card: nothing while idle, the hourglass while running or stepping,
// the OK sign when done and "Update failed!" in red. ESC only returns to the main menu (the
// navigation list); an update that runs goes on.
//
// Rows: 1 panel, 2 start button, 3 state deck with its cards 4, 5 (6 hourglass), 7 (8
// hourglass), 9 (10 OK sign), 11; 12 dialog bar, 13 delimiter, 14 ESC.
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"

namespace UICKR7
{

CUIWinSetupLayout::SPage CUIWinSetupPages::softwareUpdate()
{
    using Looks = CUIWinSetupLooks;
    using Logic = UICStp::CUICStpWinSetup;
    const SWidget cardOf = SWidget(0, EWidget::Panel, 3, 0, 0, 218, 40).look(Looks::look("Plain"));
    auto card = [&cardOf](int number, bool container) {
        SWidget row = cardOf;
        row.number = number;
        if (container)
            row.asContainer();
        return row;
    };
    return {
        cardPanel(8),
        SWidget(2, EWidget::ValueButton, 1, 115, 66, 90, 50)
            .named("w4709")
            .bind(SModel::logic(SetupPage::logicModel<&Logic::getModelStartStop>))
            .look(Looks::custom("s0:k4 fill=565:0xc618 FB=bmp:TAV_UPDATE_SOFTWARE(1,0,1,0,0) | "
                                "s2:k6 fill=rgb(0,255,255) FB=bmp:TAV_UPDATE_SOFTWARE(1,0,1,0,0)")),
        SWidget(3, EWidget::CardDeck, 1, 52, 124, 218, 40)
            .bind(SModel::logic(SetupPage::logicModel<&Logic::getModelState>))
            .asContainer()
            .look(Looks::custom("s0:k1 MT=0/(1,0,1,0,1)/c(0,0,0)/font2")),
        card(4, false),
        card(5, true),
        SWidget(6, EWidget::Panel, 5, 103, 2, 20, 37)
            .look(Looks::look("Icon", {"HOURGLASS_SMALL"})),
        card(7, true),
        SWidget(8, EWidget::Panel, 7, 103, 2, 20, 37)
            .look(Looks::look("Icon", {"HOURGLASS_SMALL"})),
        card(9, true),
        SWidget(10, EWidget::Panel, 9, 90, 2, 41, 37).look(Looks::look("Icon", {"OK"})),
        card(11, false).look(
            Looks::custom("s0:k1 FT='Update failed!'/(1,0,1,0,1)/c(255,0,0)/font3")),
        CWindowFrame::dialogBar(12, 1),
        CWindowFrame::delimiter(13, 12),
        // This page's ESC keeps its picture while pressed.
        CWindowFrame::escKey(14, 12, SKeyLook{rgb(164, 164, 164), rgb(128, 255, 255), true})
            .named("w0266"),
    };
}

} // namespace UICKR7
