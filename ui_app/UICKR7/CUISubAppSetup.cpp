/*
 * Puts the setup window and the touch calibration on top of the setup logic. Entering a run mode
 * takes one of two paths: it builds the window, or for UICalibration it executes the calibration
 * action that createThings made and added to the container.
 */
#include "ui_app/UICKR7/CUISubAppSetup.h"

#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

namespace UICKR7
{

CUISubAppSetup::CUISubAppSetup(OMThread* thread) : TUISubAppFrame<UICStp::CUICStpApp>(thread) {}

bool CUISubAppSetup::createThings()
{
    if (!UICStp::CUICStpApp::createThings())
        return false;
    m_window = new CUIWinSetup(this);
    createEncoders();
    m_calibrateTouch = new CUIActionCalibrateTouch();
    // The relations need the encoders made just above, and are set before the container creates
    // its things.
    m_calibrateTouch->setRelations(getEncoder1(), getEncoder2(), getParameters());
    getContainer()->add(m_calibrateTouch);
    return getContainer()->createThings();
}

void CUISubAppSetup::activate(UICI::CUIConfirmationPtr handle)
{
    hookEncoders(true);
    bind(18, getSYMModeFactory()->createPreviousRunModeAction());
    getContainer()->initialize(handle);
}

void CUISubAppSetup::deactivate(UICI::CUIConfirmationPtr handle)
{
    hookEncoders(false);
    m_window->close();
    getContainer()->deInitialize(handle);
}

void CUISubAppSetup::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    // The base enters the mode first, so the window or the calibration starts on logic that is
    // already in it.
    UICStp::CUICStpApp::enterRunMode(runMode, subMode);
    // The touch calibration draws its own targets over the screen.
    if (runMode != SYMI::UICalibration)
        m_window->build(UICUtil::getWindowRoot());
    else if (m_calibrateTouch != nullptr)
    {
        // Marked before execute(), so that the run already counts as requested by the run mode and
        // not by the button.
        m_calibrateTouch->setRequestedByRunMode();
        m_calibrateTouch->execute();
    }
}

void CUISubAppSetup::terminateThings()
{
    delete m_window;
    m_window = nullptr;
    UICStp::CUICStpApp::terminateThings();
}

} // namespace UICKR7
