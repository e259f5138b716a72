// The common base of the upper shaft control's variants: everything their statecharts act on.
//
// It holds the configuration "USC_UpperShaftControl", the message ends to the foot control, the
// main shaft drive, the condition checker, the parameters, the key LEDs and the machine
// controller, the speed computation, the move requests with the tracking of their results, the
// four action scripts and the machine state observer. It has no statechart: each variant is an
// OMReactive that derives from this class too, and the base reaches the variant's statechart only
// through the triggered operations (toMSSStart ...), which the variant overrides to take the
// event of the same name at once. A triggered operation a variant leaves alone is, unless its
// base body says otherwise, a broken invariant.
//
// Everything runs on the control's thread, the thread that constructs it (the one given to the
// manager's create): its receivers take delivery there and its senders send from there.
#pragma once

#include "machine_control/CCVI/CMsgCCVCheckAndAssertConditionSet.h"
#include "machine_control/CCVI/CMsgCCVCheckConditionSet.h"
#include "machine_control/CCVI/CMsgCCVConditionSetResult.h"
#include "machine_control/CCVI/CMsgCCVIgnoreConditionSet.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "main_shaft/UMSI/CMsgUMSDisableStart.h"
#include "main_shaft/UMSI/CMsgUMSMoveToWindow.h"
#include "main_shaft/UMSI/CMsgUMSResult.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "scripts/CMDI/CCmdExecuter.h"
#include "sensors_inputs/KICI/CMsgKICActivateLED.h"
#include "sensors_inputs/MSSI/CMsgMSSResult.h"
#include "sensors_inputs/MSSI/CMsgMSSSet.h"
#include "sensors_inputs/MSSI/CMsgMSSToggleStopPosition.h"
#include "serialisation/SERI/IComplexType.h"
#include "upper_shaft/USCI/IUpperShaftControl.h"

#include <cstdint>
#include <memory>
#include <string>

namespace PARI
{
class CPublicParamSetPacker;
}

namespace USC
{

class CCheckKickbackPosition;

#define USC_OBSERVER_EVENT(name, id)                                                               \
    struct name##_CMachineStateObserver_Event : OMEventOf<id>                                      \
    {                                                                                              \
    };
USC_OBSERVER_EVENT(toRun, 31000)
USC_OBSERVER_EVENT(toSoftStop, 31001)
USC_OBSERVER_EVENT(toStop, 31002)
#undef USC_OBSERVER_EVENT

// The shape of the variants' statechart events and triggered operations: the event
// name_CUpperShaftControlXXX_Event with its id, and the operation that takes it at once.
#define USC_STATECHART_EVENT(variant, name, id)                                                    \
    struct name##_##variant##_Event : OMEventOf<id>                                                \
    {                                                                                              \
    };
#define USC_TRIGGERED_OPERATION(variant, name)                                                     \
    void variant::name()                                                                           \
    {                                                                                              \
        static_cast<void>(triggerEvent(new name##_##variant##_Event()));                           \
    }

class CUpperShaftControl
    : public USCI::IUpperShaftControl,
      public MSSI::CMsgMSSSet::CMsgMSSSetReceiver,
      public UMSI::CMsgUMSResult::CMsgUMSResultReceiver,
      public CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver,
      public MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
      public CMDI::CCmdExecuter::ICmdExecuterCB
{
public:
    // The configuration object "USC_UpperShaftControl" (object id 1).
    class CConfiguration : public SERI::IComplexType
    {
    public:
        static constexpr const char* CLASS_NAME = "USC_UpperShaftControl";

        using SERI::IComplexType::getName;
        const char* getName() const override { return CLASS_NAME; }
        void serializeAttributes(SERI::ISerContext& context) override;
        uint16_t getObjectId() const override { return m_objectId; }
        void setObjectId(uint16_t id) override { m_objectId = id; }
        int32_t getVersion() const override { return 1; }

        uint32_t minMSSSpeed = 5;
        uint32_t posSpeed = 25;
        uint32_t fadingSpeed = 60;
        int32_t waitStartMs = 0; // read and stored; nothing depends on it

    private:
        uint16_t m_objectId = 1;
    };

    // Reports the start and the end of the drive's moves to the started and stopped callbacks:
    //
    //     ROOT
    //       stop (default)   toRun: started -> run
    //       softStop         toRun: started -> run;  toStop: stopped(false) -> stop
    //       run              toSoftStop: stopped(true) -> softStop;  toStop: stopped(false) -> stop
    //
    // On the control's thread; its events are taken at once.
    class CMachineStateObserver : public OMReactive
    {
    public:
        CMachineStateObserver(CUpperShaftControl& control, OMThread* thread);
        ~CMachineStateObserver() override;

        void toRun();
        void toSoftStop();
        void toStop();

    private:
        CUpperShaftControl& m_control;
    };

    static constexpr const char* PARAMETER_SET_NAME = "USC";
    static constexpr const char* WINDOW_NEEDLE_STOP_TOP = "USC_NeedleStopTop";
    static constexpr const char* WINDOW_NEEDLE_STOP_BOTTOM = "USC_NeedleStopBottom";
    static constexpr const char* WINDOW_BIG = "USCT_BigWindow";
    static constexpr const char* WINDOW_NONE = "";
    static constexpr const char* KICKBACK_SCRIPT = "startupscripts.zip|_action_startkickback.xml";
    static constexpr const char* RESUME_SCRIPT = "startupscripts.zip|_action_resumeusc.xml";
    static constexpr const char* START_SCRIPT = "startupscripts.zip|_action_startusc.xml";
    static constexpr const char* STOP_SCRIPT = "startupscripts.zip|_action_stopusc.xml";
    static constexpr int32_t LED_START_DISABLED = 3;
    static constexpr int32_t LED_START_ENABLED = 4;
    // The speed of the slow move of the needle to the top after a violated running condition.
    static constexpr uint32_t SLOW_TOP_SPEED = 55;

    // The parameter set "USC" lives in parameterSet: the first control made for it creates,
    // loads and publishes it and has it stored on every change; later controls use it.
    explicit CUpperShaftControl(std::unique_ptr<PARI::CPublicParamSetPacker>& parameterSet);
    ~CUpperShaftControl() override;

    // USCI::IUpperShaftControl, the parts all variants share.
    void disableStart() override;
    void enableStart() override;
    void setStartedCallback(USCI::IUpperShaftControlCB* callback) override;
    void setStoppedCallback(USCI::IUpperShaftControlCB* callback) override;
    void setMaxSpeed(uint32_t speed) override;
    void setRunningConditionSet(const std::string& name) override { m_runningConditionSet = name; }
    void setStartConditionSet(const std::string& name) override { m_startConditionSet = name; }

    // The kickback position check's report: whether the shaft stands in "USC_Kickback".
    virtual void reportKickbackPosition(bool inWindow);

    // The triggered operations of the variants' statecharts.
    virtual void toChangeMaxSpeed();
    virtual void toConditionsFailed();
    virtual void toConditionsOk();
    virtual void toDisableStart();
    virtual void toEnableStart();
    virtual void toEnterSubmode() {}
    virtual void toLeaveSubmode() {}
    virtual void toMSSAbort();
    virtual void toMSSChange();
    // Refuses the kickback: the foot control hears State 0.
    virtual void toMSSKickback();
    virtual void toMSSKickbackEnd() {}
    virtual void toMSSStart();
    virtual void toMSSStop();
    virtual void toMSSStopNozero();
    virtual void toPresserFootIsDown();
    virtual void toPresserFootIsUp();
    virtual void toScriptFailed() {}
    virtual void toScriptOk() {}
    virtual void toStartAccept();
    virtual void toStop();
    virtual void toUMSControlLost() {}
    virtual void toUMSResultSoftStop();
    virtual void toUMSResultStart();
    virtual void toUMSResultStop();

    // The variant's highest allowed speed from the parameters; NO_SPEED_LIMIT when none of its
    // parameters was published.
    virtual uint32_t getMaxSpeed() const = 0;
    // Lowers the limit to the parameters' maximum and re-runs the shaft when the change matters.
    virtual void setSpeedLimit(uint32_t limit);
    // The move table: each request's serial number becomes the tracked move.
    virtual void moveToKickbackStop();
    virtual void reportReady();
    // What every variant's startBehavior does before the chart enters Init: a chart on the
    // framework's main thread is a fatal assertion, a started one is not started again (false),
    // and the root's default action reports the control ready.
    bool prepareStart(const OMReactive& chart);
    virtual void runWithFootControl(uint32_t rotations);
    virtual void moveToNeedleTopSlow();
    virtual void moveToNeedleStop(bool readParameter);
    virtual void moveToBigWindow();

    // (MinMSSSpeed..maximum) by the pedal's Value in per cent.
    uint32_t getFootControlSpeed() const;
    static uint32_t footControlSpeed(uint32_t maximum, uint32_t minimum, uint32_t value);

    // Introspection for the owner and tests.
    const CConfiguration& getConfiguration() const { return m_configuration; }
    uint32_t getSpeedLimit() const { return m_speedLimit; }
    uint32_t getCommandedSpeed() const { return m_commandedSpeed; }
    const char* getNeedleStopWindow() const { return m_needleStopWindow; }
    CMachineStateObserver* getMachineStateObserver() const { return m_observer.get(); }

    // Message ends.
    using CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultReceiver::receive;
    using MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver::receive;
    using MSSI::CMsgMSSSet::CMsgMSSSetReceiver::receive;
    using MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using UMSI::CMsgUMSResult::CMsgUMSResultReceiver::receive;
    void receive(const MSSI::CMsgMSSSet& message) override;
    void receive(const UMSI::CMsgUMSResult& message) override;
    void receive(const CCVI::CMsgCCVConditionSetResult& message) override;
    void receive(const MSSI::CMsgMSSToggleStopPosition& message) override;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void receive(const MACI::CMsgMACSystemModeChanged& message) override;

    // CMDI::CCmdExecuter::ICmdExecuterCB: a script's end.
    void scriptFailed() override { toScriptFailed(); }
    void scriptSuccessful() override { toScriptOk(); }

protected:
    // The variant's construction steps: the kickback check and the observer (bound to thread,
    // started at once), then its scripts.
    void makeParts(OMThread* thread);
    void loadKickbackScript() { loadScript(m_kickbackScript, KICKBACK_SCRIPT); }
    void loadResumeScript() { loadScript(m_resumeScript, RESUME_SCRIPT); }
    void loadStartScript() { loadScript(m_startScript, START_SCRIPT); }
    void loadStopScript() { loadScript(m_stopScript, STOP_SCRIPT); }
    // Each runs its script when it was loaded and answers whether it did.
    bool runKickbackScript() { return runScript(m_kickbackScript); }
    bool runResumeScript() { return runScript(m_resumeScript); }
    bool runStartScript() { return runScript(m_startScript); }
    bool runStopScript() { return runScript(m_stopScript); }

    void checkKickbackConditionSet();
    void checkStartConditionSet();
    void checkAndAssertRunningConditionSet();
    void ignoreRunningConditionSet();

    void showStartDisabled() { showLEDs(true, false); }
    void showStartEnabled() { showLEDs(false, true); }
    void showRunning() { showLEDs(false, false); }

    // CMsgMSSResult to the foot control with the last request's serial number as Id.
    void answerFootControl(int32_t state);

    // The effective value of SEW_NEEDLE_STOP_POSITION_IS_UP in the set "USC".
    bool isNeedleStopUp() const;
    void setNeedleStopWindow(const char* window) { m_needleStopWindow = window; }
    // Sends the parameter change that flips the last published value of the boolean parameter.
    void toggleNeedleStopPosition(int parameterId, const char* key);
    // Called for MSSI::CMsgMSSToggleStopPosition; nothing in the base.
    virtual void onToggleStopPosition() {}

    void startKickbackCheck();
    void stopKickbackCheck();

    // The variants' own moves: tracked ones become the move whose results reach the statechart.
    void sendMoveToWindow(const char* window, bool softStop, int32_t direction, uint32_t rotations,
                          uint32_t speed, bool tracked);
    // Keeps the set message's serial number, State and Value as the foot control's request.
    void storeFootControlRequest(const MSSI::CMsgMSSSet& message);
    int32_t getFootControlState() const { return m_footControlState; }
    int32_t getTrackedMove() const { return m_trackedMove; }
    uint32_t getPosSpeed() const { return m_configuration.posSpeed; }
    void setCommandedSpeed(uint32_t speed) { m_commandedSpeed = speed; }
    // Asks the running start or resume script to end ("$abort" in its session); nothing when the
    // script was not loaded or has ended.
    void abortStartScript() { abortScript(m_startScript); }
    void abortResumeScript() { abortScript(m_resumeScript); }
    uint32_t getFadingSpeed() const { return m_configuration.fadingSpeed; }
    uint32_t getCallersMaxSpeed() const { return m_callersMaxSpeed; }
    void assignSpeedLimit(uint32_t limit) { m_speedLimit = limit; }

    // A call that the variant does not take: a broken invariant naming the operation.
    [[noreturn]] static void notTaken(const char* operation);

private:
    friend class CMachineStateObserver;

    void loadScript(CMDI::CCmdExecuter*& executer, const char* path);
    bool runScript(CMDI::CCmdExecuter* executer);
    static void abortScript(CMDI::CCmdExecuter* executer);
    void showLEDs(bool startDisabled, bool startEnabled);

    MSSI::CMsgMSSResult::CMsgMSSResultSender m_footControlSender;
    UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender m_moveSender;
    UMSI::CMsgUMSDisableStart::CMsgUMSDisableStartSender m_disableStartSender;
    CCVI::CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender m_assertSender;
    CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender m_checkSender;
    CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender m_ignoreSender;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender m_changeSender;
    KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender m_ledSender;

    int32_t m_footControlRequest = 0;
    int32_t m_footControlState = 0;
    uint32_t m_footControlValue = 0;
    uint32_t m_commandedSpeed = 0;
    int32_t m_trackedMove = 0;
    const char* m_needleStopWindow = WINDOW_NEEDLE_STOP_TOP;
    CConfiguration m_configuration;
    uint32_t m_callersMaxSpeed = NO_SPEED_LIMIT;
    uint32_t m_speedLimit = NO_SPEED_LIMIT;
    std::string m_kickbackConditionSet = "USC_Kickback";
    std::string m_runningConditionSet = "SWC_SewingMode";
    std::string m_startConditionSet = "SWC_SewingMode";
    bool m_startDisabled = false;
    PARI::CPublicParamSetPacker* m_parameterSet = nullptr;
    std::unique_ptr<CCheckKickbackPosition> m_kickbackCheck;
    // Made with new and terminated, never deleted here: the framework deletes an executer on its
    // thread after terminate.
    CMDI::CCmdExecuter* m_kickbackScript = nullptr;
    CMDI::CCmdExecuter* m_resumeScript = nullptr;
    CMDI::CCmdExecuter* m_startScript = nullptr;
    CMDI::CCmdExecuter* m_stopScript = nullptr;
    std::unique_ptr<CMachineStateObserver> m_observer;
    USCI::IUpperShaftControlCB* m_startedCallback = nullptr;
    USCI::IUpperShaftControlCB* m_stoppedCallback = nullptr;
};

} // namespace USC
