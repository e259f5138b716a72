// The adjustments group (6): its menu, test sewing, and the balance, buttonhole, thread-cutter,
// test and reset pages (the calibration pages have a file of their own).
//
// The menu holds its fifteen tiles on the one card of an inner deck, whose show action brings the
// machine back to sub-mode 1 each time the menu shows; the deck's page keys stay disabled, as it
// has no second card. Tile "a" shows card 12 and ESC the main menu (the navigation list); tile
// "n" asks for sub-mode 6, which the stitch-regulator window serves instead of this window.
//
// Each page is its table: row 1 its panel (CUIWinServiceLayout::card() until the page is
// filled), then its widgets numbered from 2 in build order.
#include "parameters/PARI/EParameterId.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"
#include "ui_utilities/UICUtil/CUIActionChangeParameter.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamClearSettings.h"
#include "ui_utilities/UICUtil/CUIActionParamResetAllToFactory.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/CUIModelObservables.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

#include <string>

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceAdjustments
{

using Layout = CUIWinServiceLayout;

// Positions count from the parent's top left corner, and parent is the number of an earlier row in
// the same page, or 0 for the page's own panel. The widget is returned by value, so that bindings,
// actions and flags can be chained onto it in the tables below.
SWidget row(int number, EWidget type, int parent, int16_t x, int16_t y, uint16_t width,
            uint16_t height, const char* look)
{
    return SWidget(number, type, parent, x, y, width, height)
        .look(CUIWinServiceLooks::look("adjustments", look));
}

// A tile of the menu's card (row 3): its family, letter and picture.
SWidget tile(int number, int16_t x, int16_t y, const char* family, const char* letter,
             const char* picture)
{
    // For tile "a" the text is the family plain menu tile, the letter in quotes and AS5-A in
    // backquotes, the same form the other looks are written in. The string lives only until this
    // function returns, so row has to resolve it during the call.
    const std::string look = std::string(family) + " \"" + letter + "\" `" + picture + "`";
    // Parent 3 is fixed, so the function serves only a page whose row 3 is the card. Tile "a" at
    // 12, 2 on that card, which fills a deck at 0, 30, appears at 12, 32 of the page.
    return row(number, EWidget::ActionButton, 3, x, y, 55, 50, look.c_str());
}

// The sub-mode a tile asks for is the number its page is registered under: tile "c" asks for 90,
// and adjustments() lists testPage(90) as the buttonhole calibration. Changing one without the
// other would open a different page or none. Tile "a" and ESC have no click action here, because
// they switch between menu pages.
Layout::SPage adjustmentsMenu()
{
    using SrcPage::subMode;
    return {
        row(1, EWidget::Panel, 0, 0, 0, 320, 234, "N: k2, fill silver").asContainer(),
        row(2, EWidget::CardDeck, 1, 0, 30, 320, 204, "N: k1; S: k2, fill red, frame black")
            .asContainer(),
        row(3, EWidget::Panel, 2, 0, 0, 320, 204, "N: k1; S: k2, fill red, frame black")
            .asContainer()
            .onShow(subMode<1>),
        row(4, EWidget::ActionButton, 3, 273, 166, 40, 35, "bitmap button `ESC`"),
        tile(5, 12, 2, "plain menu tile", "a", "AS5-A"),
        tile(6, 72, 2, "plain menu tile", "b", "AS5-B").onClick(subMode<89>),
        tile(7, 132, 2, "plain menu tile", "c", "AS5-C").onClick(subMode<90>),
        tile(8, 252, 2, "menu tile", "e", "SRC_5H").onClick(subMode<94>),
        tile(9, 72, 55, "plain menu tile", "g", "RESET_ALL").onClick(subMode<99>),
        tile(10, 192, 108, "selectable menu tile", "n", "SRC_4T").onClick(subMode<6>),
        tile(11, 252, 55, "selectable menu tile", "j", "THREADTENSIONOFFSET").onClick(subMode<102>),
        tile(12, 12, 55, "plain menu tile", "f", "AS5-E").onClick(subMode<96>),
        tile(13, 192, 2, "menu tile", "d", "AS4-J").onClick(subMode<84>),
        tile(14, 72, 108, "selectable menu tile", "l", "SRC_4I").onClick(subMode<78>),
        tile(15, 132, 108, "selectable menu tile", "m", "SRC_4J").onClick(subMode<79>),
        row(16, EWidget::ActionButton, 3, 107, 166, 40, 35,
            "model bitmap key `PREVIOUS_PAGE_ENABLED` (disabled `PREVIOUS_PAGE_DISABLED`)")
            .pressMode(1),
        row(17, EWidget::ActionButton, 3, 168, 166, 40, 35,
            "model bitmap key `NEXT_PAGE_ENABLED` (disabled `NEXT_PAGE_DISABLED`)")
            .pressMode(1),
        tile(18, 132, 55, "menu tile", "h", "CALIBRATETTA").onClick(subMode<104>),
        tile(19, 192, 55, "menu tile", "i", "AUTOEINF").onClick(subMode<85>),
        tile(20, 12, 108, "menu tile", "k", "HOOKSWING").onClick(subMode<86>),
        tile(21, 252, 108, "plain menu tile", "o", "CNS-CALIB").onClick(subMode<87>),
        row(22, EWidget::Panel, 1, 10, 3, 300, 24, R"(title bar "6 Adjustments")"),
    };
}

// The buttonhole calibration's script: it starts the calibration of the length measurement.
UIF::IUIFActionCB* calibrateButtonhole(UICI::IUIWinAdapter&)
{
    // Runs as the show action of the calibration page's card, so each showing starts the
    // calibration afresh, without a key press. The text names an archive and, after the bar, the
    // script in it.
    return new UICUtil::CUIActionExecuteCmd("servicescriptsstandard.zip|CalibrateLMSSubmode.xml");
}

// Attached last on both OK keys that use it, behind the done flags, so that the flags are already
// asked for when the settings are saved.
UIF::IUIFActionCB* applyAndSave(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getActionParamApplyAndSave(),
                              "apply-and-save action");
}

UIF::IUIFActionCB* clearSettings(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getActionParamClearSettings(),
                              "clear-settings action");
}

// Sets the flag whatever a test has said; the balance page uses it, as it has no test result to
// wait for. A factory receives the window alone, so the parameter id has to be a template
// argument.
template <int Id> UIF::IUIFActionCB* setFlag(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionChangeParameter(Id, 1.0f);
}

// OK of a calibration page: asks for the done flag only when the last test response was Passed,
// so an OK after "Calibration failed!" records nothing as done.
class CActionFlagWhenPassed : public UICUtil::CUIActionChangeParameter
{
public:
    // The state model is held by a counted reference, so it cannot be deleted before the action
    // that reads it. Its value is read at the click and not here, as the page is built before a
    // result exists.
    CActionFlagWhenPassed(int id, UIF::CUIFValueModel* state)
        : UICUtil::CUIActionChangeParameter(id, 1.0f), m_state(state)
    {
    }
    void doExecute(int argument) override
    {
        // With state 3 the base sets the parameter to 1; with 4, the failed card, or without a
        // model, the flag is left as it was. Comparing floats for equality works here, as small
        // whole numbers are exact in a float.
        if (m_state && m_state->getValue() == static_cast<float>(PassedState))
            UICUtil::CUIActionChangeParameter::doExecute(argument);
    }

private:
    // Must agree with the place of the "Calibration successful" card in the state deck of
    // buttonholeCalibration(), counted from 0; a card inserted before it would break the match.
    static constexpr int PassedState = 3;
    UIF::TUIFRef<UIF::CUIFValueModel> m_state;
};

template <int Id> UIF::IUIFActionCB* setFlagWhenPassed(UICI::IUIWinAdapter& window)
{
    return new CActionFlagWhenPassed(
        Id, SrcPage::handedOut(SrcPage::srcWin(window).getModelState(), "test state model"));
}

// Show: the test started (the start/stop model set to 1); hide: "eStop".
UIF::IUIFActionCB* startTest(UICI::IUIWinAdapter& window)
{
    return new UIF::CUIFActionSelectValue(
        SrcPage::handedOut(SrcPage::srcWin(window).getModelStartStop(), "start/stop model"), 1.0f);
}
UIF::IUIFActionCB* stopTest(UICI::IUIWinAdapter& window)
{
    // Stopping goes through a command and not through the start/stop model set to 0, so it is not
    // the mere reverse of startTest.
    return SrcPage::srcWin(window).createActionSrcCommand(2);
}

UIF::CUIFPresentationModel* stateModel(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getModelState(), "test state model");
}

// The console stepper's position, as its trace observable reads.
UIF::CUIFPresentationModel* consolePosition(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIModelObservables("CNS-Pos");
}

// An ESC key whose look follows the cancel confirmation model, unlike the ESC keys written out as
// rows. It is returned by value, so a page can add to it: the buttonhole page chains clearSettings
// after confirmCancel.
SWidget escOf(int number, int parent, int16_t x, int16_t y)
{
    return row(number, EWidget::ActionButton, parent, x, y, 40, 35, "model bitmap button `ESC`")
        .bind(SModel::logic(SrcPage::cancelConfirmationModel))
        .onClick(SrcPage::confirmCancel);
}

// The test state turns deck row 14 through blank, running, stepping, successful and failed, values
// 0 to 4. OK confirms, records the done flag only in state 3, then applies and saves in any state,
// while ESC cancels and clears the settings.
Layout::SPage buttonholeCalibration()
{
    // The signal strips touch the boxes they belong to: strip 10 spans x 51 to 66, where box 8
    // begins, and strip 13 begins at 252, where box 11 ends (197 + 55). Moving a box means moving
    // its strip, whereas the values 9 and 12 are children and move along.
    return {
        Layout::card().onShow(calibrateButtonhole),
        row(2, EWidget::Panel, 1, 10, 8, 300, 27, R"(title bar "6c Adjustments")"),
        row(3, EWidget::Panel, 1, 12, 70, 294, 50,
            R"(N: k2, fill cream, text "Buttonhole Calibration" C/M+ black f3)")
            .asContainer(),
        row(4, EWidget::Panel, 3, 0, 0, 55, 50, R"(N: k2, fill cream, text "A" C/M+ black f3)"),
        row(5, EWidget::Panel, 3, 240, 0, 55, 50, R"(N: k2, text "B" C/M+ black f3)"),
        row(6, EWidget::ActionButton, 1, 223, 196, 40, 35, "bitmap button `OK`")
            .onClick(SrcPage::confirmOK)
            .onClick(setFlagWhenPassed<PARI::SRC_CALIBRATION_LMS_DONE>)
            .onClick(applyAndSave),
        escOf(7, 1, 273, 196).onClick(clearSettings),
        row(8, EWidget::Panel, 1, 66, 130, 55, 50,
            R"(N: k2, fill cream, text "A =" L3/M+ black f2; P: k2, fill green, text "A =" )"
            R"(L3/M+ black f2)")
            .asContainer(),
        row(9, EWidget::Panel, 8, 27, 0, 28, 50, "N: k1, model text C/M+ blue f2")
            .bind(SModel::parameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A)),
        row(10, EWidget::Panel, 1, 51, 130, 15, 50, "N: k2, fill cream; P: k2, fill green")
            .bind(SModel::parameter(PARI::TAV_LMS_SIGNAL_A)),
        row(11, EWidget::Panel, 1, 197, 130, 55, 50,
            R"(N: k2, fill cream, text "B =" L3/M+ black f2; P: k2, fill green, text "B =" )"
            R"(L3/M+ black f2)")
            .asContainer(),
        row(12, EWidget::Panel, 11, 27, 0, 28, 50, "N: k1, model text C/M+ blue f2")
            .bind(SModel::parameter(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B)),
        row(13, EWidget::Panel, 1, 252, 130, 15, 50, "N: k2, fill cream; P: k2, fill green")
            .bind(SModel::parameter(PARI::TAV_LMS_SIGNAL_B)),
        row(14, EWidget::CardDeck, 1, 0, 194, 218, 40, "N: k1, model text C/M+ black f2")
            .bind(SModel::logic(stateModel))
            .asContainer(),
        row(15, EWidget::Panel, 14, 0, 0, 218, 40, "plain"),
        row(16, EWidget::Panel, 14, 0, 0, 218, 40, R"(N: k1, text "running..." R10/M+ black f3)"),
        row(17, EWidget::Panel, 14, 0, 0, 218, 40, R"(N: k1, text "stepping..." R10/M+ black f3)"),
        row(18, EWidget::Panel, 14, 0, 0, 218, 40,
            R"(N: k1, text "Calibration successful" R10/M+ dark-green f3)"),
        row(19, EWidget::Panel, 14, 0, 0, 218, 40,
            R"(N: k1, text "Calibration failed!" R10/M+ red f3)"),
        row(20, EWidget::Panel, 1, 132, 130, 55, 50,
            R"(N: k7, fill yellow, bitmap `B2378` C/M, text "c" L5/T+ text-blue f3; P: k7, )"
            R"(fill cyan, bitmap `B2378` C/M, text "c" L5/T+ text-blue f2)")
            .bind(SModel::logic(SrcPage::startStopModel)),
    };
}

// Showing the page starts the test and hiding it sends the stop, so that leaving the page also
// ends the test. The state picks the card of deck 6: 0 asks for the cutter, 1 is running, 2 waits
// for the next step, 3 is done and 4 failed. ESC exists only on cards 0, 3 and 4, and OK only on
// card 3, so a test can be confirmed only once it is done.
Layout::SPage threadCutterTest()
{
    // The text of row 9 uses the raw string delimiter x, because it contains a closing bracket
    // followed by a quote, which would end the usual raw string too early. The ESC keys 8, 12 and
    // 15 share one place, as the deck shows one card at a time.
    return {
        Layout::card().onShow(startTest).onHide(stopTest),
        row(2, EWidget::Panel, 1, 10, 8, 300, 30, R"(title bar "6d Test Thread Cutter")"),
        row(3, EWidget::Panel, 1, 132, 41, 55, 50, R"(tile label "d" `AS4-J`)"),
        row(4, EWidget::Panel, 1, 3, 149, 89, 30,
            R"(N: k2, fill cream, text "Position:" L2/M+ black f2, model text R3/M+ blue f2)")
            .bind(SModel::parameter(PARI::SRC_PPRINT_POSITION)),
        // Wider than its neighbours: in 119 pixels the value's "0.5000" ran into the label.
        row(5, EWidget::Panel, 1, 94, 149, 129, 30,
            R"(N: k2, fill cream, text "Thread tension:" L2/M+ black f2, model text R3/M+ )"
            R"(blue f2)")
            .bind(SModel::parameter(PARI::TAV_THREAD_TENSION)),
        row(6, EWidget::CardDeck, 1, 0, 194, 320, 40, "plain")
            .bind(SModel::logic(stateModel))
            .asContainer(),
        row(7, EWidget::Panel, 6, 0, 0, 320, 40,
            R"(N: k1, text "Press Thread Cutter" L20/M+ black f3)")
            .asContainer(),
        escOf(8, 7, 273, 2),
        row(9, EWidget::Panel, 6, 0, 0, 320, 40,
            R"x(N: k1, text "Running (Press Thread Cutter Button Again To Continue)" )x"
            R"x(L20/M+ black f3)x"),
        row(10, EWidget::Panel, 6, 0, 0, 320, 40,
            R"(N: k1, text "Press Thread Cutter for next Step" L20/M+ black f3)"),
        row(11, EWidget::Panel, 6, 0, 0, 320, 40, R"(N: k1, text "Test done" L20/M+ dark-green f3)")
            .asContainer(),
        escOf(12, 11, 273, 2),
        row(13, EWidget::ActionButton, 11, 223, 2, 40, 35, "model bitmap button `OK`")
            .bind(SModel::logic(SrcPage::okConfirmationModel))
            .onClick(SrcPage::confirmOK),
        row(14, EWidget::Panel, 6, 0, 0, 320, 40, R"(N: k1, text "Test failed!" L20/M+ red f3)")
            .asContainer(),
        escOf(15, 14, 273, 2),
        row(16, EWidget::Panel, 1, 12, 94, 294, 50, "N: k1, fill cream, model text C/M+ black f3")
            .bind(SModel::parameter(PARI::TAV_FEATURE_STRING_VALUE)),
        row(17, EWidget::Panel, 1, 225, 149, 92, 30, "N: k2, fill cream, model text L2/M+ black f2")
            .bind(SModel::logic(consolePosition)),
    };
}

// The reset of the thread tensions (scope 16) or of all sewing and embroidery settings (12).
UIF::IUIFActionCB* resetThreadTensions(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getActionParamResetAllToFactory16(),
                              "thread-tension reset");
}
UIF::IUIFActionCB* resetAllSettings(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getActionParamResetAllToFactory12(),
                              "settings reset");
}

// A reset page: the first OK asks, the second resets and confirms it as done (OK), so the reset
// is reported as performed; ESC on either card cancels and resets nothing. The question's deck
// starts on its first card each time it shows.
Layout::SPage resetPage(const char* title, const char* tileLook, const char* note, int16_t deckX,
                        ActionFactory reset)
{
    // Row 5's show action puts the deck on card 0, where OK (row 7) merely selects card 1 with the
    // question. There the OK of row 9 lies in the same spot and carries the reset. Starting on
    // card 0 matters: a page left at the question would otherwise return with its next OK
    // resetting at once. ESC is a child of the page and not of the deck, so a single key serves
    // both cards; the deck, 265 wide from deckX 0 or 1, ends before it at 273.
    return {
        Layout::card(),
        row(2, EWidget::ActionButton, 1, 273, 196, 40, 35, "bitmap button `ESC`")
            .onClick(SrcPage::confirmCancel),
        row(3, EWidget::Panel, 1, 132, 45, 55, 50, tileLook),
        row(4, EWidget::Panel, 1, 12, 111, 294, 50, note),
        row(5, EWidget::CardDeck, 1, deckX, 194, 265, 40, "plain")
            .asContainer()
            .action({SAction::eShow, SAction::eSelectPage, nullptr, 5, 0}),
        row(6, EWidget::Panel, 5, 0, 0, 265, 40, "plain").asContainer(),
        row(7, EWidget::ActionButton, 6, 221, 2, 40, 35, "bitmap button `OK`").selectsPage(5, 1),
        row(8, EWidget::Panel, 5, 0, 0, 265, 40,
            R"(N: k1, text "Do you really want to reset?" L10/M+ black f3)")
            .asContainer(),
        row(9, EWidget::ActionButton, 8, 221, 2, 40, 35, "bitmap button `OK`")
            .onClick(reset)
            .onClick(SrcPage::confirmOK),
        row(10, EWidget::Panel, 1, 10, 8, 300, 30, title),
    };
}

// The page gives an instruction and takes the technician's verdict: nothing is started on show,
// and OK and ESC have no model, so neither waits for a test state.
Layout::SPage hookSwingTest()
{
    return {
        Layout::card(),
        row(2, EWidget::Panel, 1, 10, 8, 300, 30, R"(title bar "6k Test Hook Swing")"),
        row(3, EWidget::Panel, 1, 132, 41, 55, 50, R"(tile label "k" `HOOKSWING`)"),
        row(4, EWidget::ActionButton, 1, 223, 196, 40, 35, "bitmap button `OK`")
            .onClick(SrcPage::confirmOK),
        row(5, EWidget::ActionButton, 1, 273, 196, 40, 35, "bitmap button `ESC`")
            .onClick(SrcPage::confirmCancel),
        row(6, EWidget::Panel, 1, 12, 107, 294, 50,
            R"(N: k7, fill cream, text "Please Open Bobbin Case Cover" C/M+ black f3; P: k7, )"
            R"(fill green, text "Please Open Bobbin Case Cover" L10/M+ black f3)"),
    };
}

// The presser-foot-pressure stepper's position, as its trace observable reads.
UIF::CUIFPresentationModel* footPosition(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIModelObservables("PFP-Pos");
}

// OK and ESC follow the confirmation models, so their look comes from the window logic and not
// from this page. Rows 6 to 8 show the same parameters as the thread-cutter page.
Layout::SPage threaderTest()
{
    return {
        Layout::card(),
        row(2, EWidget::Panel, 1, 10, 8, 300, 30, R"(title bar "6i Test Threader")"),
        row(3, EWidget::Panel, 1, 132, 41, 55, 50, R"(tile label "i" `AUTOEINF`)"),
        row(4, EWidget::ActionButton, 1, 223, 196, 40, 35, "model bitmap button `OK`")
            .bind(SModel::logic(SrcPage::okConfirmationModel))
            .onClick(SrcPage::confirmOK),
        escOf(5, 1, 273, 196),
        row(6, EWidget::Panel, 1, 12, 97, 294, 50, "N: k1, fill cream, model text C/M+ black f3")
            .bind(SModel::parameter(PARI::TAV_FEATURE_STRING_VALUE)),
        row(7, EWidget::Panel, 1, 12, 154, 96, 30,
            R"(N: k2, fill cream, text "Position:" L2/M+ black f2, model text C/M+ blue f3)")
            .bind(SModel::parameter(PARI::SRC_PPRINT_POSITION)),
        row(8, EWidget::Panel, 1, 113, 154, 128, 30,
            R"(N: k2, fill cream, text "Thread Tension:" L2/M+ black f2, model text C/M+ )"
            R"(blue f3)")
            .bind(SModel::parameter(PARI::TAV_THREAD_TENSION)),
        row(9, EWidget::Panel, 1, 12, 189, 96, 30, "N: k2, fill cream, model text L2/M+ black f2")
            .bind(SModel::logic(footPosition)),
    };
}

// Showing the page sets the start/stop model to 1, as on the thread-cutter page. OK is bound to
// the confirmation model, whereas ESC has no model and does not depend on one.
Layout::SPage startStopUnitTest()
{
    return {
        Layout::card().onShow(startTest),
        row(2, EWidget::Panel, 1, 10, 8, 300, 30, R"(title bar "6m Start/Stop Unit")"),
        row(3, EWidget::ActionButton, 1, 273, 196, 40, 35, "bitmap button `ESC`")
            .onClick(SrcPage::confirmCancel),
        row(4, EWidget::Panel, 1, 12, 96, 294, 34,
            R"(N: k2, fill cream, bitmap `SRC_3C6` L5/M+, text "Press Start And Move The SSU )"
            R"(Button" C/M+ black f3)"),
        row(5, EWidget::Panel, 1, 52, 138, 55, 50,
            R"(N: k2, fill cream, text "Watt" C/T6+ black f3, model text C/B4+ black f3)")
            .bind(SModel::parameter(PARI::SRC_MAIN_MOTOR_POWER)),
        row(6, EWidget::Panel, 1, 207, 138, 55, 50,
            R"(N: k2, fill cream, text "S.P.M" C/T6+ black f3, model text C/B4+ black f3)")
            .bind(SModel::parameter(PARI::TAV_CURRENT_SPEED)),
        row(7, EWidget::ActionButton, 1, 223, 196, 40, 35, "model bitmap button `OK`")
            .bind(SModel::logic(SrcPage::okConfirmationModel))
            .onClick(SrcPage::confirmOK),
        row(8, EWidget::Panel, 1, 132, 41, 55, 50, R"(tile label "m" `SRC_4J`)"),
        row(9, EWidget::Panel, 1, 0, 194, 218, 40, "model text")
            .bind(SModel::logic(SrcPage::scriptRunner)),
    };
}

// Card 12: the upper-thread monitor switched with the eye, and user sewing started.
Layout::SPage testSewing()
{
    // A page of the menu deck, so it begins with a row 1 of its own, like adjustmentsMenu(), where
    // the test pages use Layout::card(). Panel 4 with its OFF and ON pictures and the eye button 5
    // are bound to the same parameter, so one press of the eye changes both. Button "a" asks for
    // sub-mode 88, which is no page of this group.
    return {
        row(1, EWidget::Panel, 0, 0, 0, 320, 234, "plain").asContainer(),
        row(2, EWidget::ActionButton, 1, 273, 196, 40, 35, "bitmap button `ESC`"),
        row(3, EWidget::ActionButton, 1, 60, 85, 55, 50,
            R"(N: k4, fill yellow, bitmap `AS5-A` C/M, text "a" L5/T+ text-blue f3; P: k6, )"
            R"(text "a" C/M+ text-blue f2)")
            .onClick(SrcPage::subMode<88>),
        row(4, EWidget::Panel, 1, 138, 83, 144, 52,
            "N: k7, frame dark-grey, bitmap `OFF` L6/M; P: k7, frame dark-grey, bitmap `ON` L6/M")
            .bind(SModel::parameter(PARI::TAV_UPPER_THREAD_MONITOR_IS_ON))
            .asContainer(),
        row(5, EWidget::ValueButton, 4, 89, 6, 48, 40,
            "N: k4, fill silver, model bitmap `EYE_CLOSE` C/M+; P: k6, fill pale-cyan, model "
            "bitmap `EYE_OPEN` C/M+")
            .bind(SModel::parameter(PARI::TAV_UPPER_THREAD_MONITOR_IS_ON)),
        row(6, EWidget::CardDeck, 4, 33, 6, 48, 40, "plain").asContainer().slideShow(20, true),
        row(7, EWidget::Panel, 6, 0, 0, 48, 40, "picture `THREAD_BREAKAGE_1`"),
        row(8, EWidget::Panel, 6, 0, 0, 48, 40, "picture `THREAD_BREAKAGE_2`"),
        row(9, EWidget::Panel, 1, 10, 8, 300, 30, R"(title bar "6a Test Sewing")"),
    };
}

// The balance stitches the sewing control lists; a touched entry is handed to it.
UIF::CUIFPresentationModel* balanceStitches(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getCatalogStitches(), "stitch catalog");
}

// Show: the knob drives the parameter, a third of a turn over its whole range; hide: given back.
template <int Knob, int Id> UIF::IUIFActionCB* pushKnob(UICI::IUIWinAdapter& window)
{
    // Knob and id are template arguments for the same reason as in setFlag. The 120 is the third
    // of a turn in degrees: 360 / 3.
    UICSrc::CUICSrcWinService& service = SrcPage::srcWin(window);
    return SrcPage::handedOut(service.getMIEMapAction(), "knob map")
        ->pushParamAction(Knob, service.getParameter(Id), 120.0f, 0.0f);
}
// Has to name the knob that the matching pushKnob used: the picture in row 19 pushes and pops knob
// 1, row 28 knob 2. A push without its pop would leave the knob on the parameter after the page is
// gone.
template <int Knob> UIF::IUIFActionCB* popKnob(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getMIEMapAction(), "knob map")
        ->popAction(Knob);
}

// An adjustment row's value, minus, plus, reset and default bars (rows first to first + 4 after
// the row's panel), all on the parameter.
void addAdjustment(Layout::SPage& rows, int panel, int first, int id)
{
    // Appends four rows, first to first + 3: value bar, minus, plus and reset. The caller adds the
    // default bar through defaultBar() under a number of its own choice, since a knob picture may
    // come in between: panel 14 has 15 to 18 from here, the knob at 19 and the default bar at 20.
    const SModel parameter = SModel::parameter(id);
    rows.push_back(row(first, EWidget::BarGraph, panel, 33, 10, 98, 15,
                       "N: k2, frame mid-grey, model text C/M+ black f3; P: k2, fill pale-cyan, "
                       "frame pale-cyan, model text C/M+ black f2")
                       .bind(parameter));
    // Without wrap the value stops at its limit; with it, one more press at the minimum could jump
    // to the maximum, a large change for a balance.
    rows.push_back(
        row(first + 1, EWidget::ValueButton, panel, 135, 2, 40, 32, "grey model bitmap key `MINUS`")
            .bind(parameter)
            .step(-1)
            .pressMode(1)
            .wrap(false));
    rows.push_back(
        row(first + 2, EWidget::ValueButton, panel, 208, 2, 40, 32, "grey model bitmap key `PLUS`")
            .bind(parameter)
            .step(1)
            .pressMode(1)
            .wrap(false));
    rows.push_back(row(first + 3, EWidget::ValueButton, panel, 251, 2, 55, 32,
                       "N: k4, fill silver, bitmap `RESET` C/M; P: k4, fill silver, bitmap "
                       "`RESET` C/M")
                       .bind(parameter)
                       .mode(2));
}
// Shows the parameter's default and not its present value. At y 25 it lies directly under the
// value bar, which covers y 10 to 25, with the same x and width, so the two can be compared at a
// glance.
SWidget defaultBar(int number, int panel, int id)
{
    return row(number, EWidget::BarGraph, panel, 33, 25, 98, 5,
               "N: k2; P: k2, fill pale-cyan, frame dark-grey; S: k2, fill salmon, model text "
               "C/M+ black f2")
        .bind(SModel::parameter(id))
        .showsDefaultValue();
}

// The table is filled step by step because list items and adjustment blocks repeat. The pushes
// must stay in the order of the row numbers; an added row means renumbering those behind it and
// the parent arguments that point to them.
Layout::SPage balanceAdjustment()
{
    const char* listItem = "N: k4, fill olive, model text R2/T1+ black f3; P: k6, fill pale-cyan, "
                           "model text R2/T1+ black f3";
    Layout::SPage rows{
        Layout::card(),
        row(2, EWidget::ActionButton, 1, 223, 196, 40, 35, "bitmap button `OK`")
            .onClick(SrcPage::confirmOK)
            .onClick(setFlag<PARI::SRC_CALIBRATION_BALANCE_DONE>)
            .onClick(setFlag<PARI::SRC_CALIBRATION_UFY_DONE>)
            .onClick(applyAndSave),
        row(3, EWidget::ActionButton, 1, 273, 196, 40, 35, "bitmap button `ESC`")
            .onClick(SrcPage::confirmCancel)
            .onClick(clearSettings),
        row(4, EWidget::Panel, 1, 139, 195, 40, 35, R"(tile label "b" `AS5-B`)"),
        row(5, EWidget::List, 1, 6, 144, 261, 51, "plain")
            .bind(SModel::logic(balanceStitches))
            .asContainer()
            .scrollStep(6),
    };
    // Six entries, rows 6 to 11, at x 4, 47, 90, 133, 176 and 219; the last ends at 259, inside
    // the list's width of 261. The count equals the list's scrollStep of 6, so the two should
    // change together.
    for (int item = 0; item < 6; ++item)
        rows.push_back(row(6 + item, EWidget::ActionButton, 5, static_cast<int16_t>(4 + 43 * item),
                           0, 40, 50, listItem));
    rows.push_back(row(12, EWidget::ActionButton, 1, 10, 196, 40, 35,
                       "N: k4, fill olive, model bitmap `SCROLLUP` C/M; D: k5, model bitmap "
                       "`SCROLL_UP_DISABLED` C/M; P: k6, fill yellow, model bitmap `SCROLLUP` C/M")
                       .named("w0326")
                       .pressMode(1));
    rows.push_back(row(13, EWidget::ActionButton, 1, 53, 196, 40, 35,
                       "N: k4, fill olive, model bitmap `SCROLLDOWN` C/M; D: k5, model bitmap "
                       "`SCROLL_DOWN_DISABLED` C/M; P: k6, fill yellow, model bitmap `SCROLLDOWN` "
                       "C/M")
                       .named("w0219")
                       .pressMode(1));
    // The three adjustment panels share this look. They are 37 high and start at y 27, 66 and 105,
    // 39 apart, which puts the list at 144 right below the third.
    const char* frame = "N: k7, frame mid-grey";
    rows.push_back(row(14, EWidget::Panel, 1, 6, 27, 310, 37, frame).asContainer());
    addAdjustment(rows, 14, 15, PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT);
    rows.push_back(row(19, EWidget::Panel, 14, 177, 2, 29, 33, "picture `KNOBSTITCHWIDTH`")
                       .onShow(pushKnob<1, PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT>)
                       .onHide(popKnob<1>));
    rows.push_back(defaultBar(20, 14, PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT));
    rows.push_back(row(21, EWidget::Panel, 14, 3, 2, 30, 22, "N: k1, bitmap `BALANCELIGHT` C/T"));
    rows.push_back(row(22, EWidget::Panel, 14, 3, 22, 30, 8, "N: k1, bitmap `FEEDDOGUP` C/B"));
    rows.push_back(row(23, EWidget::Panel, 1, 6, 66, 310, 37, frame).asContainer());
    addAdjustment(rows, 23, 24, PARI::SEW_UPPER_FEED_BALANCE_ADJUSTMENT);
    rows.push_back(row(28, EWidget::Panel, 23, 177, 2, 29, 33, "picture `KNOBSTITCHLENGTH`")
                       .onShow(pushKnob<2, PARI::SEW_UPPER_FEED_BALANCE_ADJUSTMENT>)
                       .onHide(popKnob<2>));
    rows.push_back(defaultBar(29, 23, PARI::SEW_UPPER_FEED_BALANCE_ADJUSTMENT));
    rows.push_back(row(30, EWidget::Panel, 23, 1, 4, 30, 30, "N: k1, bitmap `UFY_FOOT` L/B"));
    // The negative y puts the picture 4 pixels above the panel's top edge; 21 high, it ends at 17.
    rows.push_back(row(31, EWidget::Panel, 23, 7, -4, 27, 21, "N: k1, bitmap `BALANCELIGHT` R/T"));
    rows.push_back(
        row(32, EWidget::Panel, 1, 9, 3, 300, 23, R"(title bar "6b Balance Adjustment")"));
    rows.push_back(row(33, EWidget::Panel, 1, 6, 105, 310, 37, frame).asContainer());
    // This panel has no knob picture, so no knob is mapped to its value, and the default bar takes
    // 38 directly after the block's 34 to 37.
    addAdjustment(rows, 33, 34, PARI::SRC_UPPER_FEED_DIRECTIONAL_OFFSET);
    rows.push_back(defaultBar(38, 33, PARI::SRC_UPPER_FEED_DIRECTIONAL_OFFSET));
    rows.push_back(row(39, EWidget::Panel, 33, 2, 2, 29, 24,
                       "N: k1, bitmap `UFY_FOOT` L/B, model bitmap `ARROW_SMALL_RIGHT` R2/B8"));
    rows.push_back(row(40, EWidget::Panel, 33, 4, 27, 27, 7, "N: k1, bitmap `FEEDDOGUP` C/T"));
    rows.push_back(row(41, EWidget::ValueButton, 1, 273, 151, 40, 35,
                       "grey model bitmap key `SWG_PERMANENT_REVERSE`")
                       .bind(SModel::parameter(PARI::SEW_PERMANENT_REVERSE_Y)));
    return rows;
}

} // namespace ServiceAdjustments

// Joins each page table with its place: menuPage() for a card of the menu deck, testPage() for the
// sub-mode at which the test deck shows it. A new test page needs an entry here as well as a tile
// that asks for its sub-mode.
CUIWinServiceGroups::SGroup CUIWinServiceGroups::adjustments()
{
    using Layout = CUIWinServiceLayout;
    return {
        // "6 Adjustments"
        {Layout::menuPage(4), ServiceAdjustments::adjustmentsMenu()},
        // "6a Test Sewing"
        {Layout::menuPage(12), ServiceAdjustments::testSewing()},
        // TestStartStopUnit, "6m Start/Stop Unit"
        {Layout::testPage(79), ServiceAdjustments::startStopUnitTest()},
        // TestThreadCutting, "6d Test Thread Cutter"
        {Layout::testPage(84), ServiceAdjustments::threadCutterTest()},
        // TestThreader, "6i Test Threader"
        {Layout::testPage(85), ServiceAdjustments::threaderTest()},
        // TestHookSwing, "6k Test Hook Swing"
        {Layout::testPage(86), ServiceAdjustments::hookSwingTest()},
        // AdjustmentBalance, "6b Balance Adjustment"
        {Layout::testPage(89), ServiceAdjustments::balanceAdjustment()},
        // CalibrationButtonhole, "6c Adjustments"
        {Layout::testPage(90), ServiceAdjustments::buttonholeCalibration()},
        // ResetTension, "6f Reset Thread Tensions"
        {Layout::testPage(96),
         ServiceAdjustments::resetPage(
             R"(title bar "6f Reset Thread Tensions")", R"(tile label "f" `AS5-E`)",
             R"(note "To Reset Tension Press 'OK'")", 1, ServiceAdjustments::resetThreadTensions)},
        // ResetToFactoryTAV, "6g Reset All Settings"
        {Layout::testPage(99),
         ServiceAdjustments::resetPage(R"(title bar "6g Reset All Settings")",
                                       R"(tile label "g" `RESET_ALL`)",
                                       R"(note "To Reset Sewing Settings Press 'OK'")", 0,
                                       ServiceAdjustments::resetAllSettings)},
    };
}

} // namespace UICKR7
