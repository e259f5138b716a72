/*
 * Switches the screen between two windows that exist side by side from createThings to
 * terminateThings, with at most one of them built by a run-mode entry. The sub-mode model is set
 * next to the window change, and the base logic enters the run mode last.
 */
#include "ui_app/UICKR7/CUISubAppService.h"

#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

namespace UICKR7
{

CUISubAppService::CUISubAppService(OMThread* thread) : TUISubAppFrame<UICSrc::CUICSrcApp>(thread) {}

bool CUISubAppService::createThings()
{
    m_serviceWindow = new CUIWinService(this);
    m_productionTestWindow = new CUIWinPTPAM(this);
    createEncoders();
    m_calibrateTouch = new CUIActionCalibrateTouch();
    // The calibration takes both encoders, so createEncoders has to run before this.
    m_calibrateTouch->setRelations(getEncoder1(), getEncoder2(), getParameters());
    getContainer()->add(m_calibrateTouch);
    // If the base fails, the container's createThings is skipped; the windows already exist and
    // are left to terminateThings.
    return UICSrc::CUICSrcApp::createThings() && getContainer()->createThings();
}

void CUISubAppService::activate(UICI::CUIConfirmationPtr handle)
{
    hookEncoders(true);
    getContainer()->initialize(handle);
}

void CUISubAppService::deactivate(UICI::CUIConfirmationPtr handle)
{
    hookEncoders(false);
    m_serviceWindow->close();
    m_productionTestWindow->close();
    getContainer()->deInitialize(handle);
}

void CUISubAppService::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    // May be null; the windows then still switch, but no sub-mode is set.
    UICUtil::CUIModelSYMSubMode* subModeModel = getModelSYMSubMode();
    if (runMode == SYMI::Service)
    {
        m_productionTestWindow->close();
        // The sub-mode first: a tree built on the menus would run the main menu's show actions,
        // whose request for Idle would end a test sub-mode entered straight from another mode.
        if (subModeModel != nullptr)
            subModeModel->setSubMode(subMode);
        m_serviceWindow->build(UICUtil::getWindowRoot());
    }
    else if (runMode == SYMI::ProductionTest)
    {
        m_serviceWindow->close();
        m_productionTestWindow->build(UICUtil::getWindowRoot());
        // Only the model sees the replacement: on entry with Default it gets IdlePAM, while the
        // base call below still receives Default.
        if (subModeModel != nullptr)
            subModeModel->setSubMode(subMode == SYMI::Default ? SYMI::IdlePAM : subMode);
    }
    UICSrc::CUICSrcApp::enterRunMode(runMode, subMode);
}

void CUISubAppService::terminateThings()
{
    delete m_serviceWindow;
    m_serviceWindow = nullptr;
    delete m_productionTestWindow;
    m_productionTestWindow = nullptr;
    UICSrc::CUICSrcApp::terminateThings();
}

} // namespace UICKR7
