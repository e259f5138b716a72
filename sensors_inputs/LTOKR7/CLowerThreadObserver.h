// The lower thread observer: the working object of the lower-thread subsystem. It follows what
// decides whether the bobbin thread is watched (the run mode the manager chooses, the user's
// monitor switch TAV_LOWER_THREAD_MONITOR_IS_ON and whether the main motor turns) and, while
// sewing, embroidering or stitch-regulator sewing with the monitor on and the motor turning,
// lets its thread break detection judge every stitch at the window "LTO_ObservingTrigger".
// Besides, it reports the recognised bobbin (LowerBobbinRecognized, stored in
// TAV_LOWER_THREAD_BOBBIN_DETECTED), keeps the lower-thread condition items fulfilled while it
// does not watch, and in the service sub-mode SensorLowerBobbin polls "diLtoAbSignal" and
// publishes its three bits as SRC_LOWER_THREAD_SIGNAL_A, _B and _C whenever they change.
//
//     ROOT
//       Working                 evLTODeInit (detection deinitialised with its token) -->
//       Deinitialized
//         Locked (default)      evLTOEnterOperational --> Operational; evLTOEnterService -->
//         Service Service               entry: last signal -1, "diLtoAbSignal" activated; exit:
//         deactivated
//                               evLTOEnterOperational --> Operational; evLTOEnterLocked --> Locked
//           Idle (default)      evLTOStart --> Polling
//           Polling             entry: periodic timer of ServicePollingRate ms; exit: stopped
//                               evLTOReceiveTimer: poll the signal
//         Operational           entry: evLTOActivate posted when the monitor is on
//                               evLTOEnterService --> Service; evLTOEnterLocked --> Locked
//           Deactivated (default) entry: LowerThreadInserted and LowerThreadNotInserted fulfilled
//                               evLTOActivate --> Activated
//           Activated           evLTODeactivate --> Deactivated
//             MotorStopped (default) evLTOMainDriveStarted (ignore count restarted) -->
//             MotorRunning MotorRunning      entry: trigger window subscribed; exit: left
//                               evLTOMainDriveStopped --> MotorStopped
//       Deinitialized
//
// Events a state does not take are dropped with their step tokens, which completes the step:
// a change between sewing, embroidery and stitch-regulator sewing keeps Operational as it is
// and changes only the detection's ignore count.
//
// Everything runs on the lower-thread subsystem's thread: the object is built there (so its
// receivers belong to it), and the manager calls it there directly.
#pragma once

#include "actuators/HSCI/CMsgHSCHookPosition.h"
#include "io/IOPI/CMsgIOPBobbinRecognition.h"
#include "machine_control/CCVI/CMsgCCVConditionItemStateChanged.h"
#include "machine_control/CCVI/CMsgCCVConditionItemUserCancelled.h"
#include "machine_control/CCVI/CMsgCCVConditionItemViolated.h"
#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "sensors_inputs/LTOI/ILowerThreadObserver.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/TCSI/CObservableReactive.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace IOPI
{
class IDigitalInput;
}

namespace LTOKR7
{

class CThreadBreakDetection;

class CLowerThreadObserver
    : public SERI::IComplexType,
      public LTOI::ILowerThreadObserver,
      public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public TCSI::CObservableReactive,
      public MSGI::CMsgTimer::CMsgTimerReceiver,
      public IOPI::CMsgIOPBobbinRecognition::CMsgIOPBobbinRecognisedReceiver,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
      public HSCI::CMsgHSCHookPosition::CMsgHSCHookPositionReceiver,
      public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver
{
public:
    static constexpr const char* className = "LowerThreadObserver";
    static constexpr const char* SIGNAL_NAME = "diLtoAbSignal";
    // The last hook position before any report.
    static constexpr int32_t NO_HOOK_POSITION = -1000;

    // Built bound to thread (a null thread, or no I/O point registry, is a broken invariant),
    // on that thread; makes the detection on the same thread. The program's last hook position
    // starts afresh.
    explicit CLowerThreadObserver(OMThread* thread);
    // Deletes the detection; the statechart must be Deinitialized when it was started.
    ~CLowerThreadObserver() override;
    CLowerThreadObserver(const CLowerThreadObserver&) = delete;
    CLowerThreadObserver& operator=(const CLowerThreadObserver&) = delete;

    // Finds and opens "diLtoAbSignal" (every subsystem has made its points by now) and lets the
    // detection find its relations. False, with an error trace naming the point, when the
    // signal is missing, is not a digital input or does not open.
    bool resolveRelations();
    // Starts the statechart (Working/Locked), then initialises the detection with the token;
    // a statechart that does not start fails the token.
    void initialize(SYMI::CStepTokenPtr token);
    // Allows one violation report of LowerThreadLevelOk and reports LowerBobbinRecognized with
    // the value of TAV_LOWER_THREAD_BOBBIN_DETECTED; the token fails when it has no value.
    void postCalibrate(SYMI::CStepTokenPtr token);
    // Lets the detection leave its waiting state and posts evLTOStart.
    void start();
    void enterLockedMode(SYMI::CStepTokenPtr token);
    void enterServiceMode(SYMI::CStepTokenPtr token);
    // Each takes the detection's ignore count of its mode, then posts evLTOEnterOperational.
    void enterSewingMode(SYMI::CStepTokenPtr token);
    void enterEmbroideryMode(SYMI::CStepTokenPtr token);
    void enterZltMode(SYMI::CStepTokenPtr token);
    // Posts evLTODeInit; the step completes once observer and detection are Deinitialized.
    void deInitialize(SYMI::CStepTokenPtr token);

    // LTOI::ILowerThreadObserver: the observer watches on its own.
    void observe() override {}

    // True when TAV_LOWER_THREAD_MONITOR_IS_ON has a value and it is true.
    static bool isMonitorOn();
    static int32_t getLastHookPosition() { return s_lastHookPosition.load(); }

    // SERI::IComplexType: "ServicePollingRate" and the complex "ThreadBreakDetection".
    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    using CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver::receive;
    using CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver::
        receive;
    using HSCI::CMsgHSCHookPosition::CMsgHSCHookPositionReceiver::receive;
    using IOPI::CMsgIOPBobbinRecognition::CMsgIOPBobbinRecognisedReceiver::receive;
    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::receive;
    void receive(const UMSI::CMsgUMSDriveState& message) override;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void receive(const MSGI::CMsgTimer& message) override;
    void receive(const IOPI::CMsgIOPBobbinRecognition& message) override;
    void receive(const CCVI::CMsgCCVConditionItemStateChanged& message) override;
    void receive(const HSCI::CMsgHSCHookPosition& message) override;
    void receive(const CCVI::CMsgCCVConditionItemUserCancelled& message) override;

    CThreadBreakDetection& getThreadBreakDetection() const { return *m_detection; }
    uint32_t getServicePollingRate() const { return m_servicePollingRate; }
    void setServicePollingRate(uint32_t ms) { m_servicePollingRate = ms; }
    int32_t getLastSignal() const { return m_lastSignal; }

private:
    void buildStates();
    // Posts an event to the statechart; a refusal is a broken invariant.
    void post(OMEvent* event, const char* name);
    void report(CCVI::ECCVConditionItem item, bool fulFilled);
    void reportThreadInserted();
    void pollSignal();

    int32_t m_lastSignal = -1;
    uint32_t m_servicePollingRate = 0;
    uint16_t m_objectId = 1;
    std::unique_ptr<CThreadBreakDetection> m_detection;
    IOPI::IDigitalInput* m_signalInput = nullptr;
    // A run of failed reads of the signal is traced once.
    bool m_signalFailing = false;
    OMState* m_deinitialized = nullptr;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_signalSender;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender m_bobbinDetectedSender;
    CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender m_conditions;
    CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender m_violations;

    static std::atomic<int32_t> s_lastHookPosition;
};

} // namespace LTOKR7
