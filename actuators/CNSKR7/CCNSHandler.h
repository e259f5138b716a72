// The console stepper handler: drives the stepper "stConsole" to absolute positions in steps,
// for the service and production scripts. It converts nothing: requests, reports and
// configuration are steps. Moves wait for no main-shaft window: each is queued behind the
// running command and merged with a queued one, never aborted; a move to where the stepper
// stands makes no command and no report. The device range is reported only: a move outside it
// goes to the stepper unchanged. It calibrates the stepper by a command script at boot (the
// calibrate phase is held until the script has ended, and failed when it fails) and on request,
// takes the steps the script reports braked past its home edge ("CNSCalibrationOverrun") at any
// time (one the script sent that arrives after the calibration's report, as at boot before
// messaging starts, corrects the position since with a new report, after the running move), and
// reports the position after every finished command (CMsgCNSStateChanged). It owns the public
// set "SRC_CALIBRATION_CNS", which no operation of its own reads.
//
// The handler is its own configuration record ("CNSKR7_CCNSHandler"); one without the
// strategies "Default" and "Calibrate" is refused with an error.
//
// Everything runs on one thread, the console stepper manager's: the handler is built there, so
// its receivers, its sender, its public set and its runner belong to it. No lock of its own.
#pragma once

#include "actuators/CNSI/CMsgCNSCalibrate.h"
#include "actuators/CNSI/CMsgCNSStateChanged.h"
#include "actuators/CNSI/CMsgCNSStepperMoveToPosition.h"
#include "io/IOPI/CStepperRampStrategyRoot.h"
#include "io/UHD/CStepperCmdRunner.h"
#include "io/UHD/CStepperScriptCalibration.h"
#include "runtime/MSGI/CMsgValue.h"
#include "serialisation/SERI/IComplexType.h"

#include <cstdint>
#include <memory>

class OMThread;

namespace PARI
{
class CPublicParamSetPacker;
}

namespace UHD
{
class CStepperCmdExecutorMove;
}

namespace CNSKR7
{

class CCNSHandler : public UHD::CStepperCmdRunner::IStepperCmdRunnerCB,
                    public SERI::IComplexType,
                    public CNSI::CMsgCNSStepperMoveToPosition::CMsgCNSStepperMoveToPositionReceiver,
                    public CNSI::CMsgCNSCalibrate::CMsgCNSCalibrateReceiver,
                    public MSGI::CMsgValue::CMsgValueReceiver
{
public:
    static constexpr const char* className = "CNSKR7_CCNSHandler";
    static constexpr const char* STEPPER_NAME = "stConsole";
    static constexpr const char* PARAMETER_SET = "SRC_CALIBRATION_CNS";
    static constexpr const char* CALIBRATION_SCRIPT =
        "startupscripts.zip|_action_calibratecnshandler.xml";
    static constexpr const char* OVERRUN_VALUE = "CNSCalibrationOverrun";

    // Built on thread, which runs everything of the handler. The point registry must exist.
    explicit CCNSHandler(OMThread* thread);
    ~CCNSHandler() override;

    // Initialises the public set "SRC_CALIBRATION_CNS" (whatever it gives), loads the
    // configuration through the persistence manager and takes it (configure); false when it
    // cannot be loaded or is refused.
    bool readConfiguration();
    // Takes the strategies of the configuration read into the handler and sends the first state
    // report, without a position. False (with an error trace) without "Default" or "Calibrate".
    bool configure();
    // Keeps the phase token until the calibration has ended, then calibrates.
    void calibrate(SYMI::CStepTokenPtr token);
    // Drops every command and queues the calibration from StepPositionAfterCalibration.
    void calibrate();

    using CNSI::CMsgCNSCalibrate::CMsgCNSCalibrateReceiver::receive;
    using CNSI::CMsgCNSStepperMoveToPosition::CMsgCNSStepperMoveToPositionReceiver::receive;
    using MSGI::CMsgValue::CMsgValueReceiver::receive;
    void receive(const CNSI::CMsgCNSStepperMoveToPosition& message) override;
    void receive(const CNSI::CMsgCNSCalibrate& message) override;
    void receive(const MSGI::CMsgValue& message) override;

    void cmdDone(UHD::IStepperCmd* command) override;
    void cmdFailed(UHD::IStepperCmd* command) override;

    const char* getName() const override { return className; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return m_objectId; }
    void setObjectId(uint16_t id) override { m_objectId = id; }

    int32_t getPosition() const { return m_position; }
    int32_t getTarget() const { return m_target; }
    bool isHoldingCalibratePhase() const { return m_calibration.isHoldingPhase(); }

private:
    void sendState(const PARI::CNullableValue<int32_t>& position);

    OMThread* m_thread;

    int32_t m_calibrationSteps = 0;
    int32_t m_position = 0;
    int32_t m_deviceUnitRangeMax = 0;
    int32_t m_deviceUnitRangeMin = 0;
    int32_t m_target = 0;
    int32_t m_stepPositionAfterCalibration = 0;
    IOPI::CStepperRampStrategyRoot m_stepperRampStrategies;
    IOPI::IStepperRampStrategyPtr m_calibrateStrategy;
    IOPI::IStepperRampStrategyPtr m_defaultStrategy;
    uint16_t m_objectId = 1;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_paramSetPacker;
    std::unique_ptr<UHD::CStepperCmdExecutorMove> m_moveExecutor;
    // The calibration script with its executor, and the boot phase it holds.
    UHD::CStepperScriptCalibration m_calibration;
    CNSI::CMsgCNSStateChanged::CMsgCNSStateChangedSender m_stateSender;
    // Last: its commands refer to the executors and the position.
    std::unique_ptr<UHD::CStepperCmdRunner> m_runner;
};

} // namespace CNSKR7
