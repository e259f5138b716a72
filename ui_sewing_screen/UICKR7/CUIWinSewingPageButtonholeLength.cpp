// Card 8 of the sewing window's page stack, the buttonhole length measurement page. An instruction
// deck runs once as a slide show, 20 ticks a card, from four pictures of the length measurement
// button and the knob to the setting card, and stays there until the window is built anew. The
// setting card maps both knobs onto the buttonhole's cutting space length in halves of a
// millimetre, shows the length, the length less 2 and an indicator that slides with the length
// within its range; OK switches the length measurement off, ESC restores the length saved when
// the card showed (both then return to the main page: the navigation list). No dialog bar: OK
// and ESC lie on the card itself.
#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/CUIFDerivedValueModels.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLayout.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingLooks.h"
#include "ui_sewing_screen/UICKR7/CUIWinSewingPageLogic.h"

namespace UICKR7
{

// Named, not anonymous: the pages are built in unity batches with their neighbours.
namespace ButtonholeLengthPage
{

constexpr int Length = PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH;

// The length less 2 with the length's limits less 2: the indicator stands where the length
// stands within its range.
UIF::CUIFPresentationModel* shiftedLength(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFIncrementedValueModel(SewPage::parameter(window, Length), -2.0f);
}

UIF::CUIFPresentationModel* reducedLengthText(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFNumericTextPresentationModel(
        new UIF::CUIFIncrementedValueModel(SewPage::parameter(window, Length), -2.0f), "%.1f",
        0.5f);
}

} // namespace ButtonholeLengthPage

CUIWinSewingPages::SPage CUIWinSewingPages::buttonholeLengthPage()
{
    using Looks = CUIWinSewingLooks;
    constexpr int Length = ButtonholeLengthPage::Length;
    const char* const buttonAndHand =
        "s0:k1 FB=bmp:LMSBUTTON(0,0,1,0,0) MB=bmp:HANDTOLEFT(2,0,1,0,0)";
    const char* const button = "s0:k1 FB=bmp:LMSBUTTON(0,0,1,0,0)";
    auto card = [](int number) {
        return SWidget(number, EWidget::Panel, 2, 0, 0, 320, 234)
            .asContainer()
            .look(Looks::look("LookPlain"));
    };
    auto knob = [](int number, int parent) {
        return SWidget(number, EWidget::Panel, parent, 273, 75, 42, 59)
            .look(Looks::look("LookModelIcon", {"SW_KNOB_SL_KNOB"}));
    };
    return {
        dialogPanel(),
        SWidget(2, EWidget::CardDeck, 1, 0, 0, 320, 234)
            .asContainer()
            .look(Looks::look("LookPlain"))
            .selectMode(0)
            .slideShow(20, false),
        // The first instruction card: the button pressed from the right.
        card(3),
        SWidget(4, EWidget::Panel, 3, 45, 120, 127, 68)
            .thingId(1)
            .look(Looks::custom(buttonAndHand)),
        // The second: the hand has pushed it 45 pixels to the left.
        card(5),
        SWidget(6, EWidget::Panel, 5, 0, 120, 127, 68)
            .thingId(1)
            .look(Looks::custom(buttonAndHand)),
        // The third: the hand goes to the knob, the indicator at the left edge.
        card(7),
        SWidget(8, EWidget::Panel, 7, 0, 120, 74, 68).look(Looks::custom(button)),
        knob(9, 7),
        SWidget(10, EWidget::Panel, 7, 183, 88, 69, 39)
            .thingId(3)
            .look(Looks::look("LookIcon", {"HANDTORIGHT"})),
        SWidget(11, EWidget::Panel, 7, 0, 96, 36, 155)
            .thingId(2)
            .look(Looks::look("LookIconTop", {"LMSINDICATOR"})),
        // The fourth: the knob turned, the button lit, the indicator moved on.
        card(12),
        knob(13, 12),
        SWidget(14, EWidget::Panel, 12, 206, 88, 69, 39)
            .thingId(3)
            .look(Looks::look("LookIcon", {"HANDTORIGHT"})),
        SWidget(15, EWidget::Panel, 12, 2, 2, 85, 90)
            .look(Looks::look("LookIconTop", {"BUTTONHOLE_LENGTH"})),
        SWidget(16, EWidget::Panel, 12, 0, 120, 74, 68)
            .look(Looks::custom("s0:k1 FB=bmp:LMSBUTTONGREEN(0,0,1,0,0)")),
        SWidget(17, EWidget::Panel, 12, 26, 96, 36, 155)
            .thingId(2)
            .look(Looks::look("LookIconTop", {"LMSINDICATOR"})),
        // The setting card: its own mapping first, then the knob picture's, then the save.
        card(18).onShow(SewPage::pushParam<2, Length, 0, 500000>).onHide(SewPage::popKnob<2>),
        knob(19, 18).onShow(SewPage::pushParam<1, Length, 0, 500000>).onHide(SewPage::popKnob<1>),
        SWidget(20, EWidget::Panel, 18, 0, 120, 74, 68).look(Looks::custom(button)),
        SWidget(21, EWidget::Panel, 18, 2, 12, 85, 91)
            .bind(SModel::parameter(Length))
            .look(Looks::custom("s0:k1 FT='mm'/(2,13,2,0,1)/c(0,0,0)/font3 "
                                "MT=0/(2,5,2,0,1)/c(0,0,255)/font3 "
                                "FB=bmp:BUTTONHOLE_LENGTH(1,0,0,0,0)")),
        SWidget(22, EWidget::BarGraph, 18, 0, 103, 188, 131)
            .bind(SModel::logic(ButtonholeLengthPage::shiftedLength))
            .look(Looks::custom("s0:k1 | s2:k1 MB=bmp:LMSINDICATOR(0,0,1,0,0)"))
            .mode(1),
        SWidget(23, EWidget::ActionButton, 18, 223, 196, 40, 35)
            .styled("ok")
            .look(Looks::look("LookGreyIconButton", {"OK"}))
            .onClick(SewPage::setParam<PARI::SEW_LMS_IS_ACTIVE, 0>),
        SWidget(24, EWidget::ActionButton, 18, 273, 196, 40, 35)
            .styled("esc")
            .named("w0266")
            .look(Looks::look("LookGreyIconButton", {"ESC"}))
            .onClick(SewPage::restoreParams)
            .onShow(SewPage::saveParams<Length>),
        SWidget(25, EWidget::Panel, 18, 22, 2, 45, 11)
            .bind(SModel::logic(ButtonholeLengthPage::reducedLengthText))
            .look(Looks::custom("s0:k1 MT=0/(1,0,1,0,1)/c(0,0,255)/font3")),
    };
}

} // namespace UICKR7
