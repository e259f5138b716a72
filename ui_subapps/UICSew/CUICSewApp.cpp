/*
 * Builds the things the sewing screens bind and keeps a plain pointer to each for the getters.
 * createThings makes its members through addSewMember, which hands them to the container; some
 * later ones are given pointers to earlier ones, so the order matters. The mode change and the
 * activation calls then feed three of the members: the run-mode model, the sub-mode model and the
 * plain value model. terminateThings lets the base end the children and clears the pointers
 * afterwards.
 */
#include "ui_subapps/UICSew/CUICSewApp.h"

#include "ui_subapps/UICSew/CUIActionSewBus.h"
#include "ui_subapps/UICSew/CUIActionSewControl.h"
#include "ui_subapps/UICSew/CUIActionSewShowFabrisor.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSew/CUICSewFabrisor.h"
#include "ui_subapps/UICSew/CUICSewModelHasLengthControlFeature.h"
#include "ui_subapps/UICSew/CUICSewModelIsManualSegmentFeatureActive.h"
#include "ui_subapps/UICSew/CUICSewModelPositionAtCombiBegin.h"
#include "ui_subapps/UICSew/CUICSewModelPresserFootWarning.h"
#include "ui_subapps/UICSew/CUICSewModelRecommendedPresserFootAlert.h"
#include "ui_subapps/UICSew/CUICSewModelSecuritySelected.h"
#include "ui_subapps/UICSew/CUICSewModelStitchLength.h"
#include "ui_subapps/UICSew/CUICSewModelStitchWidth.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICUtil/CUIActionParamApplyAndSave.h"
#include "ui_utilities/UICUtil/CUIActionParamRevertAndSave.h"
#include "ui_utilities/UICUtil/CUIActionSaveRestoreParams.h"
#include "ui_utilities/UICUtil/CUIModelSYMRunMode.h"
#include "ui_utilities/UICUtil/CUIModelSYMSubMode.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"

namespace UICSew
{

namespace
{

// Made and added to the children in one step.
template <class T, class... Args> T* addSewMember(UICI::CUIThingContainer* things, Args&&... args)
{
    // The container is given the new thing at once and the returned pointer is only a borrowed
    // one: nothing in this class deletes a member.
    T* thing = new T(std::forward<Args>(args)...);
    things->add(thing);
    return thing;
}

} // namespace

CUICSewApp::CUICSewApp(OMThread* thread) : UICUtil::CUISubAppLogic(thread) {}

CUICSewApp::~CUICSewApp() = default;

bool CUICSewApp::createThings()
{
    // A failure here leaves before any member is made, so the getters keep answering null.
    if (!makeCommonThings())
        return false;
    UICI::CUIThingContainer* things = getContainer();
    UICI::CUIParameters* parameters = getParameters();
    // The control comes first because the eight actions below take it in their constructor and
    // assert that it is not null.
    m_control = addSewMember<CUICSewControl>(things);
    m_addPatternToPersonalProgram =
        addSewMember<CUIActionSewAddPatternToPersonalProgram>(things, m_control);
    m_removePatternFromPersonalProgram =
        addSewMember<CUIActionSewRemovePatternFromPersonalProgram>(things, m_control);
    m_modeOverwriteCombination =
        addSewMember<CUIActionSewModeOverwriteCombination>(things, m_control);
    m_modeLoadNewCombination = addSewMember<CUIActionSewModeLoadNewCombination>(things, m_control);
    m_modeDeleteCombination = addSewMember<CUIActionSewModeDeleteCombination>(things, m_control);
    m_escape = addSewMember<CUIActionSewEscape>(things, m_control);
    m_removePattern = addSewMember<CUIActionSewRemovePattern>(things, m_control);
    m_removeAllPatterns = addSewMember<CUIActionSewRemoveAllPatterns>(things, m_control);
    m_paramApplyAndSave = addSewMember<UICUtil::CUIActionParamApplyAndSave>(things);
    m_paramRevertAndSave = addSewMember<UICUtil::CUIActionParamRevertAndSave>(things);
    m_securitySelected = addSewMember<CUICSewModelSecuritySelected>(things, parameters);
    m_presserFootWarning = addSewMember<CUICSewModelPresserFootWarning>(things, parameters);
    m_recommendedPresserFootAlert =
        addSewMember<CUICSewModelRecommendedPresserFootAlert>(things, parameters);
    m_positionAtCombiBegin = addSewMember<CUICSewModelPositionAtCombiBegin>(things, parameters);
    // This call has to stand before the fabric advisor is made, which is handed getMIEMapAction()
    // further down.
    addMIEMapAction();
    addVFMActionDelegator();
    m_subModeModel = addSewMember<UICUtil::CUIModelSYMSubMode>(things);
    m_runModeModel = addSewMember<UICUtil::CUIModelSYMRunMode>(things);
    addSYMModeFactory();
    m_stitchWidth = addSewMember<CUICSewModelStitchWidth>(things, parameters);
    m_stitchLength = addSewMember<CUICSewModelStitchLength>(things, parameters);
    m_saveRestoreParams = addSewMember<UICUtil::CUIActionSaveRestoreParams>(things, parameters);
    m_hasLengthControlFeature =
        addSewMember<CUICSewModelHasLengthControlFeature>(things, parameters);
    m_isManualSegmentFeatureActive =
        addSewMember<CUICSewModelIsManualSegmentFeatureActive>(things, parameters);
    m_rewindToStart = addSewMember<CUIActionSewRewindToStart>(things);
    m_saveStitchSettings = addSewMember<CUIActionSewSaveStitchSettings>(things);
    m_resetStitchSettings = addSewMember<CUIActionSewResetStitchSettings>(things);
    m_clearStitchSettings = addSewMember<CUIActionSewClearStitchSettings>(things);
    // The advisor needs the control and the encoder map action; the action after it asserts that
    // the advisor is not null, so these two lines keep their order.
    m_fabrisor = addSewMember<CUICSewFabrisor>(things, m_control, getMIEMapAction());
    m_showFabrisor = addSewMember<CUIActionSewShowFabrisor>(things, m_fabrisor);
    m_modelValue = addSewMember<UICUtil::CUIModelValue>(things);
    // Limits first, then the start value, which lies at the lower limit.
    m_modelValue->setMinimum(0.0f);
    m_modelValue->setMaximum(1.0f);
    m_modelValue->setValue(0.0f);
    return true;
}

void CUICSewApp::terminateThings()
{
    // The children end while the pointers still stand; clearing them first would make the getters
    // answer null to a thing that asks during its termination.
    UICUtil::CUISubAppLogic::terminateThings();
    forgetMembers();
}

void CUICSewApp::activate(UICI::CUIConfirmationPtr handle)
{
    UICUtil::CUISubAppLogic::activate(handle);
    // The pointer is null before createThings and after terminateThings, and the value is skipped
    // then.
    if (m_modelValue != nullptr)
        m_modelValue->setValue(1.0f);
}

void CUICSewApp::deactivate(UICI::CUIConfirmationPtr handle)
{
    UICUtil::CUISubAppLogic::deactivate(handle);
    if (m_modelValue != nullptr)
        m_modelValue->setValue(1.0f);
}

void CUICSewApp::enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode)
{
    // The run mode is set before the sub-mode, so observers of the sub-mode model find the new run
    // mode in place. The plain value falls to 0 last, after both.
    if (m_runModeModel != nullptr)
        m_runModeModel->setRunMode(runMode);
    if (m_subModeModel != nullptr)
        m_subModeModel->setSubMode(subMode);
    if (m_modelValue != nullptr)
        m_modelValue->setValue(0.0f);
}

// A member added to createThings needs its line here too, or its getter would hand out a pointer
// to a thing that has ended.
void CUICSewApp::forgetMembers()
{
    // The things ended with the children.
    m_control = nullptr;
    m_addPatternToPersonalProgram = nullptr;
    m_removePatternFromPersonalProgram = nullptr;
    m_modeOverwriteCombination = nullptr;
    m_modeLoadNewCombination = nullptr;
    m_modeDeleteCombination = nullptr;
    m_escape = nullptr;
    m_removePattern = nullptr;
    m_removeAllPatterns = nullptr;
    m_paramApplyAndSave = nullptr;
    m_paramRevertAndSave = nullptr;
    m_securitySelected = nullptr;
    m_presserFootWarning = nullptr;
    m_recommendedPresserFootAlert = nullptr;
    m_positionAtCombiBegin = nullptr;
    m_subModeModel = nullptr;
    m_runModeModel = nullptr;
    m_stitchWidth = nullptr;
    m_stitchLength = nullptr;
    m_saveRestoreParams = nullptr;
    m_hasLengthControlFeature = nullptr;
    m_isManualSegmentFeatureActive = nullptr;
    m_rewindToStart = nullptr;
    m_saveStitchSettings = nullptr;
    m_resetStitchSettings = nullptr;
    m_clearStitchSettings = nullptr;
    m_fabrisor = nullptr;
    m_showFabrisor = nullptr;
    m_modelValue = nullptr;
}

} // namespace UICSew
