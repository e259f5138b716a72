/*
 * Translates the phases of the system manager into calls on the main application. Phases with a
 * token first fetch the main application through mainAppOrFail and then pass a confirmation handle
 * made from the token; the others answer false or do nothing when it is missing. The registered
 * manager sits in one static holder, which the destructor clears of this instance.
 */
#include "ui_utilities/UICI/IUICMGR.h"

#include "platform/peg/PegWindow.h"
#include "runtime/SYMI/TManagerInstance.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "ui_utilities/UICI/CUIConfirmation.h"
#include "ui_utilities/UICI/IUIMainApp.h"

namespace UICI
{

namespace
{
SYMI::TManagerInstance<IUICMGR> s_uicManager;

void failStep(const SYMI::CStepTokenPtr& token)
{
    // A phase may come with a null token; then there is nothing to fail.
    if (!token.isNull())
        token.get()->fail();
}
} // namespace

IUICMGR::~IUICMGR()
{
    s_uicManager.forget(this);
}

void IUICMGR::setInstance(IUICMGR* manager)
{
    s_uicManager.set(manager);
}

IUICMGR* IUICMGR::getInstance()
{
    return s_uicManager.get();
}

// A null result means the token has been dealt with, so the caller only has to return.
IUIMainApp* IUICMGR::mainAppOrFail(const SYMI::CStepTokenPtr& token)
{
    IUIMainApp* mainApp = getMainApp();
    if (mainApp == nullptr)
        failStep(token);
    return mainApp;
}

void IUICMGR::doInitialize(SYMI::CStepTokenPtr token)
{
    IUIMainApp* mainApp = mainAppOrFail(token);
    if (mainApp == nullptr)
        return;
    UUII::IUUIMGR* host = UUII::IUUIMGR::getInstance();
    OMThread* winThread = host != nullptr ? host->getWinThread() : nullptr;
    // The thread must be taken before initialize is called. The null test comes first, so
    // setThread is never given a null thread, and each failure ends the phase with the token
    // failed.
    if (winThread == nullptr || !mainApp->setThread(winThread))
    {
        failStep(token);
        return;
    }
    mainApp->initialize(CUIConfirmation::create(token, nullptr));
}

void IUICMGR::onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                             SYMI::CStepTokenPtr token)
{
    if (IUIMainApp* mainApp = mainAppOrFail(token))
        mainApp->enterRunMode(runMode, subMode, CUIConfirmation::create(token, nullptr));
}

void IUICMGR::doPrepareModeChange(SYMI::CStepTokenPtr token)
{
    if (IUIMainApp* mainApp = mainAppOrFail(token))
        mainApp->prepareModeChange(CUIConfirmation::create(token, nullptr));
}

void IUICMGR::doPrepareTerminate(SYMI::CStepTokenPtr token)
{
    // A dialog left open would hold the statechart that opened it in its step for ever, and
    // with it the deinitialisation: the machine ends with every dialog cancelled.
    PegWindow::closeModalWindows();
    if (IUIMainApp* mainApp = mainAppOrFail(token))
        mainApp->deInitialize(CUIConfirmation::create(token, nullptr));
}

bool IUICMGR::doReadConfiguration()
{
    IUIMainApp* mainApp = getMainApp();
    return mainApp != nullptr && mainApp->readConfiguration();
}

bool IUICMGR::doResolveRelations()
{
    // Checked before the main application is asked, so its relations are not resolved without the
    // window host's manager.
    if (UUII::IUUIMGR::getInstance() == nullptr)
        return false;
    IUIMainApp* mainApp = getMainApp();
    return mainApp != nullptr && mainApp->resolveRelations();
}

void IUICMGR::doStart()
{
    if (IUIMainApp* mainApp = getMainApp())
        mainApp->start();
}

void IUICMGR::doTerminate()
{
    if (IUIMainApp* mainApp = getMainApp())
        mainApp->terminate();
}

} // namespace UICI
