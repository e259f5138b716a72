// The display group (2): its menu and the touch, display, light, keyboard-light and colour test
// pages.
//
// The menu card (2) holds a one-card deck whose card asks for sub-mode Idle whenever it shows;
// its tiles ask for the pages' sub-modes, "c" and "d" for the dark and bright screens, and "g"
// shows the clock's time and opens the clock window without changing the sub-mode. ESC goes to
// the main menu through the navigation list.
//
// Pages 2b and 2h edit one parameter each (the display brightness; the sewing light and its
// brightness) through the window's adapters, so the screen and the light follow at once; knob 1
// drives the value exactly while its picture shows. OK keeps the value (apply and save); ESC
// clears the temporary layer after the cancel, so the value goes back to the saved one and a
// later OK elsewhere cannot store it. Page 2a's OK records the touch calibration as done only
// when a calibration begun while the page showed has succeeded. Page 2f switches the key LEDs
// with inline scripts while its keys are held.
//
// Each page is its table: row 1 its panel, then its widgets numbered from 2 in build order.
#include "parameters/PARI/EParameterId.h"
#include "ui_framework/UIF/CUIFDefaultValueModel.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLayout.h"
#include "ui_service_screen/UICKR7/CUIWinServiceLooks.h"
#include "ui_service_screen/UICKR7/CUIWinServicePageLogic.h"
#include "ui_utilities/UICI/UICIClockRegistry.h"
#include "ui_utilities/UICUtil/CUIActionChangeParameter.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

#include <string>

namespace UICKR7
{

// Named, as the other sources of the window are built in one unit with this one.
namespace ServiceDisplay
{

using Layout = CUIWinServiceLayout;

SWidget row(int number, EWidget type, int parent, int16_t x, int16_t y, uint16_t width,
            uint16_t height, const char* look)
{
    return SWidget(number, type, parent, x, y, width, height)
        .look(CUIWinServiceLooks::look("display", look));
}

// ---- models and actions

// A deck with one card: its own selector whose maximum is its minimum.
UIF::CUIFPresentationModel* oneCardSelector(UICI::IUIWinAdapter&)
{
    auto* model = new UIF::CUIFDefaultValueModel();
    model->setMaximum(model->getMinimum());
    return model;
}

// The user interface's clock; a plain model where the machine has none (a window on its own).
UIF::CUIFPresentationModel* clockModel(UICI::IUIWinAdapter&)
{
    if (UIF::CUIFPresentationModel* clock = UICI::getUIClock())
        return clock;
    return new UIF::CUIFDefaultPresentationModel;
}
// Click: opens (or closes) the clock window; nothing is attached where there is none.
UIF::IUIFActionCB* clockWindow(UICI::IUIWinAdapter&, UIF::CUIFWidget*)
{
    return UICI::getClockWindow();
}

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

// Show: knob 1 drives the parameter, the turn of Degrees over its whole range; hide: given back.
template <int Id, int Degrees> UIF::IUIFActionCB* pushKnob(UICI::IUIWinAdapter& window)
{
    UICSrc::CUICSrcWinService& service = SrcPage::srcWin(window);
    return SrcPage::handedOut(service.getMIEMapAction(), "knob map")
        ->pushParamAction(1, service.getParameter(Id), static_cast<float>(Degrees), 0.0f);
}
UIF::IUIFActionCB* popKnob(UICI::IUIWinAdapter& window)
{
    return SrcPage::handedOut(SrcPage::srcWin(window).getMIEMapAction(), "knob map")->popAction(1);
}

CUIWinService& serviceWin(UICI::IUIWinAdapter& window)
{
    auto* service = dynamic_cast<CUIWinService*>(&window);
    TCSI_ASSERT_TEXT(service != nullptr, "touch page built for a window that is no service window");
    return *service;
}

// Page 2a's show action: a new visit of the page begins.
class CActionBeginTouchVisit : public UICI::IUIAction
{
public:
    explicit CActionBeginTouchVisit(CUIWinService& window) : m_window(window) {}
    void doExecute(int) override { m_window.beginTouchCalibrationVisit(); }

private:
    CUIWinService& m_window;
};

// Page 2a's OK: asks for SRC_CALIBRATION_PDC_DONE true once this visit has calibrated.
class CActionTouchCalibrated : public UICUtil::CUIActionChangeParameter
{
public:
    explicit CActionTouchCalibrated(CUIWinService& window)
        : UICUtil::CUIActionChangeParameter(PARI::SRC_CALIBRATION_PDC_DONE, 1.0f), m_window(window)
    {
    }
    void doExecute(int argument) override
    {
        if (m_window.isTouchCalibratedThisVisit())
            UICUtil::CUIActionChangeParameter::doExecute(argument);
    }

private:
    CUIWinService& m_window;
};

UIF::IUIFActionCB* beginTouchVisit(UICI::IUIWinAdapter& window)
{
    return new CActionBeginTouchVisit(serviceWin(window));
}
UIF::IUIFActionCB* touchCalibrated(UICI::IUIWinAdapter& window)
{
    return new CActionTouchCalibrated(serviceWin(window));
}
// The sub-application's calibration; none when it has none.
UIF::IUIFActionCB* calibrateTouch(UICI::IUIWinAdapter& window, UIF::CUIFWidget*)
{
    return serviceWin(window).getActionCalibrateTouch();
}

// Press and release of an LED key: the LED on or off.
template <int Led, int On> UIF::IUIFActionCB* led(UICI::IUIWinAdapter&)
{
    return new UICUtil::CUIActionExecuteCmd(CUIWinService::keyLedScript(Led, On != 0).c_str());
}

// ---- rows the pages share

SWidget titleBar(int number, const char* title)
{
    const std::string look = std::string("title bar \"") + title + "\"";
    return row(number, EWidget::Panel, 1, 10, 8, 300, 30, look.c_str());
}
SWidget tileLabel(int number, int parent, int16_t y, const char* letter, const char* picture)
{
    const std::string look = std::string("tile label \"") + letter + "\" `" + picture + "`";
    return row(number, EWidget::Panel, parent, 132, y, 55, 50, look.c_str());
}
SWidget okButton(int number)
{
    return row(number, EWidget::ActionButton, 1, 223, 196, 40, 35, "bitmap button `OK`")
        .onClick(SrcPage::confirmOK);
}
SWidget escButton(int number)
{
    return row(number, EWidget::ActionButton, 1, 273, 196, 40, 35, "bitmap button `ESC`")
        .onClick(SrcPage::confirmCancel);
}
SWidget stepKey(int number, int parent, int16_t x, int16_t y, int id, bool up)
{
    return row(number, EWidget::ValueButton, parent, x, y, 40, 40,
               up ? "grey model bitmap key `PLUS`" : "grey model bitmap key `MINUS`")
        .bind(SModel::parameter(id))
        .step(up ? 1.0f : -1.0f)
        .wrap(false)
        .pressMode(1);
}

// ---- the menu

SWidget menuTile(int number, int16_t x, int16_t y, const char* letter, const char* picture)
{
    const std::string look = std::string("menu tile \"") + letter + "\" `" + picture + "`";
    return row(number, EWidget::ActionButton, 3, x, y, 55, 50, look.c_str());
}

Layout::SPage displayMenu()
{
    using SrcPage::subMode;
    return {
        row(1, EWidget::Panel, 0, 0, 0, 320, 234, "plain").asContainer(),
        row(2, EWidget::CardDeck, 1, 0, 0, 320, 234, "plain")
            .bind(SModel::logic(oneCardSelector))
            .asContainer(),
        row(3, EWidget::Panel, 2, 0, 0, 320, 234, "plain").asContainer().onShow(subMode<1>),
        row(4, EWidget::ActionButton, 3, 12, 32, 55, 50,
            R"(N: k4, fill yellow, bitmap `AS2-A` C/M, text "a" L2/T+ text-blue f3; P: k6, )"
            R"(frame mid-grey, text "a" C/M+ black f2)")
            .onClick(subMode<27>),
        menuTile(5, 72, 32, "b", "AS2-B").onClick(subMode<28>),
        row(6, EWidget::ActionButton, 3, 132, 32, 55, 50,
            R"(N: k4, fill yellow, bitmap `AS2-C` C/M, text "c" L5/T+ text-blue f3; P: k6, )"
            R"(frame cyan, text "c" C/M+ black f2)")
            .onClick(subMode<30>),
        row(7, EWidget::ActionButton, 3, 192, 32, 55, 50,
            R"(N: k4, fill yellow, bitmap `AS2-D` C/M, text "d" L5/T+ text-blue f3; P: k6, )"
            R"(frame cyan, text "d" C/M+ black f2)")
            .onClick(subMode<29>),
        row(8, EWidget::ActionButton, 3, 273, 196, 40, 35, "bitmap button `ESC`"),
        row(9, EWidget::Panel, 3, 10, 3, 300, 24, R"(title bar "2 Display")"),
        menuTile(10, 12, 89, "f", "SRC_3C").onClick(subMode<33>),
        row(11, EWidget::ActionButton, 3, 72, 89, 55, 50,
            "N: k4, fill yellow, bitmap `WATCH_SMALL` C/T2, model text C/M black f3; P: k6, fill "
            "pale-cyan, bitmap `WATCH_SMALL` C/T2+, model text C/M+ black f3; S: k4, bitmap "
            "`WATCH_SMALL` C/T2+, model text C/M+ red f3")
            .bind(SModel::logic(clockModel))
            .asContainer()
            .onEventOf(SAction::eClick, clockWindow),
        row(12, EWidget::Panel, 11, 5, 0, 11, 18, R"(N: k1, text "g" L/T+ text-blue f3)"),
        row(13, EWidget::ActionButton, 3, 252, 32, 55, 50,
            R"(N: k4, fill yellow, text "e" L5/T+ text-blue f3; P: k6, frame mid-grey, )"
            R"(text "e" C/M+ black f2)")
            .asContainer()
            .onClick(subMode<34>),
        row(14, EWidget::Panel, 13, 6, 15, 42, 8, "N: k2, fill red"),
        row(15, EWidget::Panel, 13, 6, 25, 42, 8, "N: k2, fill green"),
        row(16, EWidget::Panel, 13, 6, 35, 42, 8, "N: k2, fill blue"),
        menuTile(17, 132, 89, "h", "LIGHT").onClick(subMode<31>),
    };
}

// ---- the pages

Layout::SPage touchPage()
{
    return {
        Layout::card().onShow(beginTouchVisit),
        titleBar(2, "2a Display"),
        tileLabel(3, 1, 41, "a", "AS2-A"),
        row(4, EWidget::ActionButton, 1, 58, 108, 200, 40,
            R"(N: k4, fill yellow, text "Calibrate" C/M+ black f3; P: k6, fill green, text )"
            R"("Calibrate" C/M+ black f2)")
            .onEventOf(SAction::eClick, calibrateTouch),
        okButton(5).onClick(touchCalibrated).onClick(applyAndSave),
        escButton(6),
    };
}

Layout::SPage brightnessPage()
{
    const SModel brightness = SModel::parameter(PARI::TAV_DISPLAY_BRIGHTNESS);
    return {
        Layout::card(),
        titleBar(2, "2b Display"),
        tileLabel(3, 1, 41, "b", "AS2-B"),
        okButton(4).onClick(applyAndSave),
        escButton(5).onClick(clearSettings),
        row(6, EWidget::Panel, 1, 4, 105, 310, 48,
            R"(N: k7, frame black, text "Brightness" L4/T2+ black f3)")
            .asContainer(),
        row(7, EWidget::BarGraph, 6, 3, 20, 128, 15,
            "N: k2, frame black, model text C/M+ black f3; P: k2, fill pale-cyan, frame "
            "pale-cyan, model text C/M+ black f2")
            .bind(brightness),
        stepKey(8, 6, 135, 4, PARI::TAV_DISPLAY_BRIGHTNESS, false),
        stepKey(9, 6, 208, 4, PARI::TAV_DISPLAY_BRIGHTNESS, true),
        row(10, EWidget::ValueButton, 6, 251, 4, 55, 40,
            R"(N: k4, fill silver, text "Default" C/M+ black f2; P: k6, fill pale-cyan, text )"
            R"("Default" C/M+ black f2)")
            .bind(brightness)
            .mode(2)
            .styled("reset"),
        row(11, EWidget::Panel, 6, 177, 5, 29, 39, "picture `KNOBSTITCHWIDTH`")
            .onShow(pushKnob<PARI::TAV_DISPLAY_BRIGHTNESS, 360>)
            .onHide(popKnob),
        row(12, EWidget::BarGraph, 6, 3, 35, 128, 6,
            "N: k2; P: k2, fill pale-cyan, frame black; S: k2, fill salmon, model text C/M+ "
            "black f2")
            .bind(brightness)
            .showsDefaultValue(),
    };
}

Layout::SPage testPicturePage()
{
    return {
        Layout::card(),
        titleBar(2, "2e Test RGB-Display"),
        okButton(3),
        escButton(4),
        row(5, EWidget::Panel, 1, 0, 39, 320, 153, "picture `SRC_TESTRGB`"),
    };
}

// An LED key: lit face while held; the LED on while pressed and off when released.
SWidget ledKey(int number, int16_t x, const char* fill, const char* pressedFill,
               const char* picture, ActionFactory on, ActionFactory off)
{
    const std::string look = std::string("N: k8, fill ") + fill + ", frame black, bitmap `" +
                             picture + "` C/M; P: k8, fill " + pressedFill +
                             ", frame black, bitmap `LIGHT` C/M";
    return row(number, EWidget::ActionButton, 5, x, 71, 50, 50, look.c_str())
        .onPress(on)
        .onRelease(off);
}

Layout::SPage keyLightsPage()
{
    return {
        Layout::card(),
        titleBar(2, "2f Keyboard Lights"),
        okButton(3),
        escButton(4),
        // The upper shaft control drives 4 and 3 as well: the page starts with both off, 4 first.
        // Siblings are shown last-added first, so the keys' panel switches both, in order.
        row(5, EWidget::Panel, 1, 0, 39, 320, 153, "plain")
            .asContainer()
            .onShow(led<4, 0>)
            .onShow(led<3, 0>),
        tileLabel(6, 5, 2, "f", "SRC_3C"),
        ledKey(7, 24, "228,228,228", "white", "THREAD_NEEDLE1", led<1, 1>, led<1, 0>),
        ledKey(8, 84, "228,228,228", "white", "SECURINGFUNCTION", led<2, 1>, led<2, 0>),
        ledKey(9, 179, "green", "green", "SRC_3C6", led<4, 1>, led<4, 0>),
        ledKey(10, 241, "red", "red", "SRC_3C6", led<3, 1>, led<3, 0>),
    };
}

Layout::SPage lightPage()
{
    const SModel brightness = SModel::parameter(PARI::TAV_SEWING_LIGHT_BRIGHTNESS);
    return {
        Layout::card(),
        titleBar(2, "2h Light"),
        tileLabel(3, 1, 41, "h", "LIGHT"),
        okButton(4).onClick(applyAndSave),
        escButton(5).onClick(clearSettings),
        row(6, EWidget::Panel, 1, 4, 94, 310, 48, "N: k7, frame black").asContainer(),
        row(7, EWidget::ValueButton, 6, 3, 4, 33, 38,
            "N: k4, fill silver, bitmap `LIGHT` C/M, model bitmap `OFF` C/T6; P: k6, fill "
            "pale-cyan, bitmap `LIGHT` C/M+")
            .bind(SModel::parameter(PARI::TAV_SEWING_LIGHT_IS_ON)),
        // The brightness row exists only while the light is on (card 1).
        row(8, EWidget::CardDeck, 6, 37, 1, 270, 46, "plain")
            .bind(SModel::parameter(PARI::TAV_SEWING_LIGHT_IS_ON))
            .asContainer(),
        row(9, EWidget::Panel, 8, 0, 0, 270, 46, "plain"),
        row(10, EWidget::Panel, 8, 0, 0, 270, 46, "plain").asContainer(),
        row(11, EWidget::ValueButton, 10, 214, 3, 55, 40,
            R"(N: k4, fill silver, text "Default" C/M+ black f2; P: k4, fill silver, text )"
            R"("Default" C/M+ black f2)")
            .bind(brightness)
            .mode(2)
            .styled("reset"),
        stepKey(12, 10, 171, 3, PARI::TAV_SEWING_LIGHT_BRIGHTNESS, true),
        stepKey(13, 10, 98, 3, PARI::TAV_SEWING_LIGHT_BRIGHTNESS, false),
        row(14, EWidget::Panel, 10, 140, 6, 30, 34, "picture `KNOBSTITCHWIDTH`")
            .onShow(pushKnob<PARI::TAV_SEWING_LIGHT_BRIGHTNESS, 500>)
            .onHide(popKnob),
        row(15, EWidget::Panel, 10, 3, 13, 90, 20, "plain").asContainer(),
        row(16, EWidget::BarGraph, 15, 1, 1, 88, 14,
            "N: k2, model text C/M+ black f3; P: k2, fill cyan, frame cyan, model text C/M+ "
            "black f2")
            .bind(brightness),
        row(17, EWidget::BarGraph, 15, 1, 15, 88, 4,
            "N: k2; P: k2, fill cyan, frame dark-grey; S: k2, fill salmon, model text C/M+ "
            "black f2")
            .bind(brightness)
            .showsDefaultValue(),
        // Last, so its frame lies over both bars.
        row(18, EWidget::Panel, 15, 0, 0, 90, 20, "N: k7, frame mid-grey"),
    };
}

} // namespace ServiceDisplay

CUIWinServiceGroups::SGroup CUIWinServiceGroups::display()
{
    using Layout = CUIWinServiceLayout;
    using namespace ServiceDisplay;
    return {
        // "2 Display"
        {Layout::menuPage(2), displayMenu()},
        // AVAdjustTouchScreen, "2a Display"
        {Layout::testPage(27), touchPage()},
        // AVAdjustDisplay, "2b Display"
        {Layout::testPage(28), brightnessPage()},
        // AVSewingLight, "2h Light"
        {Layout::testPage(31), lightPage()},
        // TestKeyboardLights, "2f Keyboard Lights"
        {Layout::testPage(33), keyLightsPage()},
        // TestRGBDisplay, "2e Test RGB-Display"
        {Layout::testPage(34), testPicturePage()},
    };
}

} // namespace UICKR7
