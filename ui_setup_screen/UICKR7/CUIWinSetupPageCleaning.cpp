// The setup window's maintenance page, card 10 of the page deck, in two sub-cards browsed with the
// dialog bar's previous and next keys; the page itself enters no sub-mode.
//
// Sub-card 0, feed-dog cleaning: the help page "t033.htm" (opened once, at the build) explains
// the steps, and both knobs scroll it while it shows (their earlier mappings come back when it is
// hidden); "1" and "3" run the two cleaning scripts of the service archive, anew at each touch,
// and the arrow "2" stands for the manual step between them.
//
// Sub-card 1, buttonhole-foot calibration: shown, it enters the sub-mode CalibrationButtonhole
// (and Idle again when hidden), whose entry sets the sub-application's state and start/stop
// models back to idle; its start/stop indicator runs the preparation script when shown. The
// indicator shows the start/stop model, the state deck the state model's card, and the card of
// a successful calibration saves the parameters each time it shows. The two sensitivities follow
// their parameters.
//
// Rows: 1 panel; 2 dialog bar with 3 delimiter, 4 ESC, 5 page icon, 6 previous, 7 next, 8 knob
// icon; 9 sub-deck. Sub-card 0: 10, with 11 help frame (12 help text), 13 step 1, 14 step 2,
// 15 step 3. Sub-card 1: 16, with 17 foot box (18 foot picture), 19 box A (20 value A), 21 box B
// (22 value B), 23 state deck (cards 24 to 28), 29 start/stop indicator.
#include "parameters/PARI/EParameterId.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_framework/UIF/CUIFPanel.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"
#include "ui_utilities/UICUtil/CUIActionExecuteCmd.h"

namespace UICKR7
{

// Named, not anonymous: the pages are compiled together.
namespace SetupCleaningPage
{

using Looks = CUIWinSetupLooks;

const char* const FirstCleaningScript = "servicescriptsstandard.zip|cleanfeeddog1.xml";
const char* const SecondCleaningScript = "servicescriptsstandard.zip|cleanfeeddog2.xml";
const char* const PreparationScript = "servicescriptsstandard.zip|CalibrateLMSSubmode.xml";

// The whole scroll range of the help text on one turn of a knob, in steps of any size.
constexpr float HelpKnobRange = 720.0F;

// Runs the script of the archive member at each execution.
UIF::IUIFActionCB* runScript(UICI::IUIWinAdapter&, const char* script)
{
    return new UICUtil::CUIActionExecuteCmd(script);
}
UIF::IUIFActionCB* runPreparation(UICI::IUIWinAdapter& window)
{
    return runScript(window, PreparationScript);
}

// Show: the knob scrolls the help text's scroll model; hide: its mapping before comes back.
template <int16_t Code>
UIF::IUIFActionCB* scrollHelpByKnob(UICI::IUIWinAdapter& window, UIF::CUIFWidget* widget)
{
    auto* panel = dynamic_cast<UIF::CUIFPanel*>(widget);
    TCSI_ASSERT_TEXT(panel != nullptr, "the help text's knob mapping on no panel");
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map =
        SetupPage::setupWin(window).getMIEMapAction();
    TCSI_ASSERT_TEXT(map != nullptr, "setup window logic has no knob mapping");
    return map->pushValueAction(Code, panel->getScrollModel(), HelpKnobRange, 0.0F);
}
template <int16_t Code> UIF::IUIFActionCB* releaseKnob(UICI::IUIWinAdapter& window)
{
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* map =
        SetupPage::setupWin(window).getMIEMapAction();
    TCSI_ASSERT_TEXT(map != nullptr, "setup window logic has no knob mapping");
    return map->popAction(Code);
}

// The sub-deck's keys: the arrow is the model's picture, so the disabled face is derived from
// state 0 before the disabled arrow replaces it.
const char* const PreviousLook =
    "s0:k4 fill=565:0xc618 MB=bmp:PREVIOUS_PAGE_ENABLED(1,0,1,0,0) | "
    "s1:MB=bmp:PREVIOUS_PAGE_DISABLED(1,0,1,0,0) | "
    "s2:k6 fill=rgb(128,255,255) MB=bmp:PREVIOUS_PAGE_ENABLED(1,0,1,0,0)";
const char* const NextLook = "s0:k4 fill=565:0xc618 MB=bmp:NEXT_PAGE_ENABLED(1,0,1,0,0) | "
                             "s1:MB=bmp:NEXT_PAGE_DISABLED(1,0,1,0,0) | "
                             "s2:k6 fill=rgb(128,255,255) MB=bmp:NEXT_PAGE_ENABLED(1,0,1,0,0)";

// A silver step key with its digit, smaller while pressed.
SLook stepLook(const char* digit)
{
    return {SAspect(0, 4).fill(rgb565(0xC618)).text(digit, centredShrink(), black(), 3),
            SAspect(2, 6).fill(rgb(128, 255, 255)).text(digit, centredShrink(), black(), 2)};
}

// A box of one sensitivity with its name on the left, lit green while pressed.
SLook sensitivityBoxLook(const char* name)
{
    return {SAspect(0, 7).frame(rgb(128, 128, 128)).text(name, place(0, 2, 1, 0, true), black(), 2),
            SAspect(2, 2).fill(rgb(0, 255, 0)).text(name, place(0, 2, 1, 0, true), black(), 2)};
}

// A card of the calibration's state deck with its text.
SWidget stateCard(int number, const char* text, SColour colour)
{
    return SWidget(number, EWidget::Panel, 23, 0, 0, 155, 20)
        .look({SAspect(0, 1).text(text, centredShrink(), colour, 3)});
}

} // namespace SetupCleaningPage

CUIWinSetupLayout::SPage CUIWinSetupPages::cleaningAndButtonhole()
{
    using namespace SetupCleaningPage;
    using Logic = UICStp::CUICStpWinSetup;
    const SLook plain = Looks::look("Plain");
    const SLook value = Looks::custom("s0:k1 MT=0/(1,0,1,0,1)/c(0,0,255)/font2");
    return {
        cardPanel(10),
        CWindowFrame::dialogBar(2, 1),
        CWindowFrame::delimiter(3, 2),
        escKey(4, 2),
        SWidget(5, EWidget::Panel, 2, 3, 3, 40, 38).look(Looks::look("Icon", {"AS0-5"})),
        SWidget(6, EWidget::ActionButton, 2, 105, 4, 40, 35)
            .styled("scroll")
            .pressMode(1)
            .look(Looks::custom(PreviousLook)),
        SWidget(7, EWidget::ActionButton, 2, 155, 4, 40, 35)
            .styled("scroll")
            .pressMode(1)
            .look(Looks::custom(NextLook)),
        SWidget(8, EWidget::Panel, 2, 203, 4, 39, 35)
            .look(Looks::look("Icon", {"SW_KNOB_SL_KNOB"})),
        SWidget(9, EWidget::CardDeck, 1, 0, 0, 320, 192).asContainer().scrollKeys(6, 7).look(plain),

        // Sub-card 0: feed-dog cleaning.
        SWidget(10, EWidget::Panel, 9, 0, 0, 320, 192).asContainer().look(plain),
        SWidget(11, EWidget::Panel, 10, 50, 3, 267, 186).asContainer().look(plain),
        SWidget(12, EWidget::HTMLPanel, 11, 0, 0, 267, 186)
            .opensHtmlPage("t033.htm")
            .onEventOf(SAction::eShow, scrollHelpByKnob<1>)
            .onEventOf(SAction::eShow, scrollHelpByKnob<2>)
            .onHide(releaseKnob<1>)
            .onHide(releaseKnob<2>)
            .look(plain),
        SWidget(13, EWidget::ActionButton, 10, 4, 19, 40, 35)
            .onClick(runScript, FirstCleaningScript)
            .look(stepLook("1")),
        SWidget(14, EWidget::Panel, 10, 15, 68, 30, 33)
            .look({SAspect(0, 1)
                       .text("2", place(0, 0, 1, 0, true), black(), 3)
                       .bitmap("ARROW_RIGHT_ENABLED", place(2, 0, 1, 0, false))}),
        SWidget(15, EWidget::ActionButton, 10, 4, 113, 40, 35)
            .onClick(runScript, SecondCleaningScript)
            .look(stepLook("3")),

        // Sub-card 1: buttonhole-foot calibration.
        SWidget(16, EWidget::Panel, 9, 0, 0, 320, 192)
            .named("w4783")
            .asContainer()
            .onShow(SetupPage::enterSubMode<90>)
            .onHide(SetupPage::enterSubMode<1>)
            .look(plain),
        SWidget(17, EWidget::Panel, 16, 3, 50, 157, 46)
            .named("w4783")
            .styled("_box")
            .asContainer()
            .look(Looks::custom("s0:k7 frame=rgb(128,128,128) MB=bmp:PRESSER_FOOT_9XZ(0,4,1,0,1)")),
        SWidget(18, EWidget::Panel, 17, 51, 2, 104, 40)
            .look(Looks::look("Icon", {"TAV_CALIBRATE_BUTTONHOLE_FOOT"})),
        SWidget(19, EWidget::Panel, 16, 167, 50, 46, 46)
            .styled("_box")
            .asContainer()
            .look(sensitivityBoxLook("A =")),
        SWidget(20, EWidget::Panel, 19, 18, 0, 28, 46)
            .bind(SModel::parameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A))
            .look(value),
        SWidget(21, EWidget::Panel, 16, 265, 50, 46, 46)
            .styled("_box")
            .asContainer()
            .look(sensitivityBoxLook("B =")),
        SWidget(22, EWidget::Panel, 21, 18, 0, 28, 46)
            .bind(SModel::parameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B))
            .look(value),
        SWidget(23, EWidget::CardDeck, 16, 162, 103, 155, 20)
            .bind(SModel::logic(SetupPage::logicModel<&Logic::getModelState>))
            .asContainer()
            .look(Looks::custom("s0:k1 MT=0/(1,0,1,0,1)/c(0,0,0)/font2")),
        SWidget(24, EWidget::Panel, 23, 0, 0, 155, 20).look(plain),
        stateCard(25, "running...", black()),
        stateCard(26, "stepping...", black()),
        stateCard(27, "Calibration successful", rgb(0, 128, 0)).onShow(SetupPage::applyAndSave),
        stateCard(28, "Calibration failed!", rgb(255, 0, 0)),
        SWidget(29, EWidget::Panel, 16, 216, 50, 46, 46)
            .named("w4783")
            .bind(SModel::logic(SetupPage::logicModel<&Logic::getModelStartStop>))
            .onShow(runPreparation)
            .look(Looks::custom("s0:k7 fill=rgb(0,255,64) frame=rgb(128,128,128) "
                                "MB=bmp:B2378(1,0,1,0,0) | "
                                "s2:k7 fill=rgb(0,255,255) frame=rgb(128,128,128) "
                                "FB=bmp:B2378(1,0,1,0,0)")),
    };
}

} // namespace UICKR7
