/*
 * Gives each sub-application a parameter cache for its whole life and defaults for the mode hooks,
 * so a derived class overrides just those it needs.
 */
#include "ui_utilities/UICI/IUISubApp.h"

#include "ui_utilities/UICI/CUIParameters.h"

namespace UICI
{

IUISubApp::IUISubApp(OMThread* thread)
    : IUIReactiveAndMsgHandler(thread), m_parameters(new CUIParameters())
{
}

IUISubApp::~IUISubApp()
{
    delete m_parameters;
}

void IUISubApp::suspend() {}

void IUISubApp::resume() {}

void IUISubApp::prepareModeChange(CUIConfirmationPtr handle)
{
    // Keeping no copy means that the mode change does not wait for this sub-application.
    handle.release();
}

void IUISubApp::enterRunMode(SYMI::ERunModes, SYMI::ESYMISubModes) {}

} // namespace UICI
