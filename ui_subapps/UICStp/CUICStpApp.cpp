/*
 * Builds the setup screen's actions and models, hands them to the child container and keeps
 * pointers to them for the getters. createThings has to run first, since it fills the members that
 * everything else relies on. enterRunMode then puts the models back to their start values and, for
 * the factory reset, gives the catalogs their devices. terminateThings lets the base class end the
 * things and afterwards clears the pointers.
 */
#include "ui_subapps/UICStp/CUICStpApp.h"

#include "runtime/SYM/CSystemMGR.h"
#include "ui_embroidery/UICEby/CUIActionEbyCalibrate.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"
#include "ui_subapps/UICStp/CUIActionStpDeletePersonalSewingProgram.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/CUIActionAlterParameterFactory.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamClearSettings.h"
#include "ui_utilities/UICUtil/CUIModelResetToFactory.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"

namespace UICStp
{

namespace
{

UICUtil::CUIModelValue* makeSwitchValue()
{
    auto* model = new UICUtil::CUIModelValue();
    model->setMinimum(0.0F);
    model->setMaximum(1.0F);
    model->setValue(0.0F);
    return model;
}

// The device is acquired with no entry to select; what the catalog lists is reported.
void acquire(UICUtil::CUIStorageDeviceCatalog* catalog, const char* device)
{
    if (catalog != nullptr)
        catalog->acquireDevice(device, PARI::CParameterPtr(), true);
}

// A machine without a system manager (a logic on its own) has no optional subsystem either.
bool hasEmbroideryModule()
{
    // The order matters: && stops at a missing instance, so getInstance is called only when there
    // is one.
    return SYM::CSystemMGR::hasInstance() &&
           SYM::CSystemMGR::getInstance()->isSubSystemRegistered("EMC");
}

} // namespace

CUICStpApp::CUICStpApp(OMThread* thread) : UICUtil::CUISubAppLogic(thread) {}

CUICStpApp::~CUICStpApp() = default;

bool CUICStpApp::createThings()
{
    // The map action, the key delegator and the run-mode factory.
    if (!UICUtil::CUISubAppLogic::createThings())
        return false;
    UICI::CUIThingContainer* children = getContainer();
    m_applyAndSave = new UICUtil::CUIActionParamApplyAndSave();
    children->add(m_applyAndSave);
    m_clearSettings = new UICUtil::CUIActionParamClearSettings(kClearLayer);
    children->add(m_clearSettings);
    m_resetToFactory = new UICUtil::CUIModelResetToFactory(kResetScope);
    children->add(m_resetToFactory);
    m_alterFactory = new UICUtil::CUIActionAlterParameterFactory();
    children->add(m_alterFactory);
    m_calibrate = new UICEby::CUIActionEbyCalibrate();
    children->add(m_calibrate.get());
    m_value = makeSwitchValue();
    children->add(m_value);
    m_value2 = makeSwitchValue();
    children->add(m_value2);
    // The pointer is taken by reference, so the lambda fills the member itself and not a copy.
    auto addCatalog = [children](UICUtil::CUIStorageDeviceCatalog*& catalog) {
        catalog = new UICUtil::CUIStorageDeviceCatalog(nullptr);
        children->add(static_cast<UICI::IUIBehavior*>(catalog));
    };
    addCatalog(m_catalogMyCombination);
    addCatalog(m_catalogPersonal);
    addCatalog(m_catalogMyDesign);
    addCatalog(m_catalogEbyPCCard);
    // Has to follow the addCatalog calls: the action copies both pointers, and made earlier it
    // would keep null ones, for which its doExecute does nothing.
    m_deletePersonal =
        new CUIActionStpDeletePersonalSewingProgram(m_catalogPersonal, m_catalogMyCombination);
    children->add(m_deletePersonal);
    m_state = new UICSrc::CUICSrcModelState();
    children->add(m_state);
    m_startStop = new UICSrc::CUICSrcModelStartStop();
    children->add(m_startStop);
    return true;
}

void CUICStpApp::terminateThings()
{
    // The base class goes first, while the members still point to their objects; clearing them
    // afterwards makes the getters answer null instead of a stale address.
    UICUtil::CUISubAppLogic::terminateThings();
    forgetMembers();
}

void CUICStpApp::forgetMembers()
{
    m_applyAndSave = nullptr;
    // Unlike the plain pointers around it, this assignment also gives back a reference, the one
    // the application holds.
    m_calibrate = nullptr;
    m_clearSettings = nullptr;
    m_alterFactory = nullptr;
    m_deletePersonal = nullptr;
    m_startStop = nullptr;
    m_state = nullptr;
    m_catalogMyDesign = nullptr;
    m_catalogEbyPCCard = nullptr;
    m_value = nullptr;
    m_resetToFactory = nullptr;
    m_value2 = nullptr;
    m_catalogMyCombination = nullptr;
    m_catalogPersonal = nullptr;
}

void CUICStpApp::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    UICUtil::CUISubAppLogic::enterRunMode(runMode, subMode);
    // createThings makes m_startStop last, so a non-null pointer here means that m_state and both
    // value models exist too.
    if (m_startStop == nullptr)
        return;
    m_startStop->reset();
    m_state->reset();
    m_value->setValue(0.0F);
    // Set on every entry, so no value survives from the one before:
    // AutomaticUpdateRestoreUserSettings gives 1, any other sub-mode gives 0.
    m_value2->setValue(subMode == SYMI::AutomaticUpdateRestoreUserSettings ? 1.0F : 0.0F);
    if (subMode != SYMI::ResetToFactoryTAV)
        return;
    acquire(m_catalogMyCombination, "MyCombination");
    acquire(m_catalogPersonal, "Personal");
    if (hasEmbroideryModule())
    {
        acquire(m_catalogMyDesign, "MyDesign");
        acquire(m_catalogEbyPCCard, "EBY_PC_CARD");
    }
}

void CUICStpApp::prepareModeChange(UICI::CUIConfirmationPtr handle)
{
    handle.release();
}

} // namespace UICStp
