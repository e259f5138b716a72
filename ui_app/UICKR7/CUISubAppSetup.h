// The setup sub-application of this machine's screen: the setup logic with the setup window, its
// knobs and key 18 bound to the previous run mode. Setup opens over the sub-application it
// interrupts, which keeps its own window and is only suspended. Entering the touch-calibration
// run mode shows no setup window: it starts the touch calibration as asked for by the run mode.
// Window thread.
#pragma once

#include "ui_app/UICKR7/CUIActionCalibrateTouch.h"
#include "ui_app/UICKR7/TUISubAppFrame.h"
#include "ui_setup_screen/UICKR7/CUIWinSetup.h"
#include "ui_subapps/UICStp/CUICStpApp.h"

namespace UICKR7
{

class CUISubAppSetup : public TUISubAppFrame<UICStp::CUICStpApp>
{
public:
    explicit CUISubAppSetup(OMThread* thread);

    bool createThings() override;
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
    void terminateThings() override;

    CUIWinSetup* getWindow() const { return m_window; }
    // The calibrate-touch button's action.
    CUIActionCalibrateTouch* getActionCalibrateTouch() const { return m_calibrateTouch; }

private:
    CUIWinSetup* m_window = nullptr;
    CUIActionCalibrateTouch* m_calibrateTouch = nullptr;
};

} // namespace UICKR7
