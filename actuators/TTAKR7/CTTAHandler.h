// The thread tension handler: drives the stepper "stThreadTension" that sets the upper thread
// tension. It answers the change requests of TAV_THREAD_TENSION (that subscription is also what
// makes the sewing controller count the thread tension present), converts the tension to a step
// position, moves the stepper and publishes the tension the reached position stands for. It
// switches to no tension or full tension and back, moves to raw step positions, to a tension or
// to the regulator position for service scripts, calibrates the stepper by a command script and
// reports every finished stepper command (CMsgTTAStepperStateChanged).
//
// Tension positions are reached from below: a tension whose position lies below the current one
// first goes 8 steps below it and then up. Two conversions exist side by side: the calibrated
// line through the steps stored for two calibration tensions (with a steeper slope above a
// turning point), used whenever its parameters are published, and the configured table of steps
// per tenth of tension plus the step offset TAV_THREAD_TENSION_ADJUSTMENT.
//
//     tension modes          following (-1) --code 0 / SetNoTension--> no tension (0 / 10)
//                            following (-1) --code 10-----------------> full tension (10)
//                            any ------------code -1 / ResetNoTension--> following (-1)
//
// In the no-tension and full-tension modes tension requests are only echoed and finished moves
// publish nothing; raw moves, moves to a tension or to the regulator position and calibrations
// leave the mode as it is.
//
// Before its first calibration has ended the handler does not know where the stepper stands: a
// tension to follow (a request, code -1, the reset of no tension, an adjustment change) moves
// nothing then, since a move would also take the stepper off its home sensor and spoil the
// calibration; it is owed. A calibration drops every command and ends with the stepper where the
// script left it, so a followed tension whose move it dropped is owed too. Once the calibration
// has ended, the handler applies the last published TAV_THREAD_TENSION (the echo of the last
// request) instead of publishing the calibrated spot's tension. Tensions reached after a
// calibration are not owed: a later calibration leaves the stepper where it ends.
//
// The script's overrun ("TTACalibrationOverrun") sets the position whenever it comes. At boot it
// may come only after the calibration's report and after moves made from there (the script sent
// it before messaging had started): the handler then corrects its position by it, at once or
// when the running move has ended, reports the corrected position and goes back to its target,
// from below while following, so the stepper ends where the handler says. Without a move since
// the calibration the corrected spot is published, or the owed tension is applied.
//
// The handler is its own configuration record ("TTAKR7_CTTAHandler"), checked once when read:
// a table too short for its tension bounds, calibration tensions that make the line divide by
// zero, a slope factor not above 0 or a missing "Default" or "Calibrate" strategy are refused
// with an error naming attribute and value. A tension that is not finite, or whose step count
// leaves 32 bits, and a tension state code other than -1, 0 and 10 are ignored with a trace.
//
// Everything runs on one thread, the thread tension manager's: the handler is built there, so
// its receivers, its senders, its public parameter set and its runner belong to it. The boot's
// calibrate phase is held until the calibration has ended and failed when it fails. No lock of
// its own.
#pragma once

#include "actuators/TTAI/CMsgTTAResetNoTension.h"
#include "actuators/TTAI/CMsgTTASetNoTension.h"
#include "actuators/TTAI/CMsgTTASetTension.h"
#include "actuators/TTAI/CMsgTTAStepperCalibrate.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToPosition.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToRegulatorPosition.h"
#include "actuators/TTAI/CMsgTTAStepperMoveToTension.h"
#include "actuators/TTAI/CMsgTTAStepperStateChanged.h"
#include "io/IOPI/CStepperRampStrategyRoot.h"
#include "io/UHD/CStepperCmdRunner.h"
#include "io/UHD/CStepperScriptCalibration.h"
#include "parameters/PARI/CMsgPARChangeParameter.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "runtime/MSGI/CMsgValue.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OMThread;

namespace PARI
{
class CPublicParamSetPacker;
}

namespace UHD
{
class CStepperCmdExecutorMove;
}

namespace TTAKR7
{

class CTTAHandler : public UHD::CStepperCmdRunner::IStepperCmdRunnerCB,
                    public SERI::IComplexType,
                    public MSGI::CMsgValue::CMsgValueReceiver,
                    public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                    public TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionReceiver,
                    public TTAI::CMsgTTAStepperCalibrate::CMsgTTAStepperCalibrateReceiver,
                    public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                    public TTAI::CMsgTTASetNoTension::CMsgTTASetNoTensionReceiver,
                    public TTAI::CMsgTTAResetNoTension::CMsgTTAResetNoTensionReceiver,
                    public TTAI::CMsgTTAStepperMoveToRegulatorPosition::
                        CMsgTTAStepperMoveToRegulatorPositionReceiver,
                    public TTAI::CMsgTTAStepperMoveToTension::CMsgTTAStepperMoveToTensionReceiver,
                    public TTAI::CMsgTTASetTension::CMsgTTASetTensionReceiver
{
public:
    static constexpr const char* className = "TTAKR7_CTTAHandler";
    static constexpr const char* STEPPER_NAME = "stThreadTension";
    static constexpr const char* PARAMETER_SET = "TTA";
    static constexpr const char* CALIBRATION_SCRIPT = "startupscripts.zip|_action_calibratetta.xml";
    static constexpr const char* OVERRUN_VALUE = "TTACalibrationOverrun";
    static constexpr const char* REGULATOR_VALUE = "TTARegulatorPosition";
    // A tension below the current position is approached from this many steps below.
    static constexpr int32_t APPROACH_STEPS = 8;

    // How a tension converted with the calibrated line.
    enum class EConversion
    {
        eConverted,
        // The calibration parameters are not published, or describe no line: use the table.
        eNoCalibration,
        // The tension is not finite or its step count leaves 32 bits.
        eRefused
    };

    // Built on thread, which runs everything of the handler. The point registry must exist.
    explicit CTTAHandler(OMThread* thread);
    ~CTTAHandler() override;

    // Loads the configuration through the persistence manager, initialises the public set
    // "TTA" (a set that cannot be read is traced; the handler goes on) and takes the
    // configuration (configure); false when it cannot be loaded or is refused.
    bool readConfiguration();
    // Checks the configuration read into the handler and takes its strategies, then sends the
    // first state report, without a position. False (with an error trace) when it is refused.
    bool configure();
    // Keeps the phase token until the calibration has ended, then starts it.
    void calibrate(SYMI::CStepTokenPtr token);
    // Drops every command and queues the calibration: a move of no steps that loads the
    // "Calibrate" strategy at StepPositionAfterCalibration, then the calibration script. A
    // tension still owed is applied when it has ended.
    void startCalibration();

    // Applies the tension with the calibrated line; false when it has no parameters (nothing
    // done then). A refused tension is traced and counts as handled.
    bool setThreadTensionCalibrated(double tension);
    // Applies the tension with the table, limited to the last entry and to getMaxSteps.
    void setThreadTension(float aThreadTension);

    // The conversions. The calibrated line works on the scaled tension (ten times the tension).
    int32_t getAdjustmentSteps() const;
    int32_t getMaxSteps() const;
    double getTurningPointSteps() const;
    EConversion convertTensionToStepsCalibrated(double scaledTension, int32_t& steps) const;
    bool convertStepsToTensionCalibrated(int32_t steps, double& tension) const;
    // A tension outside [MIN, MAX] is taken as the bound it passed. The tension must be finite.
    int32_t convertTensionToStepsByTable(float tension) const;
    bool convertStepsToTensionByTable(int32_t steps, double& tension) const;
    bool isTensionInRange(double tension) const;

    using MSGI::CMsgValue::CMsgValueReceiver::receive;
    using PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    using TTAI::CMsgTTAResetNoTension::CMsgTTAResetNoTensionReceiver::receive;
    using TTAI::CMsgTTASetNoTension::CMsgTTASetNoTensionReceiver::receive;
    using TTAI::CMsgTTASetTension::CMsgTTASetTensionReceiver::receive;
    using TTAI::CMsgTTAStepperCalibrate::CMsgTTAStepperCalibrateReceiver::receive;
    using TTAI::CMsgTTAStepperMoveToPosition::CMsgTTAStepperMoveToPositionReceiver::receive;
    using TTAI::CMsgTTAStepperMoveToRegulatorPosition::
        CMsgTTAStepperMoveToRegulatorPositionReceiver::receive;
    using TTAI::CMsgTTAStepperMoveToTension::CMsgTTAStepperMoveToTensionReceiver::receive;
    void receive(const MSGI::CMsgValue& message) override;
    void receive(const PARI::CMsgPARChangeParameter& message) override;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void receive(const TTAI::CMsgTTAResetNoTension& message) override;
    void receive(const TTAI::CMsgTTASetNoTension& message) override;
    void receive(const TTAI::CMsgTTASetTension& message) override;
    void receive(const TTAI::CMsgTTAStepperCalibrate& message) override;
    void receive(const TTAI::CMsgTTAStepperMoveToPosition& message) override;
    void receive(const TTAI::CMsgTTAStepperMoveToRegulatorPosition& message) override;
    void receive(const TTAI::CMsgTTAStepperMoveToTension& message) override;

    void cmdDone(UHD::IStepperCmd* command) override;
    void cmdFailed(UHD::IStepperCmd* command) override;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    int32_t getPosition() const { return m_position; }
    int32_t getTarget() const { return m_target; }
    int32_t getRegulatorPosition() const { return m_regulatorPosition; }
    int32_t getTensionState() const { return m_tensionState; }
    bool isHoldingCalibratePhase() const { return m_calibration.isHoldingPhase(); }
    bool isTensionOwed() const { return m_tensionOwed; }

private:
    // Why the configuration cannot work, empty when it can.
    std::string checkConfiguration();
    // Before the first calibration has ended: the followed tension is owed, true (nothing moves).
    bool deferUntilCalibrated();
    // Target = steps; from above it first goes APPROACH_STEPS below. Deferred until calibrated.
    void approachTarget(int32_t steps);
    // A tension applied: the calibrated line, else the table.
    void applyTension(double tension);
    // The followed tension applied again: the last published TAV_THREAD_TENSION, raised to
    // MinimalThreadTension, or DefaultNoTensionPosition without a value. False when nothing moves.
    bool applyFollowedTension();
    // To the target, first APPROACH_STEPS below it when it lies below the position.
    void moveFromBelow();
    // Back to the target after a late overrun moved the stepper off it (from below while
    // following); false when it stands there.
    bool returnToTarget();
    bool isFollowing() const { return !m_noTension && !m_fixedTension; }
    // Publishes the tension the position stands for (none outside the bounds).
    void publishReachedTension();
    // A move with the Default strategy to target, unless the handler stands there: then the
    // state report.
    void moveOrReport(bool reportWhenThere = true);
    void plainMove(int32_t target);
    void sendState(const PARI::CNullableValue<int32_t>& position);
    void publishTension(const PARI::CNullableValue<float>& tension);
    // A value the handler ignores, said in its zone at level Warning.
    void ignored(const std::string& what) const;

    OMThread* m_thread;

    int32_t m_calibrationSteps = 0;
    double m_calibrationTensionHigh = 4.0;
    double m_calibrationTensionLow = 1.5;
    int32_t m_position = 0;
    int32_t m_defaultNoTensionPosition = 0;
    int32_t m_deviceUnitRangeMax = 0;
    int32_t m_deviceUnitRangeMin = 0;
    double m_gradientM = 0.0;
    int32_t m_hysteresisOffset = 32;
    bool m_approachPending = false;
    bool m_fixedTension = false;
    bool m_noTension = false;
    float m_minimalThreadTension = 0.1f;
    int32_t m_target = 0;
    int32_t m_regulatorPosition = 0;
    int32_t m_stepOffsetThreadTensionAdjustment = 0;
    int32_t m_stepPositionAfterCalibration = 0;
    bool m_skipTensionReport = false;
    // A calibration has ended well: positions stand for tensions.
    bool m_calibrated = false;
    // A followed tension not yet reached on a calibrated stepper.
    bool m_tensionOwed = false;
    // The calibration queued last, until it ends (compared only).
    const UHD::IStepperCmd* m_calibrationCommand = nullptr;

    IOPI::CStepperRampStrategyRoot m_stepperRampStrategies;
    IOPI::IStepperRampStrategyPtr m_calibrateStrategy;
    IOPI::IStepperRampStrategyPtr m_defaultStrategy;
    double m_tensionHighFactor = 1.25;
    int32_t m_tensionState = TTAI::CMsgTTASetTension::FOLLOW;
    std::vector<int32_t> m_tensionTable;
    double m_tensionTurningPoint = 4.0;
    float m_tensionMax = 1.2f;
    float m_tensionMin = -0.2f;
    uint16_t m_objectId = 1;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_paramSetPacker;
    std::unique_ptr<UHD::CStepperCmdExecutorMove> m_moveExecutor;
    // The calibration script with its executor, and the boot phase it holds.
    UHD::CStepperScriptCalibration m_calibration;
    TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender m_stateSender;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender m_parameterSender;
    // Last: its commands refer to the executors and the position.
    std::unique_ptr<UHD::CStepperCmdRunner> m_runner;
};

} // namespace TTAKR7
