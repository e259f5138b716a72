// The logic of the service sub-application (run modes Service and ProductionTest): it makes and
// owns every model, action and control that the service screens bind, and at each entry of a
// service sub-mode (enterRunMode, called by the screen half after its own work):
//   - resets the four test-state models, the production-test confirmations and the script
//     runner's status line, and follows the test commands (MsgSrcCommand) from the bus, which go
//     to the script runner with the stored run mode and sub-mode;
//   - asks a running service script to stop in the idle sub-modes (Default, Idle, IdlePAM);
//   - de-initialises its sewing control in the user-settings sub-modes (20 to 22) and otherwise
//     initialises and starts it (again once the initialisation completed, for a control that
//     was de-initialised);
//   - points the sewing control at the stitches of the stitch-out tests (TestDurationRun,
//     AdjustmentBalance, TestStitchoutButtonhole) unless it shows them already.
//
// The test-mode handler watches the user's answer to a test prompt: when nobody changes the
// system mode within 150 ms of the answer, it asks for Service / Idle itself.
//
// Besides the parts every sub-application's logic has (CUISubAppLogic: the encoder map, the key
// delegator and the run-mode factory), the members are things of the sub-application's
// container, which the screen half creates, initialises and terminates; the script runner is
// owned here (one reference). The getters answer null before createThings and after the things
// terminated. Window thread.
//
//     CTestModeHandler (a statechart on the sub-application's thread)
//       waitingForUserConfirmation (default)  toUserConfirmed --> userConfirmed
//       userConfirmed     entry: 150 ms   toChangeSystemMode --> waitingForUserConfirmation
//                         the timeout: request Service / Idle --> waitingForUserConfirmation
//     Other events are ignored; a second answer does not restart the time-out.
#pragma once

#include "machine_control/MACI/CMsgMACChangeSystemMode.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/IMsgReceiverThread.h"
#include "service_mode/SRCI/CMsgSRCTestUserConfirmed.h"
#include "ui_framework/UIF/IUIFReferenceCounted.h"
#include "ui_utilities/UICUtil/CUIModelKeyState.h"
#include "ui_utilities/UICUtil/CUISubAppLogic.h"

#include <cstdint>

namespace UICEby
{
class CUIActionEbyCalibrate;
}

namespace UICSew
{
class CUICSewControl;
}

namespace UICUtil
{
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIActionParamResetAllToFactory;
class CUIModelSYMSubMode;
} // namespace UICUtil

namespace UICSrc
{

class CUICSrcModelFootControlKickBack;
class CUICSrcModelFootControlPosition;
class CUICSrcModelPTStatusFactory;
class CUICSrcModelStartStep;
class CUICSrcModelStartStop;
class CUICSrcModelState;
class CUICSrcModelStep;
class CUICSrcModelZLTDirection;
class CUICSrcPTUserConfirmationFactory;
class CUICSrcScriptRunner;

struct toChangeSystemMode_CTestModeHandler_Event : OMEventOf<31000>
{
};
struct toUserConfirmed_CTestModeHandler_Event : OMEventOf<31001>
{
};

class CUICSrcApp : public UICUtil::CUISubAppLogic
{
public:
    class CTestModeHandler
        : public OMReactive,
          public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
          public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
          public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
          public virtual MSGI::IMsgReceiverThread
    {
    public:
        static constexpr uint16_t kTimeoutId = 1;
        static constexpr uint32_t kWaitMs = 150;

        // Built and started (null: bound later with bindTo); its receivers belong to the calling
        // thread.
        explicit CTestModeHandler(OMThread* thread);

        // The statechart and the receivers on the thread.
        void bindTo(OMThread* thread);

        using MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver::receive;
        using SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver::receive;
        // Any mode request, whatever its mode; any answer, either one.
        void receive(const MACI::CMsgMACChangeSystemMode& message) override;
        void receive(const SRCI::CMsgSRCTestUserConfirmed& message) override;
    };

    explicit CUICSrcApp(OMThread* thread);
    ~CUICSrcApp() override;

    const char* getName() const override { return "UISubAppService"; }
    // The logic's things (see CUISubAppLogic), then the members in their order; false (nothing
    // made) when the logic cannot be made.
    bool createThings() override;
    // Also binds the test-mode handler, made before the sub-application had its thread.
    bool setThread(OMThread* thread) override;
    // The children end; the getters answer null afterwards.
    void terminateThings() override;
    // prepareModeChange is the base's: the handle completes at once.
    void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) override;
    // The test command to the script runner, with the stored run mode and sub-mode.
    void handle(MSBI::CMsgSrcCommand& message) override;

    UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const
    {
        return m_applyAndSave;
    }
    UICEby::CUIActionEbyCalibrate* getActionCalibrate() const;
    UICUtil::CUIActionParamResetAllToFactory* getActionParamResetAllToFactory4() const
    {
        return m_resetToFactory4;
    }
    UICUtil::CUIActionParamResetAllToFactory* getActionParamResetAllToFactory8() const
    {
        return m_resetToFactory8;
    }
    UICUtil::CUIActionParamResetAllToFactory* getActionParamResetAllToFactory16() const
    {
        return m_resetToFactory16;
    }
    UICUtil::CUIActionParamResetAllToFactory* getActionParamResetAllToFactory12() const
    {
        return m_resetToFactory12;
    }
    UICUtil::CUIActionParamClearSettings* getActionParamClearSettings() const
    {
        return m_clearSettings;
    }
    UICUtil::CUIActionAlterParameterFactory* getAlterParameterFactory() const
    {
        return m_alterParameterFactory;
    }
    UICSew::CUICSewControl* getControl() const { return m_control; }
    CUICSrcModelZLTDirection* getModelZLTDirection() const { return m_zltDirection; }
    CUICSrcModelFootControlKickBack* getModelFootControlKickBack() const { return m_kickBack; }
    CUICSrcModelFootControlPosition* getModelFootControlPosition() const { return m_position; }
    CUICSrcModelPTStatusFactory* getPTStatusFactory() const { return m_ptStatusFactory; }
    CUICSrcPTUserConfirmationFactory* getPTUserConfirmationFactory() const
    {
        return m_ptConfirmationFactory;
    }
    CUICSrcScriptRunner* getScriptRunner() const { return m_scriptRunner; }
    UICUtil::CUIModelKeyState::CUIModelKeyStateFactory* getKeyStateFactory() const
    {
        return m_keyStateFactory;
    }
    UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const { return m_subModeModel; }
    CUICSrcModelStartStep* getModelStartStep() const { return m_startStep; }
    CUICSrcModelStartStop* getModelStartStop() const { return m_startStop; }
    CUICSrcModelState* getModelState() const { return m_state; }
    CUICSrcModelStep* getModelStep() const { return m_step; }
    CTestModeHandler* getTestModeHandler() const { return m_testModeHandler; }

    // The stitch category a stitch-out sub-mode shows in the run mode, or 0 for the others.
    static int stitchOutCategory(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);

private:
    // Starts the sewing control once an initialisation asked for at an entry has completed: a
    // start posted while the control is still initialising would be dropped.
    class CControlStarter : public UICI::IUIConfirmationCB
    {
    public:
        explicit CControlStarter(CUICSrcApp& app) : m_app(app) {}
        void onUIConfirmDone() override;
        void onUIConfirmFailed() override {}

    private:
        CUICSrcApp& m_app;
    };

    void forgetMembers();

    CControlStarter m_controlStarter{*this};

    UICUtil::CUIActionParamApplyAndSave* m_applyAndSave = nullptr;
    UIF::TUIFRef<UICEby::CUIActionEbyCalibrate> m_calibrate;
    UICUtil::CUIActionParamResetAllToFactory* m_resetToFactory4 = nullptr;
    UICUtil::CUIActionParamResetAllToFactory* m_resetToFactory8 = nullptr;
    UICUtil::CUIActionParamResetAllToFactory* m_resetToFactory16 = nullptr;
    UICUtil::CUIActionParamResetAllToFactory* m_resetToFactory12 = nullptr;
    UICUtil::CUIActionParamClearSettings* m_clearSettings = nullptr;
    CTestModeHandler* m_testModeHandler = nullptr;
    UICUtil::CUIActionAlterParameterFactory* m_alterParameterFactory = nullptr;
    UICSew::CUICSewControl* m_control = nullptr;
    CUICSrcModelZLTDirection* m_zltDirection = nullptr;
    CUICSrcModelFootControlKickBack* m_kickBack = nullptr;
    CUICSrcModelFootControlPosition* m_position = nullptr;
    CUICSrcModelPTStatusFactory* m_ptStatusFactory = nullptr;
    CUICSrcPTUserConfirmationFactory* m_ptConfirmationFactory = nullptr;
    CUICSrcScriptRunner* m_scriptRunner = nullptr;
    UICUtil::CUIModelKeyState::CUIModelKeyStateFactory* m_keyStateFactory = nullptr;
    UICUtil::CUIModelSYMSubMode* m_subModeModel = nullptr;
    CUICSrcModelStartStep* m_startStep = nullptr;
    CUICSrcModelStartStop* m_startStop = nullptr;
    CUICSrcModelState* m_state = nullptr;
    CUICSrcModelStep* m_step = nullptr;
};

} // namespace UICSrc
