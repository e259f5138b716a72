// The fabric feed handler: drives the stepper "stFabricFeedY" that sets the work feed, the
// fabric transport per stitch. It takes the work feed of each stitch in millimetres (the sewing
// controller's feed axis), converts it to a step position clamped to the device range (the
// balance of the feed dog shifts the mapping origin by 4 steps a unit) and moves there as a
// stepper command that starts in the main-shaft window "FFY_Enable". Step moves (the pop
// command, the buttonhole calibration) go where they say, waiting for the window or at once.
// It calibrates at boot and on request, switches its current off and on, keeps the window open
// as long as the largest move of the announced range needs, and reports the position after
// every finished stepper command (CMsgFFYWorkFeedStateChanged).
//
// With UseStepRemainder the part of a feed that the rounding to whole steps left unrealised
// (at most half a step) goes with the next feed, so a run of small feeds moves the fabric as
// far as their sum. The reported millimetres are in the logical frame, origin included.
//
// Two parts go with it: the speed limiter (CFFYMaxSpeed), which caps the main shaft's speed in
// the window "FFY_SpeedLimit" while the announced range holds long feeds, and the adjustment
// table (CFFYStepperAdjustment), which turns step positions back into millimetres.
//
// The handler is its own configuration record ("FFYQD5_CFFYHandler"), checked once when read;
// one that cannot work is refused with an error naming attribute and value.
//
// Everything runs on one thread, the fabric feed manager's: the handler is built there, so its
// receivers, its sender, its runner and its parts belong to it. The 10 ms settling wait after a
// command finished in the window blocks that thread. No lock of its own.
#pragma once

#include "actuators/FFYI/CMsgFFYCalibrate.h"
#include "actuators/FFYI/CMsgFFYMoveToPositionSteps.h"
#include "actuators/FFYI/CMsgFFYSetCurrent.h"
#include "actuators/FFYI/CMsgFFYSetMaxTraversingRangeMm.h"
#include "actuators/FFYI/CMsgFFYSetWorkFeedMm.h"
#include "actuators/FFYI/CMsgFFYStepperStrategy.h"
#include "actuators/FFYI/CMsgFFYWorkFeedStateChanged.h"
#include "actuators/FFYQD5/CFFYStepperAdjustment.h"
#include "io/IOPI/CStepperRampProfile.h"
#include "io/IOPI/CStepperRampStrategyRoot.h"
#include "io/UHD/CStepperCmdRunner.h"
#include "machine_control/MACI/CMsgMACSystemModeChanged.h"
#include "main_shaft/UMSI/CMsgUMSPositionSetMaxSpeed.h"
#include "main_shaft/UMSI/CMsgUMSPositionWindowReached.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>
#include <string>

class OMThread;

namespace IOPI
{
class IDigitalOutput;
}

namespace PARI
{
class CPublicParamSetPacker;
}

namespace UHD
{
class CStepperCmdExecutorMove;
class CStepperCmdTriggerUMSRestricted;
} // namespace UHD

namespace FFYQD5
{

class CFFYHandler
    : public UHD::CStepperCmdRunner::IStepperCmdRunnerCB,
      public SERI::IComplexType,
      public FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateReceiver,
      public FFYI::CMsgFFYSetCurrent::CMsgFFYSetCurrentReceiver,
      public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver,
      public FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsReceiver,
      public FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmReceiver,
      public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
      public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
      public FFYI::CMsgFFYStepperStrategy::CMsgFFYStepperStrategyReceiver
{
public:
    // The speed limiter: from each announced feed range, the speed the main shaft may turn at
    // in the window "FFY_SpeedLimit". Feeds up to MaxSpeedStitchLength leave the shaft
    // unlimited; beyond it every millimetre takes MaxSpeedSlope rpm off MaxSpeed, down to 1 rpm
    // (below 55 rpm the drive holds the shaft in the window itself). A message goes out only
    // when the limit changes. Built and told on the fabric feed's thread.
    class CFFYMaxSpeed
        : public UMSI::CMsgUMSPositionSetMaxSpeed::CMsgUMSPositionSetMaxSpeedSender,
          public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
          public FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmReceiver
    {
    public:
        static constexpr const char* WINDOW_NAME = "FFY_SpeedLimit";
        static constexpr int32_t UNLIMITED = 2147483647;

        CFFYMaxSpeed();

        void setLimits(double maxSpeed, double maxSpeedStitchLength, double maxSpeedSlope);
        // The limit for feeds between lower and upper (by magnitude); non-finite bounds change
        // nothing.
        void updateSpeedLimit(double lower, double upper);
        int32_t getCurrentLimitRpm() const { return m_currentLimitRpm; }

        using FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmReceiver::receive;
        using UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver::receive;
        void receive(const UMSI::CMsgUMSPositionWindowReached&) override {}
        void receive(const FFYI::CMsgFFYSetMaxTraversingRangeMm& message) override;

    private:
        double m_maxSpeed = 0.0;
        double m_maxSpeedSlope = 0.0;
        double m_maxSpeedStitchLength = 0.0;
        int32_t m_currentLimitRpm = UNLIMITED;
    };

    static constexpr const char* className = "FFYQD5_CFFYHandler";
    static constexpr const char* STEPPER_NAME = "stFabricFeedY";
    static constexpr const char* WINDOW_NAME = "FFY_Enable";
    static constexpr const char* PROBE_OUTPUT_NAME = "doProbe1";
    static constexpr const char* PARAMETER_SET_NAME = "FFY";
    // Steps of mapping origin per unit of the feed-dog balance.
    static constexpr int32_t BALANCE_STEPS = 4;
    // The sub-mode of the buttonhole calibration, which moves with "LMSCalibration".
    static constexpr int32_t CALIBRATION_BUTTONHOLE = 90;
    // The wait after a command that finished in the window before its position is reported.
    static constexpr uint32_t SETTLE_MS = 10;

    // Built on thread, which runs everything of the handler.
    explicit CFFYHandler(OMThread* thread);
    ~CFFYHandler() override;

    // Loads the configuration and the parameter set "FFY" through the persistence manager,
    // then the adjustment table, and takes the configuration (configure); false when either
    // cannot be loaded or the configuration is refused.
    bool readConfiguration();
    // Checks the configuration read into the handler and prepares from it: strategies, ramp
    // profile, speed limits, mapping origin from the balance, probe output; then sends the
    // first state report, without a position. False (with an error trace) when it is refused.
    bool configure();

    // Queues the calibration run and the move back to the target; immediate: without waiting
    // for the window. Nothing while the current is off.
    void calibrate(bool immediate);
    // Drops every command, loads the CurrentOff strategy and keeps the current off.
    void switchCurrentOff();

    // mm (shifted by the logical origin on return) to a step position clamped to the device
    // range; always true.
    bool mmToSteps(double& mm, int32_t& steps) const;
    // A step position to millimetres by the adjustment table; false, mm unchanged, without one.
    bool stepsToMm(const int32_t& steps, double& mm);

    using FFYI::CMsgFFYCalibrate::CMsgFFYCalibrateReceiver::receive;
    using FFYI::CMsgFFYMoveToPositionSteps::CMsgFFYMoveToPositionStepsReceiver::receive;
    using FFYI::CMsgFFYSetCurrent::CMsgFFYSetCurrentReceiver::receive;
    using FFYI::CMsgFFYSetMaxTraversingRangeMm::CMsgFFYSetMaxTraversingRangeMmReceiver::receive;
    using FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver::receive;
    using FFYI::CMsgFFYStepperStrategy::CMsgFFYStepperStrategyReceiver::receive;
    using MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver::receive;
    using PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver::receive;
    void receive(const FFYI::CMsgFFYCalibrate& message) override;
    void receive(const FFYI::CMsgFFYSetCurrent& message) override;
    void receive(const FFYI::CMsgFFYSetWorkFeedMm& message) override;
    void receive(const FFYI::CMsgFFYMoveToPositionSteps& message) override;
    void receive(const FFYI::CMsgFFYSetMaxTraversingRangeMm& message) override;
    void receive(const PARI::CMsgPARParameterChanged& message) override;
    void receive(const MACI::CMsgMACSystemModeChanged& message) override;
    void receive(const FFYI::CMsgFFYStepperStrategy& message) override;

    void cmdDone(UHD::IStepperCmd* command) override;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    int32_t getCurrentPosition() const { return m_position; }
    int32_t getTargetPosition() const { return m_target; }
    int32_t getDeviceUnitMappingOrigin() const { return m_deviceUnitMappingOrigin; }
    double getRealMm() const { return m_realMm; }
    double getDiff() const { return m_diff; }
    bool isCurrentOff() const { return m_currentOff; }
    UHD::CStepperCmdTriggerUMSRestricted* getTrigger() const { return m_trigger.get(); }
    UHD::CStepperCmdRunner& getRunner() const { return *m_runner; }
    const IOPI::CStepperRampProfile& getProfile() const { return *m_profile; }
    IOPI::IStepperRampStrategyPtr getDefaultStrategy() const { return m_default; }
    CFFYMaxSpeed& getMaxSpeed() const { return *m_maxSpeed; }
    CFFYStepperAdjustment& getAdjustment() const { return *m_adjustment; }
    // The longest move the ramp profile covers: the device range or the calibration run.
    int32_t getTravelRange() const;

private:
    // Steps per millimetre of the mapping.
    double stepsPerMm() const;
    // The device step position of shifted millimetres, rounded half away from zero and not
    // clamped; unrealised: what the rounding left, in shifted millimetres.
    int64_t roundedSteps(double shiftedMm, double& unrealised) const;
    // A device-relative step count clamped to the device range, plus the mapping origin.
    int32_t toPosition(int64_t relative) const;
    void selectDefault(const std::string& name);
    void sendState(const PARI::CNullableValue<int32_t>& position);
    // Why the configuration cannot work, empty when it can.
    std::string checkConfiguration();
    void findProbeOutput();
    int32_t balanceOrigin() const;

    OMThread* m_thread;

    // The configuration, in its stored order.
    float m_logicalUnitRangeMin = 0.0f;
    float m_logicalUnitRangeMax = 0.0f;
    float m_logicalUnitMappingOrigin = 0.0f;
    int32_t m_deviceUnitRangeMin = 0;
    int32_t m_deviceUnitRangeMax = 0;
    int32_t m_deviceUnitMappingOrigin = 0;
    int32_t m_calibrationSteps = 0;
    int32_t m_stepPositionAfterCalibration = 0;
    bool m_useStepRemainder = false;
    double m_maxSpeedRpm = 0.0;
    double m_maxSpeedStitchLength = 0.0;
    double m_maxSpeedSlope = 0.0;
    IOPI::CStepperRampStrategyRoot m_stepperRampStrategies;
    uint16_t m_objectId = 1;

    int32_t m_position = 0;
    int32_t m_target = 0;
    bool m_currentOff = false;
    double m_realMm = 0.0;
    double m_diff = 0.0;
    IOPI::IStepperRampStrategyPtr m_calibrate;
    IOPI::IStepperRampStrategyPtr m_default;
    IOPI::IStepperRampStrategyPtr m_back;
    IOPI::IStepperRampStrategyPtr m_forward;
    IOPI::IStepperRampStrategyPtr m_currentOffStrategy;
    std::string m_probeOutputName = PROBE_OUTPUT_NAME;
    IOPI::IDigitalOutput* m_probeOutput = nullptr;
    std::unique_ptr<IOPI::CStepperRampProfile> m_profile;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_paramSet;
    std::unique_ptr<UHD::CStepperCmdExecutorMove> m_executor;
    std::unique_ptr<UHD::CStepperCmdTriggerUMSRestricted> m_trigger;
    std::unique_ptr<CFFYMaxSpeed> m_maxSpeed;
    std::unique_ptr<CFFYStepperAdjustment> m_adjustment;
    FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender m_stateSender;
    // Last: its commands refer to the executor, the trigger, the profile and the position.
    std::unique_ptr<UHD::CStepperCmdRunner> m_runner;
};

} // namespace FFYQD5
