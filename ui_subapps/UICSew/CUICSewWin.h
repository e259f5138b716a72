// The logic half of every window of the sewing sub-application (the sewing screen and the
// stitch-regulator window): what their generated layouts bind their widgets to. It owns nothing:
// each getter asks the sub-application, or the sub-application's sewing control, again on every
// call, so a layout built before the sub-application created its things gets null for all of
// them. Where a layout needs an interface (an action, a value or presentation model) the getter
// converts to it, null staying null. Every window of one sub-application shares that
// sub-application's parameter cache, so a parameter id has one adapter for all of them. The
// layout class implements close. Window thread.
#pragma once

#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

namespace UIF
{
class CUIFPresentationModel;
class CUIFValueModel;
} // namespace UIF

namespace UICI
{
class IUIAction;
}

namespace UICUtil
{
class CUIActionInvokeSYMModeFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamRevertAndSave;
class CUIActionSaveRestoreParams;
class CUIModelSYMRunMode;
class CUIModelSYMSubMode;
class CUIModelText;
class CUIStorageDeviceCatalog;
class CUIVFMActionDelegator;
} // namespace UICUtil

namespace UICSew
{

class CUIActionSewRemoveAllPatterns;
class CUIActionSewRemovePattern;
class CUICSewApp;
class CUICSewModelHasLengthControlFeature;
class CUICSewModelIsManualSegmentFeatureActive;
class CUICSewModelPresserFootWarning;
class CUICSewModelSecuritySelected;
class CUICSewModelStitchLength;
class CUICSewModelStitchWidth;
class CUICSewStitchSnapshotCombination;

class CUICSewWin : public UICI::IUIWinAdapter
{
public:
    // The sub-application is not owned and not checked here: the layouts check it.
    explicit CUICSewWin(CUICSewApp* app);
    ~CUICSewWin() override;

    // The adapter of the id from the sub-application's parameter cache.
    UICI::CUIParamAdapter* getParameter(int parameterId) override;

    UICI::IUIAction* getActionAddPatternToPersonalProgram() const;
    UICI::IUIAction* getActionEscape() const;
    UICUtil::CUIActionInvokeSYMModeFactory* getSYMModeFactory() const;
    UICI::IUIAction* getActionModeDeleteCombination() const;
    UICI::IUIAction* getActionModeLoadNewCombination() const;
    UICI::IUIAction* getActionModeOverwriteCombination() const;
    UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const;
    UICUtil::CUIActionParamRevertAndSave* getActionParamRevertAndSave() const;
    CUIActionSewRemoveAllPatterns* getActionRemoveAllPatterns() const;
    CUIActionSewRemovePattern* getActionRemovePattern() const;
    UICI::IUIAction* getActionRemovePatternFromPersonalProgram() const;
    UICI::IUIAction* getActionResetStitchSettings() const;
    UICI::IUIAction* getActionRewindToStart() const;
    UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const;
    UICI::IUIAction* getActionSaveStitchSettings() const;
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* getMIEMapAction() const;
    UICUtil::CUIStorageDeviceCatalog* getCatalogMyCombination() const;
    CUICSewControl::CModelFileAction* getModelFileAction() const;
    CUICSewModelHasLengthControlFeature* getModelHasLengthControlFeature() const;
    CUICSewControl::CModelIsCombiModified* getModelIsCombiModified() const;
    CUICSewModelIsManualSegmentFeatureActive* getModelIsManualSegmentFeatureActive() const;
    CUICSewControl::CModelIsPersonalStitchSelected* getModelIsPersonalStitchSelected() const;
    UIF::CUIFValueModel* getModelValue() const;
    CUICSewControl::CModelPatternSelectionType* getModelPatternSelectionType() const;
    UICUtil::CUIStorageDeviceCatalog* getCatalogPersonal() const;
    UIF::CUIFPresentationModel* getModelPositionAtCombiBegin() const;
    CUICSewModelPresserFootWarning* getModelPresserFootWarning() const;
    UIF::CUIFPresentationModel* getModelRecommendedPresserFootAlert() const;
    UICUtil::CUIModelSYMRunMode* getModelSYMRunMode() const;
    UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const;
    CUICSewModelSecuritySelected* getModelSecuritySelected() const;
    UICUtil::CUIStorageDeviceCatalog* getCatalogStitches() const;
    CUICSewModelStitchLength* getModelStitchLength() const;
    CUICSewStitchSnapshotCombination* getStitchSnapshotCombination() const;
    CUICSewModelStitchWidth* getModelStitchWidth() const;
    UICUtil::CUIModelText* getModelText() const;
    CUICSewControl* getControl() const;
    UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const;

    CUICSewApp* getApp() const { return m_app; }

private:
    CUICSewApp* m_app;
};

} // namespace UICSew
