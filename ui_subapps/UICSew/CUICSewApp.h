// The logic of the sewing sub-application, shared by the sewing and the stitch-regulator frames
// (each frame is an instance of its own, with its own control and members): it makes and owns
// everything the sewing screens bind that does not belong to one window - the sewing control,
// the sewing actions and models, the run-mode and sub-mode models, the key delegator and the
// encoder map action, the fabric advisor with the action that shows its dialog, and a plain value
// model (0 to 1). createThings makes the members in a fixed order and adds each to the children,
// which the frame then creates, initialises and terminates; the getters answer null before
// createThings and after the things terminated.
//
// The plain value model is 1 after activate and after deactivate and 0 after enterRunMode, which
// also hands the run mode and the sub-mode to their models (each tells its observers only of a
// change). The frames select their stitch category before enterRunMode and build and close their
// windows after activate and deactivate. The sub-application's own statechart is the base's and
// it handles no bus message. Window thread.
#pragma once

#include "ui_utilities/UICUtil/CUISubAppLogic.h"

namespace UICUtil
{
class CUIActionParamApplyAndSave;
class CUIActionParamRevertAndSave;
class CUIActionSaveRestoreParams;
class CUIModelSYMRunMode;
class CUIModelSYMSubMode;
class CUIModelValue;
} // namespace UICUtil

namespace UICSew
{

class CUIActionSewAddPatternToPersonalProgram;
class CUIActionSewClearStitchSettings;
class CUIActionSewEscape;
class CUIActionSewModeDeleteCombination;
class CUIActionSewModeLoadNewCombination;
class CUIActionSewModeOverwriteCombination;
class CUIActionSewRemoveAllPatterns;
class CUIActionSewRemovePattern;
class CUIActionSewRemovePatternFromPersonalProgram;
class CUIActionSewResetStitchSettings;
class CUIActionSewRewindToStart;
class CUIActionSewSaveStitchSettings;
class CUIActionSewShowFabrisor;
class CUICSewControl;
class CUICSewFabrisor;
class CUICSewModelHasLengthControlFeature;
class CUICSewModelIsManualSegmentFeatureActive;
class CUICSewModelPositionAtCombiBegin;
class CUICSewModelPresserFootWarning;
class CUICSewModelRecommendedPresserFootAlert;
class CUICSewModelSecuritySelected;
class CUICSewModelStitchLength;
class CUICSewModelStitchWidth;

class CUICSewApp : public UICUtil::CUISubAppLogic
{
public:
    explicit CUICSewApp(OMThread* thread);
    ~CUICSewApp() override;

    const char* getName() const override { return "UISubAppSewing"; }
    // The members in their order, each added to the children; false (nothing made) when the
    // run-mode factory cannot be made.
    bool createThings() override;
    // The children end; the getters answer null afterwards.
    void terminateThings() override;
    // The plain value model to 1; the handle is released.
    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    // The run mode and the sub-mode to their models, then the plain value model to 0.
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;

    // getMIEMapAction, getSYMModeFactory and getVFMActionDelegator are CUISubAppLogic's.
    UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const
    {
        return m_paramApplyAndSave;
    }
    UICUtil::CUIActionParamRevertAndSave* getActionParamRevertAndSave() const
    {
        return m_paramRevertAndSave;
    }
    UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const
    {
        return m_saveRestoreParams;
    }
    CUIActionSewAddPatternToPersonalProgram* getActionAddPatternToPersonalProgram() const
    {
        return m_addPatternToPersonalProgram;
    }
    CUIActionSewClearStitchSettings* getActionClearStitchSettings() const
    {
        return m_clearStitchSettings;
    }
    CUIActionSewEscape* getActionEscape() const { return m_escape; }
    CUIActionSewModeDeleteCombination* getActionModeDeleteCombination() const
    {
        return m_modeDeleteCombination;
    }
    CUIActionSewModeLoadNewCombination* getActionModeLoadNewCombination() const
    {
        return m_modeLoadNewCombination;
    }
    CUIActionSewModeOverwriteCombination* getActionModeOverwriteCombination() const
    {
        return m_modeOverwriteCombination;
    }
    CUIActionSewRemoveAllPatterns* getActionRemoveAllPatterns() const
    {
        return m_removeAllPatterns;
    }
    CUIActionSewRemovePattern* getActionRemovePattern() const { return m_removePattern; }
    CUIActionSewRemovePatternFromPersonalProgram* getActionRemovePatternFromPersonalProgram() const
    {
        return m_removePatternFromPersonalProgram;
    }
    CUIActionSewResetStitchSettings* getActionResetStitchSettings() const
    {
        return m_resetStitchSettings;
    }
    CUIActionSewRewindToStart* getActionRewindToStart() const { return m_rewindToStart; }
    CUIActionSewSaveStitchSettings* getActionSaveStitchSettings() const
    {
        return m_saveStitchSettings;
    }
    CUIActionSewShowFabrisor* getActionShowFabrisor() const { return m_showFabrisor; }
    CUICSewControl* getControl() const { return m_control; }
    CUICSewFabrisor* getFabrisor() const { return m_fabrisor; }
    CUICSewModelHasLengthControlFeature* getModelHasLengthControlFeature() const
    {
        return m_hasLengthControlFeature;
    }
    CUICSewModelIsManualSegmentFeatureActive* getModelIsManualSegmentFeatureActive() const
    {
        return m_isManualSegmentFeatureActive;
    }
    CUICSewModelPositionAtCombiBegin* getModelPositionAtCombiBegin() const
    {
        return m_positionAtCombiBegin;
    }
    CUICSewModelPresserFootWarning* getModelPresserFootWarning() const
    {
        return m_presserFootWarning;
    }
    CUICSewModelRecommendedPresserFootAlert* getModelRecommendedPresserFootAlert() const
    {
        return m_recommendedPresserFootAlert;
    }
    CUICSewModelSecuritySelected* getModelSecuritySelected() const { return m_securitySelected; }
    CUICSewModelStitchLength* getModelStitchLength() const { return m_stitchLength; }
    CUICSewModelStitchWidth* getModelStitchWidth() const { return m_stitchWidth; }
    UICUtil::CUIModelSYMRunMode* getModelSYMRunMode() const { return m_runModeModel; }
    UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const { return m_subModeModel; }
    UICUtil::CUIModelValue* getModelValue() const { return m_modelValue; }

private:
    void forgetMembers();

    CUICSewControl* m_control = nullptr;
    CUIActionSewAddPatternToPersonalProgram* m_addPatternToPersonalProgram = nullptr;
    CUIActionSewRemovePatternFromPersonalProgram* m_removePatternFromPersonalProgram = nullptr;
    CUIActionSewModeOverwriteCombination* m_modeOverwriteCombination = nullptr;
    CUIActionSewModeLoadNewCombination* m_modeLoadNewCombination = nullptr;
    CUIActionSewModeDeleteCombination* m_modeDeleteCombination = nullptr;
    CUIActionSewEscape* m_escape = nullptr;
    CUIActionSewRemovePattern* m_removePattern = nullptr;
    CUIActionSewRemoveAllPatterns* m_removeAllPatterns = nullptr;
    UICUtil::CUIActionParamApplyAndSave* m_paramApplyAndSave = nullptr;
    UICUtil::CUIActionParamRevertAndSave* m_paramRevertAndSave = nullptr;
    CUICSewModelSecuritySelected* m_securitySelected = nullptr;
    CUICSewModelPresserFootWarning* m_presserFootWarning = nullptr;
    CUICSewModelRecommendedPresserFootAlert* m_recommendedPresserFootAlert = nullptr;
    CUICSewModelPositionAtCombiBegin* m_positionAtCombiBegin = nullptr;
    UICUtil::CUIModelSYMSubMode* m_subModeModel = nullptr;
    UICUtil::CUIModelSYMRunMode* m_runModeModel = nullptr;
    CUICSewModelStitchWidth* m_stitchWidth = nullptr;
    CUICSewModelStitchLength* m_stitchLength = nullptr;
    UICUtil::CUIActionSaveRestoreParams* m_saveRestoreParams = nullptr;
    CUICSewModelHasLengthControlFeature* m_hasLengthControlFeature = nullptr;
    CUICSewModelIsManualSegmentFeatureActive* m_isManualSegmentFeatureActive = nullptr;
    CUIActionSewRewindToStart* m_rewindToStart = nullptr;
    CUIActionSewSaveStitchSettings* m_saveStitchSettings = nullptr;
    CUIActionSewResetStitchSettings* m_resetStitchSettings = nullptr;
    CUIActionSewClearStitchSettings* m_clearStitchSettings = nullptr;
    CUICSewFabrisor* m_fabrisor = nullptr;
    CUIActionSewShowFabrisor* m_showFabrisor = nullptr;
    UICUtil::CUIModelValue* m_modelValue = nullptr;
};

} // namespace UICSew
