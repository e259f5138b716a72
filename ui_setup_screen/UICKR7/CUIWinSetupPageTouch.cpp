// The setup window's touch calibration page, card 2 of the page deck: one large button that runs
// the sub-application's touch calibration, and a dialog bar whose ESC clears the settings and
// whose OK saves them, both returning to the main menu.
//
// OK records the calibration as done (SRC_CALIBRATION_PDC_DONE set) only when a calibration
// started while the page showed has succeeded; a visit of the page begins each time it is shown.
// Without that check OK would record a calibration that never ran, and none can succeed on a
// machine without a touch control.
#include "parameters/PARI/EParameterId.h"
#include "ui_app/UICKR7/CWindowFrame.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLayout.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupLooks.h"
#include "ui_setup_screen/UICKR7/CUIWinSetupPageLogic.h"
#include "ui_utilities/UICUtil/CUIActionChangeParameter.h"

namespace UICKR7
{

namespace SetupTouchPage
{

// The page's show action beside its sub-mode: a new visit of the page begins.
class CActionBeginVisit : public UICI::IUIAction
{
public:
    explicit CActionBeginVisit(CUIWinSetup& window) : m_window(window) {}
    void doExecute(int) override { m_window.beginTouchCalibrationVisit(); }

private:
    CUIWinSetup& m_window;
};

// OK's first action: asks for SRC_CALIBRATION_PDC_DONE true once this visit has calibrated.
class CActionCalibrationDone : public UICUtil::CUIActionChangeParameter
{
public:
    explicit CActionCalibrationDone(CUIWinSetup& window)
        : UICUtil::CUIActionChangeParameter(PARI::SRC_CALIBRATION_PDC_DONE, 1.0f), m_window(window)
    {
    }
    void doExecute(int argument) override
    {
        if (m_window.isTouchCalibratedThisVisit())
            UICUtil::CUIActionChangeParameter::doExecute(argument);
    }

private:
    CUIWinSetup& m_window;
};

UIF::IUIFActionCB* beginVisit(UICI::IUIWinAdapter& window)
{
    return new CActionBeginVisit(SetupPage::setupWin(window));
}

UIF::IUIFActionCB* calibrationDone(UICI::IUIWinAdapter& window)
{
    return new CActionCalibrationDone(SetupPage::setupWin(window));
}

// The sub-application's calibration; none when it has none.
UIF::IUIFActionCB* calibrate(UICI::IUIWinAdapter& window, UIF::CUIFWidget*)
{
    return SetupPage::setupWin(window).getActionCalibrateTouch();
}

} // namespace SetupTouchPage

CUIWinSetupLayout::SPage CUIWinSetupPages::touchCalibration()
{
    using Looks = CUIWinSetupLooks;
    return {
        cardPanel(2).named("w4610").onShow(SetupTouchPage::beginVisit),
        SWidget(2, EWidget::ActionButton, 1, 58, 42, 200, 107)
            .named("w4610")
            .onEventOf(SAction::eClick, SetupTouchPage::calibrate)
            .look(Looks::look("Menu", {"TOUCH_CALIBRATION"})),
        CWindowFrame::dialogBar(3, 1),
        CWindowFrame::delimiter(4, 3),
        escKey(5, 3).named("w0266").onClick(SetupPage::clearSettings),
        okKey(6, 3)
            .named("w0315")
            .onClick(SetupTouchPage::calibrationDone)
            .onClick(SetupPage::applyAndSave),
        SWidget(7, EWidget::Panel, 3, 4, 2, 48, 39)
            .look(Looks::look("Icon", {"TOUCH_CALIBRATION"})),
    };
}

} // namespace UICKR7
