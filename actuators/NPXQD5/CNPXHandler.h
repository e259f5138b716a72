// The needle position handler: drives the stepper "stNeedlePositionX" that sets the needle's X
// position. It takes moves in millimetres (the sewing controller's needle-position axis, one
// per stitch) and in steps (script commands), converts millimetres with the mapping of the last
// state report, and runs each move as a stepper command on its own command runner, in step with
// the main-shaft window of the fabric-thickness band that the presser foot's measured position
// (TAV_PRESSER_FOOT_POSITION) selects. It calibrates the stepper at boot and on request,
// switches its current off and on, and reports the position after every finished stepper
// command (CMsgNPXStateChanged).
//
// Targets are passed on as converted, not limited to the device range. A move for the target
// already requested makes no command; while the current is off a move only changes the target,
// which the calibration on switching the current on goes to. Behavior 0 waits for the window
// and queues behind waiting moves (the runner merges them); any other value drops them and
// moves at once. Moves that start less than 20 steps before the end of the range they move
// towards, or beyond it, take the "ReduceSwing" strategy when there is one, the others
// "Default".
//
// The handler is its own configuration record ("NPXQD5_CNPXHandler"): ranges and mapping
// origins, the calibration run, the thickness bands and the strategy tree. The configuration is
// checked once when read; one that cannot work is refused with an error naming attribute and
// value.
//
// Everything runs on one thread, the needle position manager's: the handler is built there, so
// its receivers, its sender and its runner belong to it. The 5 ms settling wait after every
// finished command blocks that thread. No lock of its own.
#pragma once

#include "actuators/NPXI/CMsgNPXCalibrate.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionMm.h"
#include "actuators/NPXI/CMsgNPXMoveToPositionSteps.h"
#include "actuators/NPXI/CMsgNPXSetCurrent.h"
#include "actuators/NPXI/CMsgNPXSetMaxTraversingRangeMm.h"
#include "actuators/NPXI/CMsgNPXStateChanged.h"
#include "actuators/NPXQD5/CStepperCmdTriggerThickness.h"
#include "io/IOPI/CStepperRampProfile.h"
#include "io/IOPI/CStepperRampStrategyRoot.h"
#include "io/UHD/CStepperCmdRunner.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OMThread;

namespace IOPI
{
class IDigitalOutput;
}

namespace UHD
{
class CStepperCmdExecutorMove;
class CStepperCmdTriggerUMSRestricted;
} // namespace UHD

namespace NPXQD5
{

class CNPXHandler
    : public NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver,
      public NPXI::CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsReceiver,
      public UHD::CStepperCmdRunner::IStepperCmdRunnerCB,
      public NPXI::CMsgNPXCalibrate::CMsgNPXCalibrateReceiver,
      public NPXI::CMsgNPXSetCurrent::CMsgNPXSetCurrentReceiver,
      public NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmReceiver,
      public SERI::IComplexType,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver
{
public:
    static constexpr const char* className = "NPXQD5_CNPXHandler";
    static constexpr const char* STEPPER_NAME = "stNeedlePositionX";
    static constexpr const char* PROBE_OUTPUT_NAME = "doProbe2";
    // Steps before a range end from which a move towards it takes ReduceSwing.
    static constexpr int32_t REDUCE_SWING_STEPS = 20;
    // The wait after a finished command before its position is reported.
    static constexpr uint32_t SETTLE_MS = 5;

    // Built on thread, which runs everything of the handler. The point registry must exist.
    explicit CNPXHandler(OMThread* thread);
    ~CNPXHandler() override;

    // Loads the configuration through the persistence manager and takes it (configure); false
    // when it cannot be loaded or is refused.
    bool readConfiguration();
    // Checks the configuration read into the handler and prepares from it: strategies, ramp
    // profile, probe output, sorted bands and the window trigger of thickness 0; then sends the
    // first state report, without a position. False (with an error trace) when it is refused.
    bool configure();

    // Queues the calibration run and the move back to the target; immediate: without waiting
    // for the window. Nothing while the current is off.
    void calibrate(bool immediate);
    // Drops every command, loads the CurrentOff strategy and keeps the current off.
    void switchCurrentOff();
    IOPI::IStepperRampStrategyPtr selectStrategy(int32_t position, int32_t target) const;
    // Selects the band of the thickness (a thickness above every band takes the highest one)
    // and points the window trigger at its window.
    void selectThicknessBand(float thickness);
    // The longest move the ramp profile covers: the device range or the calibration run.
    int32_t getTravelRange() const;

    using NPXI::CMsgNPXCalibrate::CMsgNPXCalibrateReceiver::receive;
    using NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver::receive;
    using NPXI::CMsgNPXMoveToPositionSteps::CMsgNPXMoveToPositionStepsReceiver::receive;
    using NPXI::CMsgNPXSetCurrent::CMsgNPXSetCurrentReceiver::receive;
    using NPXI::CMsgNPXSetMaxTraversingRangeMm::CMsgNPXSetMaxTraversingRangeMmReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const NPXI::CMsgNPXMoveToPositionMm& message) override;
    void receive(const NPXI::CMsgNPXMoveToPositionSteps& message) override;
    void receive(const NPXI::CMsgNPXCalibrate& message) override;
    void receive(const NPXI::CMsgNPXSetCurrent& message) override;
    void receive(const NPXI::CMsgNPXSetMaxTraversingRangeMm& message) override;
    void receive(const PARI::CMsgPARParameterChanged& message) override;

    void cmdDone(UHD::IStepperCmd* command) override;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    int32_t getCurrentPosition() const { return m_currentPosition; }
    int32_t getTargetPosition() const { return m_targetPosition; }
    bool isCurrentOff() const { return m_currentOff; }
    const CStepperCmdTriggerThickness* getSelectedBand() const { return m_selectedBand; }
    UHD::CStepperCmdTriggerUMSRestricted* getTrigger() const { return m_trigger.get(); }
    UHD::CStepperCmdRunner& getRunner() const { return *m_runner; }
    const IOPI::CStepperRampProfile& getProfile() const { return *m_profile; }
    IOPI::IStepperRampStrategyPtr getDefaultStrategy() const { return m_default; }

private:
    // The moves in steps and in millimetres from step 2 on.
    void moveTo(int32_t steps, int32_t behavior);
    void sendState(const PARI::CNullableValue<int32_t>& position);
    // Why the configuration cannot work, empty when it can.
    std::string checkConfiguration();
    void findProbeOutput();

    OMThread* m_thread;

    int32_t m_calibrationSteps = 0;
    int32_t m_currentPosition = 0;
    int32_t m_deviceUnitMappingOrigin = 0;
    int32_t m_deviceUnitRangeMax = 0;
    int32_t m_deviceUnitRangeMin = 0;
    bool m_currentOff = false;
    float m_logicalUnitMappingOrigin = 0.0f;
    float m_logicalUnitRangeMax = 0.0f;
    float m_logicalUnitRangeMin = 0.0f;
    int32_t m_targetPosition = 0;
    std::string m_probeOutputName = PROBE_OUTPUT_NAME;
    int32_t m_stepPositionAfterCalibration = 0;
    IOPI::CStepperRampStrategyRoot m_stepperRampStrategies;
    IOPI::IStepperRampStrategyPtr m_calibrate;
    IOPI::IStepperRampStrategyPtr m_default;
    IOPI::IStepperRampStrategyPtr m_reduceSwing;
    IOPI::IStepperRampStrategyPtr m_currentOffStrategy;
    uint16_t m_objectId = 1;
    std::unique_ptr<IOPI::CStepperRampProfile> m_profile;
    std::unique_ptr<UHD::CStepperCmdExecutorMove> m_executor;
    std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> m_trigger;
    std::vector<std::unique_ptr<CStepperCmdTriggerThickness>> m_thicknessBands;
    CStepperCmdTriggerThickness* m_selectedBand = nullptr;
    IOPI::IDigitalOutput* m_probeOutput = nullptr;
    NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedSender m_stateSender;
    // Last: its commands refer to the executor, the trigger, the profile and the positions.
    std::unique_ptr<UHD::CStepperCmdRunner> m_runner;
};

} // namespace NPXQD5
