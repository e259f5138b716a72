// The main application of this machine's user interface: the root of its logic, on the window
// thread. It creates and owns the five sub-applications (sewing, stitch regulator, setup,
// service, embroidery), of which the run mode and sub-mode choose the current one, the shared
// things of the user interface (fonts, visual styles, beeps, favourite function, pictures, the
// key-function delegator, the two knobs with their encoder map, the bus's message boxes) and
// the welcome window and the system-mode window. It reacts itself to the display contrast, to the
// welcome text (the debug word rebinds the help key, function 39, to the machine-state page) and to
// the system's initialisation, which shows the welcome splash or asks the machine for its initial
// run mode at once.
//
// Which sub-application serves a mode (getSubApp), first by run mode:
//
//     0 Sewing -> sewing      1 Embroidery -> embroidery   2 Service -> service, unless the
//     3 Setup -> setup        4 ProductionTest -> service     current one is sewing or
//     5 UICalibration -> setup                                embroidery and the sub-mode is
//     6 StitchRegulator -> stitch regulator                   not 0 or 1: that one stays
//     any other -> none
//
// then by sub-mode, which has the last word: 5 and 6 stitch regulator, 88 sewing, 123 and 124
// embroidery.
//
// The bobbin-winder speed window may open in run modes 0, 1, 3, 6, and in 2 except in the
// sub-modes that test the winder (61, 81); the maintenance reminder in 0, 1, 3 and 6.
#pragma once

#include "ExternalSource/PrecompiledHeader/CVersionInfo.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "ui_app/UICKR7/CUIActionContextHelp.h"
#include "ui_utilities/UICI/CUIThingContainer.h"
#include "ui_utilities/UICI/IUIAction.h"
#include "ui_utilities/UICI/IUIMainApp.h"
#include "ui_utilities/UICUtil/CUIManualIncrementEncoder.h"

namespace UICUtil
{
class CUIAudioOutputDevice;
class CUIBitmapStreamFactory;
class CUIClock;
class CUIModelBobbinWinderSpeed;
class CUIModelMaintenance;
class CUIFavoriteFunction;
class CUIPublicSets;
class CUIModelExceptions;
class CUIModelViolatedConditions;
class CUIMsgBusMsgBox;
class CUIVFMActionDelegator;
class CUIVisualStyleFactory;
} // namespace UICUtil

namespace UICKR7
{

class CKR7Fonts;
class CUISubAppEmbroidery;
class CUISubAppService;
class CUISubAppSetup;
class CUISubAppSewing;
class CUISubAppZLT;
class CUIWinClock;
class CUIWinBobbinWinderSpeed;
class CUIWinMaintenance;
class CUIWinExceptions;
class CUIWinViolatedConditions;
class CUIWinSystemMode;
class CUIWinWelcome;

class CUIMainApp : public UICI::IUIMainApp,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    // The help key's action: the context help over the main application's knobs.
    using CActionContextHelp = CUIActionContextHelp;

    static constexpr int kHelpFunction = 39;
    static constexpr int kFavoriteFunction = 14;
    static constexpr int kScreenWidth = 320;
    static constexpr int kScreenHeight = 234;

    explicit CUIMainApp(OMThread* thread);
    ~CUIMainApp() override;

    // Sets the screen's size, then creates everything in the order the header lists, the
    // system-mode window with the sub-modes it shows flagged; the sub-applications' createThings
    // first, the children's only when they all answered true.
    bool createThings() override;
    // The inherited operation, then, only when it answered true, the sub-applications'; the
    // system-mode window's receivers move along.
    bool setThread(OMThread* thread) override;
    bool readConfiguration() override;
    bool resolveRelations() override;

    void activate(UICI::CUIConfirmationPtr handle) override;
    void deactivate(UICI::CUIConfirmationPtr handle) override;
    // The first start puts the welcome window on its wait page and unloads the pictures.
    void startThings() override;
    void terminateThings() override;

    UICI::IUISubApp* getSubApp(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
    void switchSubApp(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                      UICI::CUIConfirmationPtr handle) override;
    // The message box of the initial user setup.
    void onInitialUserSetup() override;

    // TAV_DISPLAY_CONTRAST and TAV_WELCOME_TEXT with an effective value.
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void handle(MSBI::CMsgSystemInitialized& message) override;

    static bool isBobbinWinderSpeedShown(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
    static bool isMaintenanceShown(SYMI::ERunModes runMode);

    const CVersionInfo& getVersion() const { return m_version; }
    CUIWinWelcome* getWelcomeWindow() const { return m_welcome; }
    CUIWinSystemMode* getSystemModeWindow() const { return m_systemMode; }
    CUIWinClock* getClockWindow() const { return m_clockWindow; }
    UICUtil::CUIClock* getClock() const { return m_clock; }
    CUIWinBobbinWinderSpeed* getBobbinWinderSpeedWindow() const { return m_bobbinWinderSpeed; }
    CUIWinMaintenance* getMaintenanceWindow() const { return m_maintenance; }
    UICUtil::CUIModelBobbinWinderSpeed* getBobbinWinderSpeedModel() const
    {
        return m_bobbinWinderSpeedModel;
    }
    UICUtil::CUIModelMaintenance* getMaintenanceModel() const { return m_maintenanceModel; }
    CUIWinExceptions* getExceptionsWindow() const { return m_exceptions; }
    UICUtil::CUIModelExceptions* getExceptionsModel() const { return m_exceptionsModel; }
    CUIWinViolatedConditions* getViolatedConditionsWindow() const { return m_violatedConditions; }
    UICUtil::CUIModelViolatedConditions* getViolatedConditionsModel() const
    {
        return m_violatedConditionsModel;
    }
    UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const { return m_delegator; }
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* getMIEMapAction() const
    {
        return m_encoderMap;
    }
    CUISubAppSewing* getSewing() const { return m_sewing; }
    CUISubAppZLT* getZLT() const { return m_zlt; }
    CUISubAppSetup* getSetup() const { return m_setup; }
    CUISubAppService* getService() const { return m_service; }
    CUISubAppEmbroidery* getEmbroidery() const { return m_embroidery; }
    // What the last switch allowed of the two mode-bound windows.
    bool isBobbinWinderSpeedEnabled() const { return m_bobbinWinderSpeedEnabled; }
    bool isMaintenanceEnabled() const { return m_maintenanceEnabled; }

protected:
    // The help key's actions: a new context help, and in debug the system-mode window's
    // machine-state action.
    virtual UICI::IUIAction* createContextHelpAction();
    virtual UICI::IUIAction* getShowMachineStateAction();

private:
    void onDisplayContrast(const PARI::CParameterPtr& parameter);
    void onWelcomeText(const PARI::CParameterPtr& parameter);

    CVersionInfo m_version{"UICD5", 1, 23, 45};
    UICI::CUIThingContainer m_subApps;
    UICUtil::CUIManualIncrementEncoder::CMIEMapAction* m_encoderMap = nullptr;
    CKR7Fonts* m_fonts = nullptr;
    UICUtil::CUIAudioOutputDevice* m_audio = nullptr;
    UICUtil::CUIBitmapStreamFactory* m_bitmapStreamFactory = nullptr;
    UICUtil::CUIFavoriteFunction* m_favoriteFunction = nullptr;
    UICUtil::CUIPublicSets* m_publicSets = nullptr;
    UICUtil::CUIManualIncrementEncoder* m_encoder1 = nullptr;
    UICUtil::CUIManualIncrementEncoder* m_encoder2 = nullptr;
    UICUtil::CUIMsgBusMsgBox* m_msgBusMsgBox = nullptr;
    UICUtil::CUIVFMActionDelegator* m_delegator = nullptr;
    UICUtil::CUIVisualStyleFactory* m_visualStyleFactory = nullptr;
    CUIWinWelcome* m_welcome = nullptr;
    CUIWinSystemMode* m_systemMode = nullptr;
    UICUtil::CUIClock* m_clock = nullptr;
    CUIWinClock* m_clockWindow = nullptr;
    UICUtil::CUIModelBobbinWinderSpeed* m_bobbinWinderSpeedModel = nullptr;
    UICUtil::CUIModelMaintenance* m_maintenanceModel = nullptr;
    CUIWinBobbinWinderSpeed* m_bobbinWinderSpeed = nullptr;
    CUIWinMaintenance* m_maintenance = nullptr;
    UICUtil::CUIModelExceptions* m_exceptionsModel = nullptr;
    CUIWinExceptions* m_exceptions = nullptr;
    UICUtil::CUIModelViolatedConditions* m_violatedConditionsModel = nullptr;
    CUIWinViolatedConditions* m_violatedConditions = nullptr;
    CUISubAppZLT* m_zlt = nullptr;
    CUISubAppEmbroidery* m_embroidery = nullptr;
    CUISubAppService* m_service = nullptr;
    CUISubAppSetup* m_setup = nullptr;
    CUISubAppSewing* m_sewing = nullptr;
    bool m_bobbinWinderSpeedEnabled = false;
    bool m_maintenanceEnabled = false;
};

} // namespace UICKR7
