// The logic of the setup sub-application (run mode Setup): the actions and models that the setup
// screen binds to, from saving and clearing the settings and the reset to factory values to the
// deletion of the personal sewing programs, and four storage-device catalogs. The catalogs are
// made without a device; entering the factory reset (sub-mode ResetToFactoryTAV) acquires
// "MyCombination" and "Personal", and "MyDesign" and "EBY_PC_CARD" when the embroidery module
// ("EMC") is part of the machine, so that the user's data can be counted and deleted.
//
// Every member is null until createThings and again after terminateThings; the members are
// children of the sub-application and live as its things do. The bus handler "UISubAppSetup"
// handles no message of its own. Window thread.
#pragma once

#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_utilities/UICUtil/CUISubAppLogic.h"

namespace UICEby
{
class CUIActionEbyCalibrate;
}

namespace UICSrc
{
class CUICSrcModelStartStop;
class CUICSrcModelState;
} // namespace UICSrc

namespace UICUtil
{
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIModelResetToFactory;
class CUIModelValue;
class CUIStorageDeviceCatalog;
} // namespace UICUtil

namespace UICStp
{

class CUIActionStpDeletePersonalSewingProgram;

class CUICStpApp : public UICUtil::CUISubAppLogic
{
public:
    // The layer that clear-settings clears (TEMP) and the scope of the reset to factory values.
    static constexpr int kClearLayer = 2;
    static constexpr int kResetScope = 12;

    explicit CUICStpApp(OMThread* thread);
    ~CUICStpApp() override;

    const char* getName() const override { return "UISubAppSetup"; }

    // Makes the members and adds them to the children; false (nothing of its own made) when the
    // logic every sub-application has cannot be made.
    bool createThings() override;
    void terminateThings() override;
    // Resets the test models and the two value models and, for the factory reset, acquires the
    // devices of the user's data.
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
    // Nothing to finish: the handle goes at once.
    void prepareModeChange(UICI::CUIConfirmationPtr handle) override;

    UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const
    {
        return m_applyAndSave;
    }
    UICEby::CUIActionEbyCalibrate* getActionCalibrate() const { return m_calibrate.get(); }
    UICUtil::CUIActionParamClearSettings* getActionParamClearSettings() const
    {
        return m_clearSettings;
    }
    UICUtil::CUIActionAlterParameterFactory* getAlterParameterFactory() const
    {
        return m_alterFactory;
    }
    CUIActionStpDeletePersonalSewingProgram* getActionDeletePersonalSewingProgram() const
    {
        return m_deletePersonal;
    }
    UICSrc::CUICSrcModelStartStop* getModelStartStop() const { return m_startStop; }
    UICSrc::CUICSrcModelState* getModelState() const { return m_state; }
    UICUtil::CUIStorageDeviceCatalog* getCatalogMyDesign() const { return m_catalogMyDesign; }
    UICUtil::CUIStorageDeviceCatalog* getCatalogEbyPCCard() const { return m_catalogEbyPCCard; }
    UICUtil::CUIModelValue* getModelValue() const { return m_value; }
    UICUtil::CUIModelResetToFactory* getModelResetToFactory() const { return m_resetToFactory; }
    UICUtil::CUIModelValue* getModelValue2() const { return m_value2; }
    UICUtil::CUIStorageDeviceCatalog* getCatalogMyCombination() const
    {
        return m_catalogMyCombination;
    }
    UICUtil::CUIStorageDeviceCatalog* getCatalogPersonal() const { return m_catalogPersonal; }
    // The map action, the key delegator and the run-mode factory: CUISubAppLogic's getters.

private:
    void forgetMembers();

    UICUtil::CUIActionParamApplyAndSave* m_applyAndSave = nullptr;
    // The calibration keeps no reference on itself: the application holds it.
    UIF::TUIFRef<UICEby::CUIActionEbyCalibrate> m_calibrate;
    UICUtil::CUIActionParamClearSettings* m_clearSettings = nullptr;
    UICUtil::CUIActionAlterParameterFactory* m_alterFactory = nullptr;
    CUIActionStpDeletePersonalSewingProgram* m_deletePersonal = nullptr;
    UICSrc::CUICSrcModelStartStop* m_startStop = nullptr;
    UICSrc::CUICSrcModelState* m_state = nullptr;
    UICUtil::CUIStorageDeviceCatalog* m_catalogMyDesign = nullptr;
    UICUtil::CUIStorageDeviceCatalog* m_catalogEbyPCCard = nullptr;
    UICUtil::CUIModelValue* m_value = nullptr;
    UICUtil::CUIModelResetToFactory* m_resetToFactory = nullptr;
    UICUtil::CUIModelValue* m_value2 = nullptr;
    UICUtil::CUIStorageDeviceCatalog* m_catalogMyCombination = nullptr;
    UICUtil::CUIStorageDeviceCatalog* m_catalogPersonal = nullptr;
};

} // namespace UICStp
