// The main motor drive: turns the position controller's signed speed commands into the main
// motor's four outputs (speed reference "aoMainMotor", direction, brake and the low-speed range
// output). Every setSpeed becomes one event of the drive's statechart; the speed reference comes
// from a calibrated two-range characteristic; a falling speed is braked actively with the
// pulsed brake, a rising or ramped one goes through the speed ramp, and a change of direction
// runs a timed release, brake and release sequence before the motor starts again.
//
//     ROOT
//       stopped                 toStartDrive: startMotor --> running/idle/control
//                               toStartChangeDir --> changeDirection
//       running                 toStopDrive: stopMotor(brake) --> stopped
//                               toStartChangeDir --> changeDirection
//         idle                  toStartAcc: applySpeed (stays)   toStartBrake --> braking
//           control             every SpeedRateMs: speed-correction bookkeeping
//         braking               brake PWM on; every BrakeRateMs: within tolerance --> control
//       changeDirection         pending: 0 stop, 1 run, 2 change again afterwards
//         preChangeDir 50 ms --> changeDir 150 ms --> postChangeDir 50 ms --> endChangeDir
//
// The drive owns its speed ramp, brake PWM, hammer observer and brake observer. Everything runs
// on the main shaft thread: setSpeed is called there, the message timers expire there, and the
// to..._Event events are triggered synchronously on it.
#pragma once

#include "io/PDOI/IPowerDownCB.h"
#include "parameters/PARI/CMsgPARParameterChanged.h"
#include "platform/oxf/OMReactive.h"
#include "runtime/MSGI/CMsgTimer.h"
#include "runtime/SYMI/CStepTokenPtr.h"
#include "serialisation/SERI/IComplexType.h"
#include "serialisation/TCSI/CObservableLong.h"

#include <cstdint>
#include <memory>

namespace IOPI
{
class IAnalogOutput;
class IDigitalOutput;
} // namespace IOPI

namespace PARI
{
class CPublicParamSetPacker;
}

namespace UMS
{

class CPositionController;

struct toSpeed_CDrive_Event : OMEventOf<31000>
{
};
struct toStartAcc_CDrive_Event : OMEventOf<31001>
{
};
struct toStartBrake_CDrive_Event : OMEventOf<31002>
{
};
struct toStartChangeDir_CDrive_Event : OMEventOf<31003>
{
};
struct toStartDrive_CDrive_Event : OMEventOf<31004>
{
};
struct toStopDrive_CDrive_Event : OMEventOf<31005>
{
};
struct toTimer_CDrive_Event : OMEventOf<31006>
{
};

class CDrive : public OMReactive,
               public SERI::IComplexType,
               public MSGI::CMsgTimer::CMsgTimerReceiver,
               public PDOI::IPowerDownCB,
               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender
{
public:
    class CSpeedRamp;
    class CBrakePWM;
    class CHammerObserver;
    class CBrakeObserver;

    static constexpr const char* CLASS_NAME = "UMS_CDrive";
    static constexpr const char* CALIBRATION_SET = "SRC_CALIBRATION_SPEED";
    // The highest speed the characteristic converts (rpm).
    static constexpr unsigned long kMaxSpeedRpm = 1200;

    // Made on the main shaft thread (its timers bind to the constructing thread).
    explicit CDrive(OMThread* thread);
    ~CDrive() override;

    // The position controller's command: the sign is the direction (0 keeps it), rampMode 0
    // at once with braking, 1 at once without, 2 or more a ramp of rampMode rpm per step.
    void setSpeed(long signedSpeedRpm, long rampMode);
    unsigned long getSpeed() const { return m_target; }
    bool isLowSpeedLowCurrent() const { return m_lowSpeedLowCurrentOn; }

    // Loads "UMS_CDrive" and the calibration set; true only when both loaded.
    bool readConfiguration();
    // Makes the ramp, the brake PWM and the two observers (once).
    void resolveRelations();
    void setPositionController(CPositionController* controller)
    {
        m_positionController = controller;
    }
    // Binds the outputs (a missing mandatory one fails the step), then starts the companions.
    void initialize(SYMI::CStepTokenPtr token);
    // Starts the statechart and registers for the power-down when a manager exists.
    bool startBehavior() override;

    // The value of the speed reference for a speed (rpm); switches the low-speed range.
    uint32_t speedToDac(unsigned long speed);
    // Converts the speed and writes it to the speed reference.
    void writeSpeedOutput(unsigned long speed);

    const char* getName() const override { return CLASS_NAME; }
    void serializeAttributes(SERI::ISerContext& context) override;
    uint16_t getObjectId() const override { return 1; }
    void setObjectId(uint16_t) override {}
    int32_t getVersion() const override { return 1; }

    int getPowerDownOrder() override { return 5; }
    void onPowerDown() override {}
    void onPowerDownFinished() override;

    using MSGI::CMsgTimer::CMsgTimerReceiver::receive;
    void receive(const MSGI::CMsgTimer& message) override;

    CSpeedRamp* getRamp() { return m_ramp.get(); }
    CBrakePWM* getBrakePWM() { return m_brakePWM.get(); }
    CHammerObserver* getHammerObserver() { return m_hammerObserver.get(); }
    CBrakeObserver* getBrakeObserver() { return m_brakeObserver.get(); }
    PARI::CPublicParamSetPacker* getCalibration() { return m_calibration.get(); }

    // Diagnostics.
    int32_t getSpeedDac() const { return m_speedDac.getValue(); }
    int32_t getSpeedRef() const { return m_speedRef.getValue(); }
    long getSpeedCorrection() const { return m_correction; }
    unsigned long getLowSpeedMax() const { return m_lowSpeedMax; }
    long getPendingAfterChangeDir() const { return m_pending; }

private:
    void buildStates();
    bool isSpeedWithinTolerance() const;
    void applySpeed();
    void startMotor();
    void stopMotor(bool brake);
    void writeBrake(bool on);
    void writeDirection();
    void writeMotorRaw(uint32_t value);
    void switchLowSpeedRange(bool on);
    void observeHammer();
    void correctSpeed();
    long calibrationValue(int id, long fallback) const;
    void trigger(OMEvent* event) { triggerEvent(event); }

    // Configuration "UMS_CDrive".
    uint32_t m_speedRateMs = 5000;
    int32_t m_brakeRateMs = 10;
    int32_t m_brakeTolerance = 10;
    int32_t m_speedCorrectionFactor = 4;
    uint32_t m_waitReduceCorrectionMs = 60000;
    uint32_t m_lowSpeedMax = 100;
    int32_t m_rpmPerBit = 1630;
    bool m_lowSpeedLowCurrent = false;
    bool m_useSpeedConfig = true;
    int32_t m_speedFactor = 525;
    int32_t m_speedDivisor = 10;
    int32_t m_speedOffset = 55000;
    int32_t m_speedDac55rpm = 3070;

    // Run time.
    unsigned long m_target = 0;
    unsigned long m_previousTarget = 0;
    int m_direction = 1;
    long m_rampMode = 0;
    bool m_hammerAllowed = false;
    bool m_lowSpeedOn = false;
    bool m_lowSpeedLowCurrentOn = false;
    long m_pending = 0;
    long m_correction = 0;
    long m_correctionErrorSum = 0;
    unsigned long m_lastSpeedWritten = 0;
    bool m_powerDownRegistered = false;

    IOPI::IDigitalOutput* m_directionOut = nullptr;
    IOPI::IDigitalOutput* m_brakeOut = nullptr;
    IOPI::IAnalogOutput* m_motorOut = nullptr;
    IOPI::IDigitalOutput* m_speedLowOut = nullptr;
    IOPI::IDigitalOutput* m_lowSpeedHighCurrentOut = nullptr;

    CPositionController* m_positionController = nullptr;
    std::unique_ptr<PARI::CPublicParamSetPacker> m_calibration;
    std::unique_ptr<CSpeedRamp> m_ramp;
    std::unique_ptr<CBrakePWM> m_brakePWM;
    std::unique_ptr<CHammerObserver> m_hammerObserver;
    std::unique_ptr<CBrakeObserver> m_brakeObserver;

    TCSI::CObservableLong m_speedDac;
    TCSI::CObservableLong m_speedRef;
};

// The drive's trace zone ("UMS_CDrive", level 3), shared with the hammer observer.
extern TCSI::CTraceZone driveTraceZone;
void traceDrive(int level, const std::string& text);

} // namespace UMS
