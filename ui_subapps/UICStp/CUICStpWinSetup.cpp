/*
 * Connects the setup window's widgets to the objects of the sub-application. Most getters ask
 * m_app anew at each call and store nothing, so their answers follow its createThings and
 * terminateThings; two answer with embroidery singletons instead. The create operations build a
 * new object per call, except for the count model, which is built once and kept. Before a draw
 * that model adds up two sources: the filter result of one catalog and a blocking count of the
 * "Personal" device.
 */
#include "ui_subapps/UICStp/CUICStpWinSetup.h"

#include "parameters/PARI/CParameter.h"
#include "parameters/PARI/CVariant.h"
#include "parameters/PARI/EParameterId.h"
#include "persistence/SDDI/CSynchronousStorageDeviceCatalog.h"
#include "runtime/SYMI/ERunModes.h"
#include "serialisation/BTI/CByteArray.h"
#include "serialisation/TCSI/assertionFailed.h"
#include "ui_embroidery/UICEby/CUICEbyControl.h"
#include "ui_embroidery/UICEby/CUICEbyModelHoop.h"
#include "ui_subapps/UICStp/CUICStpApp.h"
#include "ui_utilities/UICI/CUIParameters.h"
#include "ui_utilities/UICUtil/CUIActionInvokeSYMModeFactory.h"
#include "ui_utilities/UICUtil/CUIModel332ColorPalette.h"
#include "ui_utilities/UICUtil/CUIModelFileContainer.h"
#include "ui_utilities/UICUtil/CUIStorageDeviceCatalog.h"
#include "ui_utilities/UICUtil/CUITraceLog.h"
#include "ui_utilities/UICUtil/IUIWinMsgBox.h"

namespace UICStp
{

CUICStpWinSetup::CModelNrOfPersonalSewingEntries::CModelNrOfPersonalSewingEntries(
    UICUtil::CUIStorageDeviceCatalog* personal, UICUtil::CUIStorageDeviceCatalog* myCombination)
    : m_myCombination(myCombination), m_personal(personal)
{
}

void CUICStpWinSetup::CModelNrOfPersonalSewingEntries::prepareDraw(UIF::CUIFWidget*)
{
    // Starting from 0 keeps the last draw's count out of the sum, and a missing catalog or filter
    // result simply adds nothing. With 3 saved combinations and 5 personal entries the two steps
    // give 3 + 5 = 8.
    m_count = 0;
    if (m_myCombination != nullptr)
    {
        // A saved combination is an entry with a thumbnail: any value of the key matches one.
        const PARI::CParameterPtr saved(
            new PARI::CParameter(PARI::TAV_THUMBNAIL, new PARI::CVariant(new BTI::CByteArray())));
        if (UIF::CUIFValueModel* result = m_myCombination->getFilterResultModel(saved))
        {
            // Keeps the result model referenced while its value is read; the end of the block lets
            // it go.
            UIF::TUIFRef<UIF::CUIFValueModel> hold(result);
            m_count = static_cast<int>(result->getValue());
        }
    }
    // A local catalog that lives for this call only, so each draw counts the device afresh, from
    // the root folder down through its subfolders.
    SDDI::CSynchronousStorageDeviceCatalog personal("Personal");
    m_count += personal.countEntries(personal.getRootFolder(), true);
}

CUICStpWinSetup::CUICStpWinSetup(CUICStpApp* app) : m_app(app)
{
    // The getters below use m_app without a check of their own, so a null one has to be noticed
    // here.
    TCSI_ASSERT(app != nullptr);
    m_traceLog = new UICUtil::CUITraceLog();
    m_traceLog->createThings();
}

CUICStpWinSetup::~CUICStpWinSetup()
{
    // Answers the createThings call of the constructor. The pointer is not used after this, and so
    // it is cleared at once.
    m_traceLog->terminate();
    m_traceLog = nullptr;
    // Drops the reference held since the first createModelNrOfPersonalSewingEntries call; if the
    // model was never requested, there is nothing to drop.
    m_countModel = nullptr;
}

UICI::CUIParamAdapter* CUICStpWinSetup::getParameter(int id)
{
    return m_app->getParameters()->getParamAdapter(id);
}

UICUtil::CUIActionAlterParameterFactory* CUICStpWinSetup::getAlterParameterFactory() const
{
    return m_app->getAlterParameterFactory();
}

UICUtil::CUIActionParamApplyAndSave* CUICStpWinSetup::getActionParamApplyAndSave() const
{
    return m_app->getActionParamApplyAndSave();
}

UICEby::CUIActionEbyCalibrate* CUICStpWinSetup::getActionCalibrate() const
{
    return m_app->getActionCalibrate();
}

CUIActionStpDeletePersonalSewingProgram*
CUICStpWinSetup::getActionDeletePersonalSewingProgram() const
{
    return m_app->getActionDeletePersonalSewingProgram();
}

UICUtil::CUIActionInvokeSYMModeFactory* CUICStpWinSetup::getSYMModeFactory() const
{
    return m_app->getSYMModeFactory();
}

UICUtil::CUIActionParamClearSettings* CUICStpWinSetup::getActionParamClearSettings() const
{
    return m_app->getActionParamClearSettings();
}

UICUtil::CUIStorageDeviceCatalog* CUICStpWinSetup::getCatalogMyDesign() const
{
    return m_app->getCatalogMyDesign();
}

UICUtil::CUIStorageDeviceCatalog* CUICStpWinSetup::getCatalogEbyPCCard() const
{
    return m_app->getCatalogEbyPCCard();
}

UICUtil::CUIStorageDeviceCatalog* CUICStpWinSetup::getCatalogMyCombination() const
{
    return m_app->getCatalogMyCombination();
}

UICUtil::CUIStorageDeviceCatalog* CUICStpWinSetup::getCatalogPersonal() const
{
    return m_app->getCatalogPersonal();
}

UICUtil::CUIManualIncrementEncoder::CMIEMapAction* CUICStpWinSetup::getMIEMapAction() const
{
    return m_app->getMIEMapAction();
}

UIF::CUIFPresentationModel* CUICStpWinSetup::getModelCalibrateAllowed() const
{
    // Comes from a singleton and not from m_app, so the answer does not depend on whether the
    // sub-application has made its things.
    return UICEby::CUICEbyControl::CModelCalibrateAllowed::getInstance();
}

UICEby::CUICEbyModelHoop* CUICStpWinSetup::getModelHoop() const
{
    return UICEby::CUICEbyModelHoop::getInstance();
}

UICUtil::CUIModelValue* CUICStpWinSetup::getModelValue() const
{
    return m_app->getModelValue();
}

UICUtil::CUIModelResetToFactory* CUICStpWinSetup::getModelResetToFactory() const
{
    return m_app->getModelResetToFactory();
}

UICUtil::CUIModelValue* CUICStpWinSetup::getModelValue2() const
{
    return m_app->getModelValue2();
}

UICSrc::CUICSrcModelStartStop* CUICStpWinSetup::getModelStartStop() const
{
    return m_app->getModelStartStop();
}

UICSrc::CUICSrcModelState* CUICStpWinSetup::getModelState() const
{
    return m_app->getModelState();
}

UICUtil::CUIVFMActionDelegator* CUICStpWinSetup::getVFMActionDelegator() const
{
    return m_app->getVFMActionDelegator();
}

UICI::IUIAction* CUICStpWinSetup::createActionChangeParam() const
{
    return new UICUtil::IUIWinMsgBox::CActionChangeParam(PARI::TAV_WELCOME_TEXT);
}

UICI::IUIAction* CUICStpWinSetup::createActionInvokeSYMMode(int subMode) const
{
    // The run mode is fixed to Setup and only the sub-mode varies. A missing factory is passed on
    // as null, so the caller has to check the result.
    UICUtil::CUIActionInvokeSYMModeFactory* factory = m_app->getSYMModeFactory();
    return factory != nullptr ? factory->createAction(SYMI::Setup, subMode) : nullptr;
}

UICUtil::CUIModel332ColorPalette* CUICStpWinSetup::createModel332ColorPalette() const
{
    return new UICUtil::CUIModel332ColorPalette();
}

UICUtil::CUIModelFileContainer* CUICStpWinSetup::createFileListModel(const char* container) const
{
    auto* model =
        new UICUtil::CUIModelFileContainer(container != nullptr ? container : "", "*.xml");
    model->setRunOnSelect();
    // This reference belongs to the caller, who must release it. createActionChangeParam and
    // createModel332ColorPalette return their objects without this step, so the results must not
    // be treated alike.
    model->addRef();
    return model;
}

CUICStpWinSetup::CModelNrOfPersonalSewingEntries*
CUICStpWinSetup::createModelNrOfPersonalSewingEntries()
{
    // The catalog pointers are copied on the first request, which therefore has to come after the
    // sub-application's createThings: a model made earlier would keep its null catalogs, since
    // later calls return the same object.
    if (!m_countModel)
        m_countModel = new CModelNrOfPersonalSewingEntries(m_app->getCatalogPersonal(),
                                                           m_app->getCatalogMyCombination());
    // The pointer is only lent: m_countModel keeps its reference, so a caller that wants to hold
    // the model longer needs one of its own.
    return m_countModel.get();
}

} // namespace UICStp
