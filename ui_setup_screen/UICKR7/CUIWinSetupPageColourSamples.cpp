// Card 7 of the setup window's page deck, the colour samples: the yellow screen on which the user
// judges the display while knob 1 sets its contrast and knob 2 its brightness (full range 500, no
// snapping), mapped while the page shows. Its deck of samples has no cards; its previous and next
// keys step the deck's own selector between 0 and 1. The return key shows the display settings
// again and neither saves nor clears: their page does that. No dialog bar: the keys and the knob
// pictures lie on the page along its bottom edge.
//
// Rows: 1 page panel (sub-mode 28), 2 sample deck (keys 4, 5), 3 return, 4 previous, 5 next,
// 6 knob 1 (contrast), 7 knob 2 (brightness).
#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFClickable.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"

namespace UICKR7
{

namespace SetupColourSamplesPage
{

UICUtil::CUIManualIncrementEncoder::CMIEMapAction& knobs(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map =
        SetupPage::setupWin(window).getMIEMapAction();
    TCSI_ASSERT_TEXT(map != nullptr, "setup window logic has no encoder map");
    return *map;
}

template <int16_t Knob, int Id> UIF::IUIFActionCB* pushKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).pushParamAction(Knob, window.getParameter(Id), 500.0F, 0.0F);
}
template <int16_t Knob> UIF::IUIFActionCB* popKnob(UICI::IUIWinAdapter& window)
{
    return knobs(window).popAction(Knob);
}

SLook yellow()
{
    return CUIWinSetupLooks::custom("s0:k1 fill=565:0xffe0");
}

SWidget sampleKey(int number, int16_t x, bool previous)
{
    return SWidget(number, EWidget::ActionButton, 1, x, 192, 42, 40)
        .pressMode(UIF::CUIFClickable::ePressRepeat)
        .look(CWindowFrame::steppingKeyLook(
            previous ? "PREVIOUS_PAGE_ENABLED" : "NEXT_PAGE_ENABLED",
            previous ? "PREVIOUS_PAGE_DISABLED" : "NEXT_PAGE_DISABLED", rgb565(0xC618)));
}

} // namespace SetupColourSamplesPage

CUIWinSetupLayout::SPage CUIWinSetupPages::colourSamples()
{
    using namespace SetupColourSamplesPage;
    using Looks = CUIWinSetupLooks;
    return {
        cardPanel(7).look(yellow()),
        SWidget(2, EWidget::CardDeck, 1, 0, 0, 320, 197).look(yellow()).scrollKeys(4, 5),
        SWidget(3, EWidget::ActionButton, 1, 271, 193, 42, 40)
            .look(Looks::custom("s0:k4 fill=rgb(170,170,170) FB=bmp:ESC(1,0,1,0,0) | s2:k6 "
                                "fill=rgb(128,255,255)")),
        sampleKey(4, 4, true),
        sampleKey(5, 48, false),
        SWidget(6, EWidget::Panel, 1, 175, 197, 29, 39)
            .onShow(pushKnob<1, PARI::TAV_DISPLAY_CONTRAST>)
            .onHide(popKnob<1>)
            .look(Looks::look("Icon", {"KNOBSTITCHWIDTH"})),
        SWidget(7, EWidget::Panel, 1, 216, 197, 29, 39)
            .onShow(pushKnob<2, PARI::TAV_DISPLAY_BRIGHTNESS>)
            .onHide(popKnob<2>)
            .look(Looks::look("Icon", {"KNOBSTITCHLENGTH"})),
    };
}

} // namespace UICKR7
