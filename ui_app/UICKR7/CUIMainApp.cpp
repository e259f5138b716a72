/*
 * Builds the objects of the user interface, wires them together and takes them down again. Two
 * containers carry the work: m_subApps holds the sub-applications and the inherited one holds the
 * shared children, while windows, fonts, styles and the clock stay outside both and are handled by
 * hand. createThings has to come first, since activate and deactivate use the encoder map and the
 * delegator unchecked. From activate on, bus messages drive the contrast, the help key and the
 * welcome window, and each mode switch decides which of the two mode-bound models may follow its
 * parameters.
 */
#include "ui_app/UICKR7/CUIMainApp.h"

#include "runtime/MSBI/CMsgEnterInitialMode.h"
#include "runtime/MSBI/CMsgSystemInitialized.h"
#include "runtime/MSBI/IMsgBus.h"
#include "runtime/MSBI/IMsgBusMGR.h"
#include "ui_app/UICKR7/CKR7Fonts.h"
#include "ui_app/UICKR7/CUISubAppEmbroidery.h"
#include "ui_app/UICKR7/CUISubAppService.h"
#include "ui_app/UICKR7/CUISubAppSetup.h"
#include "ui_app/UICKR7/CUISubAppSewing.h"
#include "ui_app/UICKR7/CUISubAppZLT.h"
#include "ui_app/UICKR7/CUIWinBobbinWinderSpeed.h"
#include "ui_app/UICKR7/CUIWinClock.h"
#include "ui_app/UICKR7/CUIWinExceptions.h"
#include "ui_app/UICKR7/CUIWinMaintenance.h"
#include "ui_app/UICKR7/CUIWinMsgBox.h"
#include "ui_app/UICKR7/CUIWinSubAppScreen.h"
#include "ui_app/UICKR7/CUIWinSystemMode.h"
#include "ui_app/UICKR7/CUIWinViolatedConditions.h"
#include "ui_app/UICKR7/CUIWinWelcome.h"
#include "ui_framework/UIF/CUIFLoadableBitmapProvider.h"
#include "ui_framework/UIF/UIFKit.h"
#include "ui_framework/UUII/IUUIMGR.h"
#include "ui_utilities/UICI/UICIDebugWord.h"
#include "ui_utilities/UICUtil/CUIAudioOutputDevice.h"
#include "ui_utilities/UICUtil/CUIBitmapStreamFactory.h"
#include "ui_utilities/UICUtil/CUIClock.h"
#include "ui_utilities/UICUtil/CUIFavoriteFunction.h"
#include "ui_utilities/UICUtil/CUIModelBobbinWinderSpeed.h"
#include "ui_utilities/UICUtil/CUIModelExceptions.h"
#include "ui_utilities/UICUtil/CUIModelMaintenance.h"
#include "ui_utilities/UICUtil/CUIModelViolatedConditions.h"
#include "ui_utilities/UICUtil/CUIMsgBusMsgBox.h"
#include "ui_utilities/UICUtil/CUIPublicSets.h"
#include "ui_utilities/UICUtil/CUIVFMActionDelegator.h"
#include "ui_utilities/UICUtil/CUIVisualStyleFactory.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"
#include "ui_utilities/UICUtil/UICUtilWindowRoot.h"

#include "platform/peg/PegScreen.h"

namespace UICKR7
{

namespace
{

// This status also marks that the pictures were already unloaded: startThings skips both steps
// while it is set.
constexpr int kWaitStatus = 3;
constexpr int kSplashStatus = 1;

// The integer of a long or a float variant.
int32_t integerOf(const PARI::CVariant& value)
{
    // A value that is not a long is read as a float, so callers must pass one of the two. The
    // fraction is cut off: 49.9 gives 49, and a default of 0.9 gives 0, which onDisplayContrast
    // treats like a missing one.
    return value.isLong() ? value.getLong() : static_cast<int32_t>(value.getFloat());
}

} // namespace

CUIMainApp::CUIMainApp(OMThread* thread) : UICI::IUIMainApp(thread) {}

CUIMainApp::~CUIMainApp() = default;

bool CUIMainApp::createThings()
{
    // Without a host the size stays as it is and creation goes on.
    if (UUII::IUUIMGR* host = UUII::IUUIMGR::getInstance())
        host->getWindowManager()->setSize(kScreenWidth, kScreenHeight);

    m_fonts = new CKR7Fonts();
    m_visualStyleFactory = new UICUtil::CUIVisualStyleFactory();
    m_clock = new UICUtil::CUIClock();

    // The sub-applications start without a thread; setThread hands it to all of them later through
    // the container.
    m_sewing = new CUISubAppSewing(nullptr);
    m_subApps.add(m_sewing);
    m_zlt = new CUISubAppZLT(nullptr);
    m_subApps.add(m_zlt);
    m_setup = new CUISubAppSetup(nullptr);
    m_subApps.add(m_setup);
    m_service = new CUISubAppService(nullptr);
    m_subApps.add(m_service);
    m_embroidery = new CUISubAppEmbroidery(nullptr);
    m_subApps.add(m_embroidery);

    // What is added here gets its create, initialise, start and terminate calls through the
    // container. A window made below is not added, so terminateThings has to end it itself.
    UICI::CUIThingContainer* children = getContainer();
    m_publicSets = new UICUtil::CUIPublicSets();
    children->add(m_publicSets);
    m_audio = new UICUtil::CUIAudioOutputDevice(nullptr);
    children->add(m_audio);
    m_favoriteFunction = new UICUtil::CUIFavoriteFunction();
    children->add(m_favoriteFunction);
    m_bitmapStreamFactory = new UICUtil::CUIBitmapStreamFactory();
    children->add(m_bitmapStreamFactory);
    m_delegator = new UICUtil::CUIVFMActionDelegator(nullptr);
    children->add(m_delegator);
    m_violatedConditionsModel = new UICUtil::CUIModelViolatedConditions(nullptr);
    children->add(m_violatedConditionsModel);
    // The model is made before its window because the window takes it in its constructor. The same
    // order holds for the exceptions, bobbin-winder and maintenance pairs.
    m_violatedConditions = new CUIWinViolatedConditions(m_violatedConditionsModel);
    m_exceptionsModel = new UICUtil::CUIModelExceptions(nullptr);
    children->add(m_exceptionsModel);
    m_exceptions = new CUIWinExceptions(m_exceptionsModel);
    m_msgBusMsgBox = new UICUtil::CUIMsgBusMsgBox(nullptr);
    children->add(m_msgBusMsgBox);
    m_welcome = new CUIWinWelcome();
    m_systemMode = new CUIWinSystemMode();
    for (int subMode : CUIWinSystemMode::SHOWN_SUB_MODES)
        m_systemMode->setSubModeFlag(subMode, true);
    // The map is empty at first; activate puts the two encoders in. It has to exist before the
    // clock window, which is built on it.
    m_encoderMap = new UICUtil::CUIManualIncrementEncoder::CMIEMapAction();
    children->add(m_encoderMap);
    m_encoder1 = new UICUtil::CUIManualIncrementEncoder(1, nullptr);
    children->add(m_encoder1);
    m_encoder2 = new UICUtil::CUIManualIncrementEncoder(2, nullptr);
    children->add(m_encoder2);
    // The popup lives by the references on its action part: this one is the main application's.
    m_clockWindow = new CUIWinClock(m_encoderMap);
    m_clockWindow->addRef();
    // Both models follow their parameters only once a switch of sub-application allowed it.
    m_bobbinWinderSpeedModel = new UICUtil::CUIModelBobbinWinderSpeed(nullptr);
    children->add(m_bobbinWinderSpeedModel);
    m_maintenanceModel = new UICUtil::CUIModelMaintenance();
    m_maintenanceModel->setEnabled(false);
    children->add(m_maintenanceModel);
    m_bobbinWinderSpeed = new CUIWinBobbinWinderSpeed(m_bobbinWinderSpeedModel);
    m_maintenance = new CUIWinMaintenance(m_maintenanceModel);

    return m_subApps.createThings() && children->createThings();
}

bool CUIMainApp::setThread(OMThread* thread)
{
    // A false from the base leaves the sub-applications untouched, and a false from either leaves
    // the windows and the clock where they were.
    if (!UICI::IUIMainApp::setThread(thread) || !m_subApps.setThread(thread))
        return false;
    // The null checks let a thread be set while these objects do not exist, before createThings or
    // after terminateThings. The qualified call picks the receiver base's setThread by name.
    if (m_systemMode != nullptr)
        m_systemMode->MSGI::IMsgReceiverThread::setThread(thread);
    if (m_clock != nullptr)
        m_clock->setThread(thread);
    if (m_clockWindow != nullptr)
        m_clockWindow->MSGI::IMsgReceiverThread::setThread(thread);
    return true;
}

bool CUIMainApp::readConfiguration()
{
    return UICI::IUIMainApp::readConfiguration() && m_subApps.readConfiguration();
}

bool CUIMainApp::resolveRelations()
{
    return UICI::IUIMainApp::resolveRelations() && m_subApps.resolveRelations();
}

void CUIMainApp::activate(UICI::CUIConfirmationPtr handle)
{
    setSubscription(MSBI::CMsgSystemInitialized::ID, true);
    if (m_welcome != nullptr)
    {
        // The status is set before the window is built, so it is built with the splash page
        // already chosen.
        m_welcome->setAppStatus(kSplashStatus);
        m_welcome->build(UICUtil::getWindowRoot());
    }
    subscribe(PARI::TAV_WELCOME_TEXT, true);
    subscribe(PARI::TAV_DISPLAY_CONTRAST, true);
    // Paired with deleteFactory in deactivate. It is in place before the children are initialised,
    // as the bus's message boxes are one of them.
    UICUtil::IUIWinMsgBox::setFactory(new CUIWinMsgBox::CFactory());
    m_encoderMap->addEncoder(m_encoder1);
    m_encoderMap->addEncoder(m_encoder2);
    // The delegator is among these children, so it is initialised before the two key functions are
    // bound to it below.
    getContainer()->initialize(handle);
    // No invoke action means that function 14 simply stays unbound.
    if (UICI::IUIAction* favorite = UICUtil::CUIFavoriteFunction::getInvokeAction())
        m_delegator->addAction(kFavoriteFunction, favorite);
    m_delegator->addAction(kHelpFunction, createContextHelpAction());
}

void CUIMainApp::deactivate(UICI::CUIConfirmationPtr handle)
{
    // The delegator's bindings go with its deactivation: no welcome text rebinds the help key
    // from here on.
    subscribeAll(false);
    // Undoes what activate added while the map and both encoders still exist and before they are
    // deinitialised.
    m_encoderMap->removeEncoder(m_encoder1);
    m_encoderMap->removeEncoder(m_encoder2);
    getContainer()->deInitialize(handle);
    // Goes only after the children are deinitialised, the bus's message boxes among them.
    UICUtil::IUIWinMsgBox::deleteFactory();
    UICI::IUIMainApp::deactivate(handle);
}

void CUIMainApp::startThings()
{
    // The status itself is the guard: a start that finds the wait status leaves the pictures
    // loaded, while one that follows a return to the splash status unloads them again. Without a
    // welcome window nothing is unloaded.
    if (m_welcome != nullptr && m_welcome->getAppStatus() != kWaitStatus)
    {
        m_welcome->setAppStatus(kWaitStatus);
        UIF::CUIFLoadableBitmapProvider::unloadAll();
    }
    // The children start before the inherited part does.
    if (UICI::CUIThingContainer* children = findContainer())
        children->start();
    UICI::IUIMainApp::startThings();
}

void CUIMainApp::terminateThings()
{
    if (m_welcome != nullptr)
    {
        m_welcome->close();
        delete m_welcome;
        m_welcome = nullptr;
    }
    // The window goes before its model. The model belongs to the children, so here its pointer is
    // only cleared and the object ends with them further down.
    delete m_violatedConditions;
    m_violatedConditions = nullptr;
    m_violatedConditionsModel = nullptr;
    // The model goes with the children's terminate, after the window let it go.
    delete m_exceptions;
    m_exceptions = nullptr;
    m_exceptionsModel = nullptr;
    delete m_systemMode;
    m_systemMode = nullptr;
    if (m_clockWindow != nullptr)
    {
        // Gives back the reference taken in createThings. The popup is counted, so it is released
        // here and not deleted like the other windows.
        m_clockWindow->closeAndRelease();
        m_clockWindow = nullptr;
    }
    // The windows hold references on the models, which end with the children.
    delete m_bobbinWinderSpeed;
    m_bobbinWinderSpeed = nullptr;
    delete m_maintenance;
    m_maintenance = nullptr;
    m_bobbinWinderSpeedModel = nullptr;
    m_maintenanceModel = nullptr;
    // The sub-applications end first, while the shared children, fonts, styles and clock still
    // exist.
    m_subApps.terminate();
    if (UICI::CUIThingContainer* children = findContainer())
        children->terminate();
    // The reactive children end with their behaviour and the encoder map by itself; these
    // are the main application's to delete.
    delete m_publicSets;
    m_publicSets = nullptr;
    delete m_favoriteFunction;
    m_favoriteFunction = nullptr;
    delete m_bitmapStreamFactory;
    m_bitmapStreamFactory = nullptr;
    delete m_visualStyleFactory;
    m_visualStyleFactory = nullptr;
    delete m_clock;
    m_clock = nullptr;
    delete m_fonts;
    m_fonts = nullptr;
}

UICI::IUISubApp* CUIMainApp::getSubApp(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    // Stays null for a run mode without a case, and is then the answer unless the sub-mode names a
    // sub-application.
    UICI::IUISubApp* subApp = nullptr;
    switch (runMode)
    {
    case SYMI::Sewing:
        subApp = m_sewing;
        break;
    case SYMI::Embroidery:
        subApp = m_embroidery;
        break;
    case SYMI::Service:
    {
        UICI::IUISubApp* current = getCurrentSubApp();
        // Lets a test run on the screen it was called from: with sewing current, service sub-mode
        // 61 keeps sewing, while sub-mode 0 or 1 goes to service. The null check matters when no
        // sub-application is current, because a null member would otherwise compare equal to it.
        const bool keepCurrent = (current == m_embroidery || current == m_sewing) &&
                                 current != nullptr && subMode != SYMI::Default &&
                                 subMode != SYMI::Idle;
        subApp = keepCurrent ? current : m_service;
        break;
    }
    case SYMI::Setup:
    case SYMI::UICalibration:
        subApp = m_setup;
        break;
    case SYMI::ProductionTest:
        subApp = m_service;
        break;
    case SYMI::StitchRegulator:
        subApp = m_zlt;
        break;
    default:
        break;
    }
    // Overrides the choice above: in service with embroidery current, sub-mode 88 still gives
    // sewing.
    switch (subMode)
    {
    case SYMI::StitchRegulatorFreeHand:
    case SYMI::StitchRegulatorZLTSewing:
        return m_zlt;
    case SYMI::UserSewing:
        return m_sewing;
    case SYMI::UserEbyTestPattern:
    case SYMI::UserEmbroidery:
        return m_embroidery;
    default:
        return subApp;
    }
}

bool CUIMainApp::isBobbinWinderSpeedShown(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    switch (runMode)
    {
    case SYMI::Sewing:
    case SYMI::Embroidery:
    case SYMI::Setup:
    case SYMI::StitchRegulator:
        return true;
    // The two sub-modes left out work the winder themselves, so the speed window stays away during
    // them.
    case SYMI::Service:
        return subMode != SYMI::SensorBobbinWinderFillLevel &&
               subMode != SYMI::TestBobbinWinderMotor;
    default:
        return false;
    }
}

bool CUIMainApp::isMaintenanceShown(SYMI::ERunModes runMode)
{
    return runMode == SYMI::Sewing || runMode == SYMI::Embroidery || runMode == SYMI::Setup ||
           runMode == SYMI::StitchRegulator;
}

void CUIMainApp::switchSubApp(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                              UICI::CUIConfirmationPtr handle)
{
    UICI::IUIMainApp::switchSubApp(runMode, subMode, handle);
    // Worked out afresh on each switch and kept even when a model is gone, so the getters still
    // answer. Sewing sets both flags; service with sub-mode 61 clears both; service with sub-mode
    // 0 allows the speed window but not the reminder.
    m_bobbinWinderSpeedEnabled = isBobbinWinderSpeedShown(runMode, subMode);
    m_maintenanceEnabled = isMaintenanceShown(runMode);
    if (m_bobbinWinderSpeedModel != nullptr)
        m_bobbinWinderSpeedModel->setEnabled(m_bobbinWinderSpeedEnabled);
    if (m_maintenanceModel != nullptr)
        m_maintenanceModel->setEnabled(m_maintenanceEnabled);
}

void CUIMainApp::onInitialUserSetup()
{
    UICUtil::IUIWinMsgBox::showMessageBox(10, "Initial User Setup", PARI::CParameterHandle());
}

void CUIMainApp::receive(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    // Both handlers below use the TEMP value without checking it, so this test has to stay ahead
    // of them.
    if (parameter.isNull() || parameter->getValue(PARI::TEMP, true) == nullptr)
        return;
    if (parameter->getId() == PARI::TAV_DISPLAY_CONTRAST)
        onDisplayContrast(parameter);
    else if (parameter->getId() == PARI::TAV_WELCOME_TEXT)
        onWelcomeText(parameter);
}

void CUIMainApp::onDisplayContrast(const PARI::CParameterPtr& parameter)
{
    PegScreen* screen = UIF::getScreen();
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    const PARI::CVariant* byDefault = parameter->getValue(PARI::DEFAULT, false);
    // Without a default to scale by there is no percentage to show.
    if (screen == nullptr || byDefault == nullptr || integerOf(*byDefault) == 0)
        return;
    // The current value as a percentage of the default. Multiplying first keeps the precision: 33
    // against a default of 40 gives 3300 / 40 = 82, where dividing first would give 0.
    const int level = integerOf(*value) * 100 / integerOf(*byDefault);
    // An unchanged level ends here and spares a redraw of the whole screen.
    if (level == screen->getContrast())
        return;
    screen->setContrast(level);
    CUIWinSubAppScreen::postRedraw();
}

void CUIMainApp::onWelcomeText(const PARI::CParameterPtr& parameter)
{
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    // The old binding is removed first in either case, so that the help key carries one action. A
    // value that is not a string ends up with the context help.
    m_delegator->removeAction(kHelpFunction);
    if (value->isString() && UICI::isDebugWord(value->getString()))
        m_delegator->addAction(kHelpFunction, getShowMachineStateAction());
    else
        m_delegator->addAction(kHelpFunction, createContextHelpAction());
}

void CUIMainApp::handle(MSBI::CMsgSystemInitialized& message)
{
    // With a text the splash stays up and the initial mode is not asked for here. With an empty
    // text, or once the welcome window is gone, the request goes out at once.
    if (m_welcome != nullptr && !message.getText().empty())
    {
        m_welcome->setWelcomeText(message.getText().c_str());
        m_welcome->setAppStatus(kSplashStatus);
        return;
    }
    if (m_welcome != nullptr)
        m_welcome->setAppStatus(kSplashStatus);
    // Either the manager or its bus may be absent; then no request is sent.
    MSBI::IMsgBusMGR* busManager = MSBI::IMsgBusMGR::getInstance();
    if (MSBI::IMsgBus* bus = busManager != nullptr ? busManager->getMsgBus() : nullptr)
        bus->sendMsg(new MSBI::CMsgEnterInitialMode());
}

UICI::IUIAction* CUIMainApp::createContextHelpAction()
{
    // A new action on each call, working on the main application's own encoder map, so the map has
    // to outlive it.
    return new CUIActionContextHelp(m_encoderMap);
}

UICI::IUIAction* CUIMainApp::getShowMachineStateAction()
{
    // Hands out the action the window supplies and uses the window unchecked, so it may only be
    // called between createThings and terminateThings.
    return m_systemMode->getShowMachineStateAction();
}

} // namespace UICKR7
