#include "ui_subapps/UICSrc/CUICSrcWinService.h"

#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_subapps/UICSew/CUICSewControl.h"
#include "ui_subapps/UICSrc/CUIActionSrc.h"
#include "ui_subapps/UICSrc/CUICSrcApp.h"
#include "ui_subapps/UICSrc/CUICSrcModelFootControlKickBack.h"
#include "ui_subapps/UICSrc/CUICSrcModelFootControlPosition.h"
#include "ui_subapps/UICSrc/CUICSrcModelPTStatusFactory.h"
#include "ui_subapps/UICSrc/CUICSrcModelState.h"
#include "ui_subapps/UICSrc/CUICSrcModelZLTDirection.h"
#include "ui_subapps/UICSrc/CUICSrcPTUserConfirmationFactory.h"
#include "ui_subapps/UICSrc/CUICSrcScriptRunner.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/CUIModelFileContainer.h"
#include "ui_utilities/UICUtil/CUIModelObservables.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"

namespace UICSrc
{

CUICSrcWinService::CUICSrcWinService(CUICSrcApp* app) : m_app(app)
{
    TCSI_ASSERT_TEXT(app != nullptr, "the service window logic needs its sub-application");
    m_traceLog = new UICUtil::CUITraceLog();
    // The log holds itself from here until terminate.
    m_traceLog->createThings();
}

CUICSrcWinService::~CUICSrcWinService()
{
    m_traceLog->terminate();
    m_traceLog = nullptr;
    if (m_scriptFileList != nullptr)
        m_scriptFileList->release();
    m_scriptFileList = nullptr;
}

UICI::CUIParamAdapter* CUICSrcWinService::getParameter(int id)
{
    return m_app->getParameters()->getParamAdapter(id);
}

UICUtil::CUIActionAlterParameterFactory* CUICSrcWinService::getAlterParameterFactory() const
{
    return m_app->getAlterParameterFactory();
}

UICUtil::CUIActionParamApplyAndSave* CUICSrcWinService::getActionParamApplyAndSave() const
{
    return m_app->getActionParamApplyAndSave();
}

UICEby::CUIActionEbyCalibrate* CUICSrcWinService::getActionCalibrate() const
{
    return m_app->getActionCalibrate();
}

UICUtil::CUIActionInvokeSYMModeFactory* CUICSrcWinService::getSYMModeFactory() const
{
    return m_app->getSYMModeFactory();
}

UICI::IUIAction* CUICSrcWinService::getActionPTUserCancelConfirmation() const
{
    auto* factory = m_app->getPTUserConfirmationFactory();
    return factory != nullptr ? factory->getActionPTUserCancelConfirmation() : nullptr;
}

UICI::IUIAction* CUICSrcWinService::getActionPTUserOKConfirmation() const
{
    auto* factory = m_app->getPTUserConfirmationFactory();
    return factory != nullptr ? factory->getActionPTUserOKConfirmation() : nullptr;
}

UIF::CUIFPresentationModel* CUICSrcWinService::getModelPTUserCancelConfirmation() const
{
    auto* factory = m_app->getPTUserConfirmationFactory();
    return factory != nullptr ? factory->getModelPTUserCancelConfirmation() : nullptr;
}

UIF::CUIFPresentationModel* CUICSrcWinService::getModelPTUserOKConfirmation() const
{
    auto* factory = m_app->getPTUserConfirmationFactory();
    return factory != nullptr ? factory->getModelPTUserOKConfirmation() : nullptr;
}

UICUtil::CUIActionParamResetAllToFactory*
CUICSrcWinService::getActionParamResetAllToFactory4() const
{
    return m_app->getActionParamResetAllToFactory4();
}

UICUtil::CUIActionParamResetAllToFactory*
CUICSrcWinService::getActionParamResetAllToFactory8() const
{
    return m_app->getActionParamResetAllToFactory8();
}

UICUtil::CUIActionParamResetAllToFactory*
CUICSrcWinService::getActionParamResetAllToFactory16() const
{
    return m_app->getActionParamResetAllToFactory16();
}

UICUtil::CUIActionParamResetAllToFactory*
CUICSrcWinService::getActionParamResetAllToFactory12() const
{
    return m_app->getActionParamResetAllToFactory12();
}

UICUtil::CUIActionParamClearSettings* CUICSrcWinService::getActionParamClearSettings() const
{
    return m_app->getActionParamClearSettings();
}

UICUtil::CUIManualIncrementEncoder::CMIEMapAction* CUICSrcWinService::getMIEMapAction() const
{
    return m_app->getMIEMapAction();
}

UIF::CUIFValueModel* CUICSrcWinService::getModelZLTDirection() const
{
    return m_app->getModelZLTDirection();
}

UIF::CUIFPresentationModel* CUICSrcWinService::getModelFootControlKickBack() const
{
    return m_app->getModelFootControlKickBack();
}

UIF::CUIFValueModel* CUICSrcWinService::getModelFootControlPosition() const
{
    return m_app->getModelFootControlPosition();
}

UICUtil::CUIModelSYMSubMode* CUICSrcWinService::getModelSYMSubMode() const
{
    return m_app->getModelSYMSubMode();
}

UICUtil::CUIVFMActionDelegator* CUICSrcWinService::getVFMActionDelegator() const
{
    return m_app->getVFMActionDelegator();
}

UIF::CUIFPresentationModel* CUICSrcWinService::getScriptRunner() const
{
    return m_app->getScriptRunner();
}

UIF::CUIFValueModel* CUICSrcWinService::getModelStartStep() const
{
    return m_app->getModelStartStep();
}

UIF::CUIFValueModel* CUICSrcWinService::getModelStartStop() const
{
    return m_app->getModelStartStop();
}

UIF::CUIFValueModel* CUICSrcWinService::getModelState() const
{
    return m_app->getModelState();
}

UIF::CUIFValueModel* CUICSrcWinService::getModelStep() const
{
    return m_app->getModelStep();
}

UICUtil::CUIStorageDeviceCatalog* CUICSrcWinService::getCatalogStitches() const
{
    UICSew::CUICSewControl* control = m_app->getControl();
    return control != nullptr ? control->getCatalogStitches() : nullptr;
}

UICEby::CUICEbyModelHoop* CUICSrcWinService::getModelHoop()
{
    return UICEby::CUICEbyModelHoop::getInstance();
}

UIF::CUIFValueModel* CUICSrcWinService::getModelPTStatus(int testId) const
{
    CUICSrcModelPTStatusFactory* factory = m_app->getPTStatusFactory();
    return factory != nullptr ? factory->getModelPTStatus(testId) : nullptr;
}

CUIActionSrcMode* CUICSrcWinService::createActionSrcMode(int subMode) const
{
    return new CUIActionSrcMode(subMode);
}

CUIActionSrcCommand* CUICSrcWinService::createActionSrcCommand(int command) const
{
    return new CUIActionSrcCommand(command);
}

CUIActionPTMode* CUICSrcWinService::createActionPTMode(int subMode) const
{
    return new CUIActionPTMode(subMode);
}

UICUtil::CUIModelKeyState* CUICSrcWinService::createModelKeyStateByKey(uint16_t keyCode) const
{
    auto* factory = m_app->getKeyStateFactory();
    return factory != nullptr ? factory->createByKey(keyCode) : nullptr;
}

UICUtil::CUIModelKeyState*
CUICSrcWinService::createModelKeyStateByFunction(int virtualFunction) const
{
    auto* factory = m_app->getKeyStateFactory();
    return factory != nullptr ? factory->createByFunction(virtualFunction) : nullptr;
}

UICUtil::CUIModelObservables* CUICSrcWinService::createModelObservables()
{
    return new UICUtil::CUIModelObservables(nullptr);
}

UICUtil::CUIModelFileContainer* CUICSrcWinService::createFileListModel(const char* container)
{
    auto* list =
        new UICUtil::CUIModelFileContainer(container != nullptr ? container : "", kScriptPattern);
    list->addRef();
    return list;
}

UICUtil::CUIModelFileContainer* CUICSrcWinService::getScriptFileList()
{
    if (m_scriptFileList == nullptr)
        m_scriptFileList = createFileListModel(kScriptContainer);
    return m_scriptFileList;
}

} // namespace UICSrc
