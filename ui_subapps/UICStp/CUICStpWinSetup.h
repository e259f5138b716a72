// The logic half of the setup screen: what the generated setup window binds its widgets to. The
// getters hand out the members of the setup sub-application (null before its createThings); the
// "create" operations make a new object for their caller. The parameters the screen shows come
// from the sub-application's parameter cache, so that every setup page shares one adapter per
// parameter.
//
// The window logic owns the screen's trace log (made and created with it) and the model of the
// number of personal sewing entries, made on the first request. That model counts again before
// every draw of a widget bound to it, and the count blocks the window thread while the
// "Personal" device is opened and counted (the blocking catalog waits without a time-out).
// Window thread.
#pragma once

#include "ui_framework/UIF/CUIFValueModel.h"
#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

namespace UICEby
{
class CUIActionEbyCalibrate;
class CUICEbyModelHoop;
} // namespace UICEby

namespace UICSrc
{
class CUICSrcModelStartStop;
class CUICSrcModelState;
} // namespace UICSrc

namespace UICUtil
{
class CUIActionAlterParameterFactory;
class CUIActionInvokeSYMModeFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIModel332ColorPalette;
class CUIModelFileContainer;
class CUIModelResetToFactory;
class CUIModelValue;
class CUIStorageDeviceCatalog;
class CUITraceLog;
class CUIVFMActionDelegator;
} // namespace UICUtil

namespace UIF
{
class CUIFPresentationModel;
}

namespace UICI
{
class IUIAction;
}

namespace UICStp
{

class CUICStpApp;
class CUIActionStpDeletePersonalSewingProgram;

class CUICStpWinSetup : public UICI::IUIWinAdapter
{
public:
    // The number of personal sewing entries: the saved combinations of "MyCombination" (the
    // entries with a thumbnail, as the catalog's filter result counts them) and the entries of
    // "Personal" in all its folders. Counted again in prepareDraw, which notifies nobody: the
    // widget being drawn reads the new count. Enabled while the count is not 0.
    class CModelNrOfPersonalSewingEntries : public UIF::CUIFValueModel
    {
    public:
        // The catalogs are not owned; a null one counts nothing. The "Personal" catalog is not
        // read: its device is counted through a blocking catalog of its own.
        CModelNrOfPersonalSewingEntries(UICUtil::CUIStorageDeviceCatalog* personal,
                                        UICUtil::CUIStorageDeviceCatalog* myCombination);

        float getValue() override { return static_cast<float>(m_count); }
        bool isEnabled() override { return m_count != 0; }
        void prepareDraw(UIF::CUIFWidget* widget) override;

    private:
        int m_count = 0;
        UICUtil::CUIStorageDeviceCatalog* m_myCombination;
        UICUtil::CUIStorageDeviceCatalog* m_personal;
    };

    // The sub-application is not owned; a null one is a broken invariant.
    explicit CUICStpWinSetup(CUICStpApp* app);
    ~CUICStpWinSetup() override;

    // The setup sub-application's adapter of the id.
    UICI::CUIParamAdapter* getParameter(int id) override;

    UICUtil::CUIActionAlterParameterFactory* getAlterParameterFactory() const;
    UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const;
    UICEby::CUIActionEbyCalibrate* getActionCalibrate() const;
    CUIActionStpDeletePersonalSewingProgram* getActionDeletePersonalSewingProgram() const;
    UICUtil::CUIActionInvokeSYMModeFactory* getSYMModeFactory() const;
    UICUtil::CUIActionParamClearSettings* getActionParamClearSettings() const;
    UICUtil::CUIStorageDeviceCatalog* getCatalogMyDesign() const;
    UICUtil::CUIStorageDeviceCatalog* getCatalogEbyPCCard() const;
    UICUtil::CUIStorageDeviceCatalog* getCatalogMyCombination() const;
    UICUtil::CUIStorageDeviceCatalog* getCatalogPersonal() const;
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* getMIEMapAction() const;
    UIF::CUIFPresentationModel* getModelCalibrateAllowed() const;
    UICEby::CUICEbyModelHoop* getModelHoop() const;
    UICUtil::CUIModelValue* getModelValue() const;
    UICUtil::CUIModelResetToFactory* getModelResetToFactory() const;
    UICUtil::CUIModelValue* getModelValue2() const;
    UICSrc::CUICSrcModelStartStop* getModelStartStop() const;
    UICSrc::CUICSrcModelState* getModelState() const;
    UICUtil::CUITraceLog* getTraceLog() const { return m_traceLog; }
    UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const;

    // New objects; the caller takes the first reference. The change action lets the user edit
    // the welcome text (TAV_WELCOME_TEXT) in a text-entry box.
    UICI::IUIAction* createActionChangeParam() const;
    // A run-mode action for Setup with the sub-mode; null before the sub-application's
    // createThings.
    UICI::IUIAction* createActionInvokeSYMMode(int subMode) const;
    UICUtil::CUIModel332ColorPalette* createModel332ColorPalette() const;
    // The member list of the container's scripts ("*.xml"), in run mode (selecting a script
    // runs it, or stops it while it runs), holding one reference that the caller takes over.
    UICUtil::CUIModelFileContainer* createFileListModel(const char* container) const;

    // The count model: made on the first call with the sub-application's catalogs and kept
    // (one reference) until the window logic goes; the same model afterwards.
    CModelNrOfPersonalSewingEntries* createModelNrOfPersonalSewingEntries();

    CUICStpApp* getApp() const { return m_app; }

private:
    CUICStpApp* m_app;
    UICUtil::CUITraceLog* m_traceLog = nullptr;
    UIF::TUIFRef<CModelNrOfPersonalSewingEntries> m_countModel;
};

} // namespace UICStp
