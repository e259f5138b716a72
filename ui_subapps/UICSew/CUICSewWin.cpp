/*
 * Resolves the objects that window layouts bind to, starting from the one stored sub-application
 * pointer and taking one of three paths. What the sub-application holds is returned as it comes,
 * or passes through sewWinAs where the layout should see only an interface. What the sewing
 * control holds goes through sewWinOfControl, which first tests for the control itself. The
 * parameter lookup differs: it calls into the parameter cache without a null test.
 */
#include "ui_subapps/UICSew/CUICSewWin.h"

#include "ui_subapps/UICSew/CUIActionSewBus.h"
#include "ui_subapps/UICSew/CUIActionSewControl.h"
#include "ui_subapps/UICSew/CUICSewApp.h"
#include "ui_subapps/UICSew/CUICSewModelPositionAtCombiBegin.h"
#include "ui_subapps/UICSew/CUICSewModelRecommendedPresserFootAlert.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/CUIModelValue.h"

namespace UICSew
{

namespace
{

// The interface part of a member; null stays null.
template <class Base, class T> Base* sewWinAs(T* member)
{
    // The cast compiles only where the full definition of T is visible, so a getter that converts
    // needs the concrete class's header here, while one that returns the concrete pointer gets by
    // with a forward declaration. The result points at the Base part of the object, whose address
    // may differ from the member's, so the two must not be swapped through an untyped pointer.
    return member != nullptr ? static_cast<Base*>(member) : nullptr;
}

// A member of the sub-application's control; null while there is no control.
template <class T> T* sewWinOfControl(CUICSewApp* app, T* (CUICSewControl::*getter)() const)
{
    // Read once into a local, so the test and the call below use the same pointer. T is deduced
    // from the getter passed in, which must be const, take no arguments and return a pointer.
    CUICSewControl* control = app->getControl();
    return control != nullptr ? (control->*getter)() : nullptr;
}

} // namespace

// Only stores the pointer and calls nothing on it, so a window can be constructed before the
// sub-application has its control or models. The sub-application must outlive the window, since
// every getter goes through this pointer.
CUICSewWin::CUICSewWin(CUICSewApp* app) : m_app(app) {}

CUICSewWin::~CUICSewWin() = default;

UICI::CUIParamAdapter* CUICSewWin::getParameter(int parameterId)
{
    // The parameter cache must already exist when a layout asks for an adapter; unlike a missing
    // control, a missing cache does not turn into a null result.
    return m_app->getParameters()->getParamAdapter(parameterId);
}

UICI::IUIAction* CUICSewWin::getActionAddPatternToPersonalProgram() const
{
    return sewWinAs<UICI::IUIAction>(m_app->getActionAddPatternToPersonalProgram());
}

UICI::IUIAction* CUICSewWin::getActionEscape() const
{
    return sewWinAs<UICI::IUIAction>(m_app->getActionEscape());
}

UICUtil::CUIActionInvokeSYMModeFactory* CUICSewWin::getSYMModeFactory() const
{
    return m_app->getSYMModeFactory();
}

UICI::IUIAction* CUICSewWin::getActionModeDeleteCombination() const
{
    return sewWinAs<UICI::IUIAction>(m_app->getActionModeDeleteCombination());
}

UICI::IUIAction* CUICSewWin::getActionModeLoadNewCombination() const
{
    return sewWinAs<UICI::IUIAction>(m_app->getActionModeLoadNewCombination());
}

UICI::IUIAction* CUICSewWin::getActionModeOverwriteCombination() const
{
    return sewWinAs<UICI::IUIAction>(m_app->getActionModeOverwriteCombination());
}

UICUtil::CUIActionParamApplyAndSave* CUICSewWin::getActionParamApplyAndSave() const
{
    return m_app->getActionParamApplyAndSave();
}

UICUtil::CUIActionParamRevertAndSave* CUICSewWin::getActionParamRevertAndSave() const
{
    return m_app->getActionParamRevertAndSave();
}

CUIActionSewRemoveAllPatterns* CUICSewWin::getActionRemoveAllPatterns() const
{
    return m_app->getActionRemoveAllPatterns();
}

CUIActionSewRemovePattern* CUICSewWin::getActionRemovePattern() const
{
    return m_app->getActionRemovePattern();
}

UICI::IUIAction* CUICSewWin::getActionRemovePatternFromPersonalProgram() const
{
    return sewWinAs<UICI::IUIAction>(m_app->getActionRemovePatternFromPersonalProgram());
}

UICI::IUIAction* CUICSewWin::getActionResetStitchSettings() const
{
    return sewWinAs<UICI::IUIAction>(m_app->getActionResetStitchSettings());
}

UICI::IUIAction* CUICSewWin::getActionRewindToStart() const
{
    return sewWinAs<UICI::IUIAction>(m_app->getActionRewindToStart());
}

UICUtil::CUIActionSaveRestoreParams* CUICSewWin::getActionSaveRestoreParams() const
{
    return m_app->getActionSaveRestoreParams();
}

UICI::IUIAction* CUICSewWin::getActionSaveStitchSettings() const
{
    return sewWinAs<UICI::IUIAction>(m_app->getActionSaveStitchSettings());
}

UICUtil::CUIManualIncrementEncoder::CMIEMapAction* CUICSewWin::getMIEMapAction() const
{
    return m_app->getMIEMapAction();
}

UICUtil::CUIStorageDeviceCatalog* CUICSewWin::getCatalogMyCombination() const
{
    // Null has two possible causes that the caller cannot tell apart: there is no control, or the
    // control returned null for the catalog.
    return sewWinOfControl(m_app, &CUICSewControl::getCatalogMyCombination);
}

CUICSewControl::CModelFileAction* CUICSewWin::getModelFileAction() const
{
    // The returned type is nested in CUICSewControl and cannot be forward declared on its own,
    // which is why the window's header includes the control's header.
    return sewWinOfControl(m_app, &CUICSewControl::getModelFileAction);
}

CUICSewModelHasLengthControlFeature* CUICSewWin::getModelHasLengthControlFeature() const
{
    return m_app->getModelHasLengthControlFeature();
}

CUICSewControl::CModelIsCombiModified* CUICSewWin::getModelIsCombiModified() const
{
    return sewWinOfControl(m_app, &CUICSewControl::getModelIsCombiModified);
}

CUICSewModelIsManualSegmentFeatureActive* CUICSewWin::getModelIsManualSegmentFeatureActive() const
{
    return m_app->getModelIsManualSegmentFeatureActive();
}

CUICSewControl::CModelIsPersonalStitchSelected* CUICSewWin::getModelIsPersonalStitchSelected() const
{
    return sewWinOfControl(m_app, &CUICSewControl::getModelIsPersonalStitchSelected);
}

UIF::CUIFValueModel* CUICSewWin::getModelValue() const
{
    return sewWinAs<UIF::CUIFValueModel>(m_app->getModelValue());
}

CUICSewControl::CModelPatternSelectionType* CUICSewWin::getModelPatternSelectionType() const
{
    return sewWinOfControl(m_app, &CUICSewControl::getModelPatternSelectionType);
}

UICUtil::CUIStorageDeviceCatalog* CUICSewWin::getCatalogPersonal() const
{
    return sewWinOfControl(m_app, &CUICSewControl::getCatalogPersonal);
}

UIF::CUIFPresentationModel* CUICSewWin::getModelPositionAtCombiBegin() const
{
    return sewWinAs<UIF::CUIFPresentationModel>(m_app->getModelPositionAtCombiBegin());
}

CUICSewModelPresserFootWarning* CUICSewWin::getModelPresserFootWarning() const
{
    return m_app->getModelPresserFootWarning();
}

UIF::CUIFPresentationModel* CUICSewWin::getModelRecommendedPresserFootAlert() const
{
    return sewWinAs<UIF::CUIFPresentationModel>(m_app->getModelRecommendedPresserFootAlert());
}

UICUtil::CUIModelSYMRunMode* CUICSewWin::getModelSYMRunMode() const
{
    return m_app->getModelSYMRunMode();
}

UICUtil::CUIModelSYMSubMode* CUICSewWin::getModelSYMSubMode() const
{
    return m_app->getModelSYMSubMode();
}

CUICSewModelSecuritySelected* CUICSewWin::getModelSecuritySelected() const
{
    return m_app->getModelSecuritySelected();
}

UICUtil::CUIStorageDeviceCatalog* CUICSewWin::getCatalogStitches() const
{
    return sewWinOfControl(m_app, &CUICSewControl::getCatalogStitches);
}

CUICSewModelStitchLength* CUICSewWin::getModelStitchLength() const
{
    return m_app->getModelStitchLength();
}

CUICSewStitchSnapshotCombination* CUICSewWin::getStitchSnapshotCombination() const
{
    // Comes from the control, while the stitch length and width models come from the
    // sub-application. Without a control this is null even if those two are not, so a layout using
    // all three must test each one.
    return sewWinOfControl(m_app, &CUICSewControl::getStitchSnapshotCombination);
}

CUICSewModelStitchWidth* CUICSewWin::getModelStitchWidth() const
{
    return m_app->getModelStitchWidth();
}

UICUtil::CUIModelText* CUICSewWin::getModelText() const
{
    return sewWinOfControl(m_app, &CUICSewControl::getModelText);
}

CUICSewControl* CUICSewWin::getControl() const
{
    // The same pointer sewWinOfControl tests, handed out untested: callers must check for null
    // before using it.
    return m_app->getControl();
}

UICUtil::CUIVFMActionDelegator* CUICSewWin::getVFMActionDelegator() const
{
    return m_app->getVFMActionDelegator();
}

} // namespace UICSew
