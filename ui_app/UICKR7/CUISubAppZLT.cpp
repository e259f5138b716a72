/*
 * Runs the shared sewing logic with the stitch-regulator window and a smaller set of keys. The
 * window is built in activate, after the base is active, and closed as the last step of
 * deactivate. A run-mode entry selects the category before it passes the mode to the base.
 */
#include "ui_app/UICKR7/CUISubAppZLT.h"

#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_utilities/UICUtil/CUIActionSelectValue.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

namespace UICKR7
{

CUISubAppZLT::CUISubAppZLT(OMThread* thread) : TUISubAppSewFrame<CUIWinZLT>(thread) {}

void CUISubAppZLT::activate(UICI::CUIConfirmationPtr handle)
{
    UICSew::CUICSewApp::activate(handle);
    m_window->build(UICUtil::getWindowRoot());
    setInputsEnabled(true);
    hookEncoders(true);
    bindRepeatingKeys();

    bind(16, getActionRewindToStart());
    // Decided by the run mode, where the sewing application decides by the sub-mode; the choice is
    // made once per activation.
    if (getRunMode() == SYMI::StitchRegulator)
        bind(17, getActionClearStitchSettings());
    else
        bind(17, getSYMModeFactory()->createPreviousModeAction());
    bind(18, modeAction(SYMI::Setup, SYMI::Idle));
    // The help key: the window's help page follows this control's tutorial, which nothing else
    // switches on.
    bind(19, new UICUtil::CUIActionSelectValue(getControl()->getModelTutorialIsActive(), 1.0f));
    // All five keys get the same category, so key 23 and key 27 act alike.
    for (int function = 23; function <= 27; ++function)
        bind(function, categoryAction(UICSew::CUICSewControl::eZLT));
    getContainer()->initialize(handle);
}

void CUISubAppZLT::deactivate(UICI::CUIConfirmationPtr handle)
{
    UICSew::CUICSewApp::deactivate(handle);
    hookEncoders(false);
    getContainer()->deInitialize(handle);
    m_window->close();
}

void CUISubAppZLT::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    // Selected ahead of the base call, so the logic enters the mode with this category already
    // chosen.
    getControl()->selectStitchCategory(UICSew::CUICSewControl::eZLT, false);
    UICSew::CUICSewApp::enterRunMode(runMode, subMode);
}

} // namespace UICKR7
