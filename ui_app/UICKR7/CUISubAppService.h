// The service sub-application of this machine's screen: the service logic with the service
// window (run mode Service) and the production-test window (run mode ProductionTest), of which
// entering a run mode shows the one and closes the other, and its knobs. The service sub-mode
// model follows the entered sub-mode; production test in the default sub-mode shows IdlePAM.
// Unlike the other frames, the windows and knobs are made before the logic. It offers the touch
// calibration as its calibrate-touch action. Window thread.
#pragma once

#include "ui_app/UICKR7/CUIActionCalibrateTouch.h"
#include "ui_app/UICKR7/TUISubAppFrame.h"
#include "ui_service_screen/UICKR7/CUIWinPTPAM.h"
#include "ui_service_screen/UICKR7/CUIWinService.h"
#include "ui_subapps/UICSrc/CUICSrcApp.h"

namespace UICKR7
{

class CUISubAppService : public TUISubAppFrame<UICSrc::CUICSrcApp>
{
public:
    explicit CUISubAppService(OMThread* thread);

    bool createThings() override;
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
    void terminateThings() override;

    CUIWinService* getServiceWindow() const { return m_serviceWindow; }
    CUIWinPTPAM* getProductionTestWindow() const { return m_productionTestWindow; }
    // The calibrate-touch button's action.
    CUIActionCalibrateTouch* getActionCalibrateTouch() const { return m_calibrateTouch; }

private:
    CUIActionCalibrateTouch* m_calibrateTouch = nullptr;
    CUIWinPTPAM* m_productionTestWindow = nullptr;
    CUIWinService* m_serviceWindow = nullptr;
};

} // namespace UICKR7
