/*
 * Holds the current sub-application and switches it as run modes change. Calls from outside are
 * posted as events, and the handlers built in the constructor do the work when the ready or
 * started state receives them. A sub-application covered by setup is suspended and remembered, so
 * that it can be resumed or ended later. Confirmation handles travel inside the events to the
 * sub-applications they concern.
 */
#include "ui_utilities/UICI/IUIMainApp.h"

#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "parameters/PARI/EParameterId.h"
#include "ui_utilities/UICI/IUISubApp.h"
#include "ui_utilities/UICI/UICIEvents.h"

#include <string>

namespace UICI
{

IUIMainApp::IUIMainApp(OMThread* thread) : IUIReactiveAndMsgHandler(thread)
{
    buildMainAppStates();
}

IUIMainApp::~IUIMainApp() = default;

void IUIMainApp::buildMainAppStates()
{
    OMOrState& ready = getReadyState();
    ready.on<evUICIEnterRunMode>([this](evUICIEnterRunMode& event) {
        switchSubApp(event.getRunMode(), event.getSubMode(), event.getHandle());
    });
    ready.on<evUICIPrepareModeChange>(
        [this](evUICIPrepareModeChange& event) { prepareSubAppModeChange(event.getHandle()); });
    // The event carries no mode: it enters the one already stored in the current sub-application,
    // after the check of the first user setup.
    ready.on<evUICIStartRunMode>([this] {
        if (m_currentSubApp == nullptr)
            return;
        checkInitialUserSetup();
        m_currentSubApp->enterRunMode(m_currentSubApp->getRunMode(), m_currentSubApp->getSubMode());
    });
    getStartedState().on<evUICIStart>([this] { startThings(); });
}

void IUIMainApp::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                              CUIConfirmationPtr handle)
{
    // The event carries the handle, so the confirmation stays open while the event waits in the
    // queue.
    postToSelf(new evUICIEnterRunMode(runMode, subMode, handle));
}

void IUIMainApp::prepareModeChange(CUIConfirmationPtr handle)
{
    postToSelf(new evUICIPrepareModeChange(handle));
}

void IUIMainApp::onInitialUserSetup() {}

void IUIMainApp::switchSubApp(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                              CUIConfirmationPtr handle)
{
    IUISubApp* oldSubApp = m_currentSubApp;
    IUISubApp* newSubApp = getSubApp(runMode, subMode);
    if (newSubApp != nullptr)
    {
        // Stored before the comparison below, so a sub-application that serves several modes
        // learns the new one even when no switch follows.
        newSubApp->setRunMode(runMode);
        newSubApp->setSubMode(subMode);
    }
    if (newSubApp == oldSubApp)
        return;
    // Setup is open over this one: the switch leaves setup, also when setup went on to the
    // touch calibration.
    IUISubApp* const underSetup = m_rememberedSubApp;
    if (oldSubApp != nullptr)
    {
        // Going to setup only suspends the old sub-application and remembers it; on the way to
        // another mode it is deinitialised under the same handle as the new one's start.
        if (runMode == SYMI::Setup)
        {
            oldSubApp->suspend();
            m_rememberedSubApp = oldSubApp;
        }
        else
        {
            oldSubApp->deInitialize(handle);
        }
    }
    if (newSubApp != nullptr)
    {
        // From sewing to setup nothing was remembered yet, so setup is initialised. Back to
        // sewing, the remembered sub-application is the new one and is resumed. From setup to a
        // different one, the remembered one is deinitialised before the new one is initialised.
        if (underSetup == nullptr)
        {
            newSubApp->initialize(handle);
        }
        else
        {
            if (underSetup == newSubApp)
            {
                newSubApp->resume();
            }
            else
            {
                underSetup->deInitialize(handle);
                newSubApp->initialize(handle);
            }
            // The pointer may have been replaced above, when this same switch suspended another
            // sub-application for setup; that newer one must stay remembered.
            if (m_rememberedSubApp == underSetup)
                m_rememberedSubApp = nullptr;
        }
    }
    m_currentSubApp = newSubApp;
}

void IUIMainApp::prepareSubAppModeChange(CUIConfirmationPtr handle)
{
    if (m_currentSubApp != nullptr)
        m_currentSubApp->prepareModeChange(handle);
}

void IUIMainApp::deactivate(CUIConfirmationPtr handle)
{
    if (m_currentSubApp != nullptr)
    {
        m_currentSubApp->deInitialize(handle);
        m_currentSubApp = nullptr;
    }
    // Setup was open over it: it is still initialised and must end with the others.
    if (m_rememberedSubApp != nullptr)
    {
        m_rememberedSubApp->deInitialize(handle);
        m_rememberedSubApp = nullptr;
    }
}

void IUIMainApp::startThings()
{
    if (m_currentSubApp != nullptr)
        m_currentSubApp->start();
    // Posted and not called, so the run mode is entered in an event of its own after start was
    // called.
    postToSelf(new evUICIStartRunMode());
}

void IUIMainApp::checkInitialUserSetup()
{
    if (m_currentSubApp == nullptr || m_initialUserSetupChecked.load())
        return;
    const SYMI::ERunModes runMode = m_currentSubApp->getRunMode();
    // Returning here leaves the flag unset, so a later call in one of these three modes still
    // makes the check.
    if (runMode != SYMI::Sewing && runMode != SYMI::Embroidery && runMode != SYMI::StitchRegulator)
        return;
    const PARI::CParameterPtr language =
        PARI::CMsgPARParameterChanged::getLastParameter(PARI::TAV_CURRENT_LANGUAGE);
    const PARI::CVariant* value =
        language.isNull() ? nullptr : language->getValue(PARI::TEMP, true);
    // Without a language value the question stays open, and the flag is left unset for the same
    // reason.
    if (value == nullptr || value->isEmpty())
        return;
    // Set before the text is looked at, so the hook runs at most once. "English" also sets it and
    // calls nothing, while "UNDEFINED" calls onInitialUserSetup.
    m_initialUserSetupChecked.store(true);
    if (value->isString())
    {
        const std::string& text = value->getString();
        if (text == "UNDEFINED" || text == "Undefined" || text == "undefined")
            onInitialUserSetup();
    }
}

} // namespace UICI
