// The presser foot stepper handler: drives the stepper "stPresserFoot" that raises and lowers
// the foot. It converts between millimetres of foot height and steps about the calibration
// point (the height CalibrationPosition at StepPositionAfterCalibration, ConversionFactor steps
// per mm; a published TAV_PFP_CALIBRATION_POSITION is mirrored about the configured height),
// limits every target to the device range and runs each move as a stepper command on a runner
// of its own, at once: only the calibration waits for the main-shaft window "PFP_Clearance".
//
// The calibration is a composite: a move to StepPositionAfterCalibration under the "Calibrate"
// strategy, then the script "startupscripts.zip|_action_calibratepfphandler.xml", which lifts
// the foot past the overlift switch and tells where it left it ("v_PFPCalibrationOffset", in
// steps below the calibration point). Moves before the first calibration are dropped; so are
// the moves after a failed one, until the next calibration, and a failure drops the queued
// moves. Every start and end of a move is reported to the owner (the pressure statechart), and
// the stepper's height is published as TAV_PRESSER_FOOT_STEPPER_POSITION: without a value while
// it moves, with the height when it arrived. For the hop it offers a direct move (limited and
// dropped as any move, without report to the owner), a ramp strategy by name and the ramp
// profile of the move strategy.
//
// The handler is its own configuration record ("PFPKR7_PFPStepperHandler"); one without the
// strategies "Default" and "Calibrate", with a ConversionFactor that is 0 or not finite, a
// CalibrationPosition that is not finite or a device range whose minimum lies above its maximum
// is refused with an error naming the attribute.
//
// Everything runs on one thread, the presser foot pressure manager's: the handler is built
// there, so its receivers, its sender and its runner belong to it. No lock of its own.
#pragma once

#include "io/IOPI/CStepperRampStrategyRoot.h"
#include "io/UHD/CStepperCmdRunner.h"
#include "io/UHD/IStepperCmd.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "presser_foot/PFPI/CMsgPFPStepperStrategy.h"
#include "presser_foot/PFPKR7/IPresserFootStepper.h"
#include "runtime/MSGI/CMsgValue.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/TCSI/CObservableFloat.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace IOPI
{
class CStepperRampProfile;
}

namespace UHD
{
class CStepperCmdExecutorMove;
class CStepperCmdExecutorScript;
class CStepperCmdTriggerUMSRestricted;
} // namespace UHD

namespace PFPKR7
{

class CPFPStepperHandler : public IPresserFootStepper,
                           public SERI::IComplexType,
                           public MSGI::CMsgValue::CMsgValueReceiver,
                           public UHD::IStepperCmd::IStepperCmdCB,
                           public UHD::CStepperCmdRunner::IStepperCmdRunnerCB,
                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                           public PFPI::CMsgPFPStepperStrategy::CMsgPFPStepperStrategyReceiver
{
public:
    static constexpr const char* className = "PFPKR7_PFPStepperHandler";
    static constexpr const char* STEPPER_NAME = "stPresserFoot";
    static constexpr const char* CLEARANCE_WINDOW = "PFP_Clearance";
    static constexpr const char* CALIBRATION_SCRIPT =
        "startupscripts.zip|_action_calibratepfphandler.xml";
    static constexpr const char* OFFSET_VALUE = "v_PFPCalibrationOffset";
    // The range published with TAV_PRESSER_FOOT_STEPPER_POSITION.
    static constexpr float PUBLISHED_MIN_MM = -20.0f;
    static constexpr float PUBLISHED_MAX_MM = 20.0f;

    // Built on thread (the manager's thread when null), which runs everything of the handler.
    CPFPStepperHandler(IPresserFootStepperOwner* owner, OMThread* thread = nullptr);
    ~CPFPStepperHandler() override;

    // Loads the configuration through the persistence manager and takes it (configure).
    bool readConfiguration() override;
    // Checks the configuration read into the handler, takes the strategies and tells the owner
    // the first state (no position). False (with an error trace) when it is refused.
    bool configure();
    void initialize(SYMI::CStepTokenPtr token) override { token = nullptr; }
    // Starts the calibration and releases the token at once: the boot does not wait for it.
    void calibrate(SYMI::CStepTokenPtr token) override;
    void startCalibration() override;
    void releaseStep(SYMI::CStepTokenPtr token) override { token = nullptr; }

    // A height that is not finite is refused with a trace.
    void moveToPositionMm(double mm) override;
    void moveToPosition(int32_t steps) override;
    // The hop's move: no report to the owner, moving unchanged.
    void moveToPositionDirect(int32_t steps);
    // The strategy of moves by name; a name the tree lacks takes "Default".
    void setStrategy(const std::string& name);
    // The ramp profile of the move strategy for 0 .. |steps| steps.
    void calculateRampProfile(int32_t steps);
    // The motion time in microseconds of a move of |steps| steps; beyond the calculated profile
    // a broken invariant.
    int32_t getRampTime(int32_t steps) const;

    bool getPositionSteps(int32_t& steps) const override;
    bool getPositionMm(double& mm) const override;
    double convertStepsToMm(int32_t steps) const override;
    // Truncates toward zero; a product beyond 32 bits is limited to them before the cut.
    int32_t convertMmToSteps(double mm) const override;
    int32_t getDeviceUnitRangeMax() const override { return m_deviceUnitRangeMax; }
    int32_t getDeviceUnitRangeMin() const override { return m_deviceUnitRangeMin; }
    // The height of the calibration point: CalibrationPosition mirrored about itself by a
    // published TAV_PFP_CALIBRATION_POSITION.
    double getCalibrationHeight() const;

    using MSGI::CMsgValue::CMsgValueReceiver::receive;
    using PFPI::CMsgPFPStepperStrategy::CMsgPFPStepperStrategyReceiver::receive;
    void receive(const MSGI::CMsgValue& message) override;
    void receive(const PFPI::CMsgPFPStepperStrategy& message) override;

    void cmdDone(UHD::IStepperCmd* command) override;
    void cmdFailed(UHD::IStepperCmd* command) override;
    // The commands' own notifications are the runner's; nothing here.
    void cmdDone() override {}
    void cmdFailed() override {}
    void cmdPrepared() override {}
    void cmdTriggered() override {}

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    bool isCalibrated() const { return m_calibrated; }
    bool isMoving() const { return m_moving; }
    int32_t getPosition() const { return m_position; }
    int32_t getDirectTarget() const { return m_directTarget; }
    IOPI::IStepperRampStrategyPtr getMoveStrategy() const { return m_moveStrategy; }
    UHD::CStepperCmdRunner& getRunner() const { return *m_runner; }
    UHD::CStepperCmdTriggerUMSRestricted& getClearanceTrigger() const
    {
        return *m_clearanceTrigger;
    }

private:
    // The target limited to the device range.
    int32_t limited(int32_t steps) const;
    // Publishes TAV_PRESSER_FOOT_STEPPER_POSITION: the height, or no value while moving.
    void publishPosition(const float* mm);
    void runMove(int32_t steps);
    // Whether a request for the position may be taken as "already there": no command runs or
    // waits. Inside cmdDone the runner still holds the command that has just ended.
    bool isStepperIdle() const;
    // Why the configuration cannot work, empty when it can.
    std::string checkConfiguration();
    void report(const PARI::CNullableValue<int32_t>& position,
                const PARI::CNullableValue<int32_t>& nextPosition);

    OMThread* m_thread;
    IPresserFootStepperOwner* m_owner;

    bool m_calibrated = false;
    double m_calibrationPosition = 10.5;
    int32_t m_calibrationSteps = 0;
    double m_conversionFactor = 39.5;
    int32_t m_position = 0;
    int32_t m_deviceUnitRangeMax = 0;
    int32_t m_deviceUnitRangeMin = 0;
    int32_t m_directTarget = 0;
    // The height after the last finished command; before the first one the height of m_position.
    bool m_positionMmKnown = false;
    double m_positionMm = 0.0;
    int32_t m_stepPositionAfterCalibration = 0;
    bool m_moving = false;
    // cmdDone is running: its command has ended.
    bool m_commandEnding = false;
    IOPI::CStepperRampStrategyRoot m_stepperRampStrategies;
    IOPI::IStepperRampStrategyPtr m_calibrateStrategy;
    IOPI::IStepperRampStrategyPtr m_moveStrategy;
    uint16_t m_objectId = 1;
    TCSI::CObservableFloat m_positionObservable;
    // The calibration composite while the runner holds it, else null (compared only).
    const UHD::IStepperCmd* m_calibration = nullptr;
    std::unique_ptr<IOPI::CStepperRampProfile> m_rampProfile;
    std::unique_ptr<UHD::CStepperCmdExecutorMove> m_executor;
    std::unique_ptr<UHD::CStepperCmdExecutorScript> m_scriptExecutor;
    std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> m_clearanceTrigger;
    // Last: its commands refer to the executors, the trigger and the position.
    std::unique_ptr<UHD::CStepperCmdRunner> m_runner;
};

} // namespace PFPKR7
