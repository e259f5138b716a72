// The length measurement: how far the fabric moves under the presser foot. Two sensor channels
// feed an A/B counter (the point "diLmsAbCounter") that counts up or down with the movement.
// While the main drive runs, the counter is read once per stitch at the main-shaft window
// "LMS_ReadPosition" and the movement since the previous reading goes to every registered
// client; the movement after the last window of a run is kept and reported with the first
// window of the next run, the movement while the drive stood is dropped just before the start.
// The window is subscribed only while SEW_LENGTH_CONTROL_MODE has a value.
//
//     ROOT
//       Working                register, unregister, value and resolution requests,
//                              sensitivity changes: handled in every sub-state
//         Idle (default)       drive started --> OnControl
//         OnControl            drive stopped: pending += movement since the last reading --> Idle
//           First (default)    window --> Rest
//           Rest               entry: report pending + movement, pending 0
//                              window: the same (stays)
//
// A counter reading is folded into the counter's range, so a wrap reads as a small step. A
// failed reading at a window skips that report (the last value is kept, so the next report
// carries the movement). The window trigger is taken at once inside the window message's
// handling. Everything runs on the length measurement manager's thread, which constructs the
// object; clients on other threads only post events through ILengthMeasurementSystem.
#pragma once

#include "main_shaft/UMSI/CMsgUMSDriveState.h"
#include "main_shaft/UMSI/CMsgUMSImmediatelyBeforeStart.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMEvent.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "sensors_inputs/LMSI/ILengthMeasurementSystem.h"
#include "serialisation/TCSI/CObservableReactive.h"

#include <atomic>
#include <cstdint>
#include <vector>

class OMThread;

namespace IOPI
{
class IDigitalInput;
}

namespace LMSFum
{

class CLMSFumConfiguration;
class CLengthMeasurementSystemMGR;
class CSensitivityAdjust;

// The statechart's own trigger: the window of one stitch.
struct toLMSOnReadPosition_CLengthMeasurementSystem_Event : OMEventOf<31000>
{
};

class CLengthMeasurementSystem
    : public TCSI::CObservableReactive,
      public LMSI::ILengthMeasurementSystem,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
      public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    static constexpr const char* WINDOW_NAME = "LMS_ReadPosition";
    static constexpr const char* COUNTER_NAME = "diLmsAbCounter";

    // Made on the manager's thread, which it binds to.
    explicit CLengthMeasurementSystem(OMThread* thread);
    ~CLengthMeasurementSystem() override;

    void setManager(CLengthMeasurementSystemMGR* manager) { m_manager = manager; }
    void setSensitivityAdjust(CSensitivityAdjust* adjust) { m_adjust = adjust; }
    void setConfiguration(CLMSFumConfiguration* configuration) { m_configuration = configuration; }

    // Finds the counter point; false without a point registry or without such a digital input.
    virtual bool resolveRelations();
    // The class-wide resolution becomes the configuration's.
    void setResolution(const CLMSFumConfiguration* configuration);
    // Starts the statechart (Idle), opens the counter and takes its range, joins the start
    // handshake, sets the sensitivities for sewing without length control and watches
    // SEW_LENGTH_CONTROL_MODE. A statechart that does not start or a missing counter point
    // fails the token, naming it.
    virtual void doInitialize(SYMI::CStepTokenPtr token);

    // Micrometres per counter step; 0 until the configuration is read.
    static int32_t getClassResolution() { return s_resolution.load(); }

    // LMSI::ILengthMeasurementSystem: each posts its event (a refused post is a broken
    // invariant).
    void getValue(LMSI::ILengthMeasurementSystemValueCB* callback) override;
    void getResolution(LMSI::ILengthMeasurementSystemResolutionCB* callback) override;
    void registerCB(LMSI::ILengthMeasurementSystemCB* callback) override;
    void changeSensitivity(bool lmsRequired) override;
    void unregisterCB(LMSI::ILengthMeasurementSystemCB* callback) override;

    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver::receive;
    using UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver::receive;
    using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
    void receive(const UMSI::CMsgUMSPositionWindowReached& message) override;
    void receive(const UMSI::CMsgUMSDriveState& message) override;
    void receive(const UMSI::CMsgUMSImmediatelyBeforeStart& message) override;
    void receive(const PARI::CMsgPARParameterChanged& message) override;

    int32_t getPendingCounts() const { return m_pendingCounts; }
    int32_t getCounterRange() const { return m_counterRange; }
    bool isWindowRegistered() const { return m_windowRegistered; }
    size_t getClientCount() const { return m_clients.size(); }

private:
    void buildStates();
    void post(OMEvent* event, const char* name);
    // The movement since the last reading, folded into the counter's range; false (with a
    // warning, the last value kept) when the counter cannot be read.
    bool readCounterDelta(int32_t& delta);
    void notifyValueChange(int32_t counts);
    // Reports the pending counts plus the movement since the last reading.
    void reportMovement();
    void configureSensitivity(bool lmsRequired);
    void registerClient(LMSI::ILengthMeasurementSystemCB* callback);
    void unregisterClient(LMSI::ILengthMeasurementSystemCB* callback);
    void answerValue(LMSI::ILengthMeasurementSystemValueCB* callback);

    static std::atomic<int32_t> s_resolution;

    int32_t m_counterRange = 0;
    int32_t m_halfRange = 0;
    int32_t m_pendingCounts = 0;
    bool m_windowRegistered = false;
    int32_t m_lastCounterValue = 0;
    CLMSFumConfiguration* m_configuration = nullptr;
    CSensitivityAdjust* m_adjust = nullptr;
    IOPI::IDigitalInput* m_counter = nullptr;
    CLengthMeasurementSystemMGR* m_manager = nullptr;
    std::vector<LMSI::ILengthMeasurementSystemCB*> m_clients;
    toLMSOnReadPosition_CLengthMeasurementSystem_Event m_trigger;
};

} // namespace LMSFum
