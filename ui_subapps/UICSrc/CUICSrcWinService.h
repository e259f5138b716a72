// The logic half of the service windows (the service screen and the production-test screen):
// what their generated build functions bind to their widgets. The getters hand out what the
// service sub-application owns (null before its createThings); the create operations make new
// objects that belong to the caller. The window logic itself owns the screen's trace log and one
// list of the service scripts ("*.xml" of "servicescripts.zip"), made on the first request and
// shared by every widget that shows it. Window thread.
#pragma once

#include "ui_utilities/UICI/IUIWinAdapter.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"
#include "ui_utilities/UICUtil/CUIModelKeyState.h"

#include <cstdint>

namespace UIF
{
class CUIFPresentationModel;
class CUIFValueModel;
} // namespace UIF

namespace UICI
{
class IUIAction;
}

namespace UICEby
{
class CUIActionEbyCalibrate;
class CUICEbyModelHoop;
} // namespace UICEby

namespace UICUtil
{
class CUIActionAlterParameterFactory;
class CUIActionInvokeSYMModeFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIActionParamResetAllToFactory;
class CUIModelFileContainer;
class CUIModelObservables;
class CUIModelSYMSubMode;
class CUIStorageDeviceCatalog;
class CUITraceLog;
class CUIVFMActionDelegator;
} // namespace UICUtil

namespace UICSrc
{

class CUIActionPTMode;
class CUIActionSrcCommand;
class CUIActionSrcMode;
class CUICSrcApp;

class CUICSrcWinService : public UICI::IUIWinAdapter
{
public:
    static constexpr const char* kScriptContainer = "servicescripts.zip";
    static constexpr const char* kScriptPattern = "*.xml";

    // Makes the trace log and creates its things. A null sub-application is a broken
    // invariant.
    explicit CUICSrcWinService(CUICSrcApp* app);
    // Terminates the trace log and releases the shared script list.
    ~CUICSrcWinService() override;

    // The sub-application's adapter of the id (one per id).
    UICI::CUIParamAdapter* getParameter(int id) override;

    // ---- from the sub-application
    UICUtil::CUIActionAlterParameterFactory* getAlterParameterFactory() const;
    UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const;
    UICEby::CUIActionEbyCalibrate* getActionCalibrate() const;
    UICUtil::CUIActionInvokeSYMModeFactory* getSYMModeFactory() const;
    UICI::IUIAction* getActionPTUserCancelConfirmation() const;
    UICI::IUIAction* getActionPTUserOKConfirmation() const;
    UIF::CUIFPresentationModel* getModelPTUserCancelConfirmation() const;
    UIF::CUIFPresentationModel* getModelPTUserOKConfirmation() const;
    UICUtil::CUIActionParamResetAllToFactory* getActionParamResetAllToFactory4() const;
    UICUtil::CUIActionParamResetAllToFactory* getActionParamResetAllToFactory8() const;
    UICUtil::CUIActionParamResetAllToFactory* getActionParamResetAllToFactory16() const;
    UICUtil::CUIActionParamResetAllToFactory* getActionParamResetAllToFactory12() const;
    UICUtil::CUIActionParamClearSettings* getActionParamClearSettings() const;
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* getMIEMapAction() const;
    UIF::CUIFValueModel* getModelZLTDirection() const;
    UIF::CUIFPresentationModel* getModelFootControlKickBack() const;
    UIF::CUIFValueModel* getModelFootControlPosition() const;
    UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const;
    UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const;
    // The script runner's status line.
    UIF::CUIFPresentationModel* getScriptRunner() const;
    UIF::CUIFValueModel* getModelStartStep() const;
    UIF::CUIFValueModel* getModelStartStop() const;
    UIF::CUIFValueModel* getModelState() const;
    UIF::CUIFValueModel* getModelStep() const;
    // The stitch listing of the sub-application's sewing control.
    UICUtil::CUIStorageDeviceCatalog* getCatalogStitches() const;
    static UICEby::CUICEbyModelHoop* getModelHoop();
    UIF::CUIFValueModel* getModelPTStatus(int testId) const;

    // ---- new objects for the caller (null where the sub-application has no factory yet)
    CUIActionSrcMode* createActionSrcMode(int subMode) const;
    CUIActionSrcCommand* createActionSrcCommand(int command) const;
    CUIActionPTMode* createActionPTMode(int subMode) const;
    UICUtil::CUIModelKeyState* createModelKeyStateByKey(uint16_t keyCode) const;
    UICUtil::CUIModelKeyState* createModelKeyStateByFunction(int virtualFunction) const;
    static UICUtil::CUIModelObservables* createModelObservables();
    // A new list over the container and "*.xml" with one reference for the caller.
    static UICUtil::CUIModelFileContainer* createFileListModel(const char* container);

    // ---- owned here
    // Made on the first call, the same afterwards.
    UICUtil::CUIModelFileContainer* getScriptFileList();
    UICUtil::CUITraceLog* getTraceLog() const { return m_traceLog; }

    CUICSrcApp* getApp() const { return m_app; }

private:
    CUICSrcApp* m_app;
    UICUtil::CUIModelFileContainer* m_scriptFileList = nullptr;
    UICUtil::CUITraceLog* m_traceLog = nullptr;
};

} // namespace UICSrc
